#pragma once
// The key codes the text field and the spinner act on: the main block's and the keypad's.

#include <cstdint>

inline constexpr uint32_t KeyBackSpace = 0xFF08;
inline constexpr uint32_t KeyDeleteChar = 0xFF1C;
inline constexpr uint32_t KeyKeypadDelete = 0x7F9F;
inline constexpr uint32_t KeyHome = 0xFF50;
inline constexpr uint32_t KeyKeypadHome = 0x7F95;
inline constexpr uint32_t KeyLeft = 0xFF51;
inline constexpr uint32_t KeyKeypadLeft = 0x7F96;
inline constexpr uint32_t KeyUp = 0xFF52;
inline constexpr uint32_t KeyKeypadUp = 0x7F97;
inline constexpr uint32_t KeyRight = 0xFF53;
inline constexpr uint32_t KeyKeypadRight = 0x7F98;
inline constexpr uint32_t KeyDown = 0xFF54;
inline constexpr uint32_t KeyKeypadDown = 0x7F99;
inline constexpr uint32_t KeyEnd = 0xFF57;
inline constexpr uint32_t KeyKeypadEnd = 0x7F9C;
inline constexpr uint32_t KeyInsert = 0xFF63;
inline constexpr uint32_t KeyKeypadInsert = 0x7F9E;
