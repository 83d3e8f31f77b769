#pragma once
// The key codes that press buttons: space and its keypad twin everywhere, Enter for the radio.

#include <cstdint>

inline constexpr uint32_t KeySpace = 0x20;
inline constexpr uint32_t KeyKeypadSpace = 0x7F80;
inline constexpr uint32_t KeyReturn = 0xFF0D;

constexpr bool fxisspacekey(uint32_t code) { return code == KeySpace || code == KeyKeypadSpace; }
