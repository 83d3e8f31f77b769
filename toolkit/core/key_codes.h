#pragma once
// Key codes the widgets test by name, and the pairs of keys they treat alike.

#include <cstdint>

inline constexpr uint32_t KeySpace = 0x20;
inline constexpr uint32_t KeyKeypadSpace = 0x7F80;
inline constexpr uint32_t KeyReturn = 0xFF0D;
inline constexpr uint32_t KeyKeypadEnter = 0x7F8D;
inline constexpr uint32_t KeyEscape = 0xFF1B;
inline constexpr uint32_t KeyHelp = 0xFF69;
inline constexpr uint32_t KeyAltLeft = 0xFFE9;
inline constexpr uint32_t KeyAltRight = 0xFFEA;

// Space on the main block or on the keypad: the keys that press a button or a tab.
constexpr bool fxisspacekey(uint32_t code) { return code == KeySpace || code == KeyKeypadSpace; }
