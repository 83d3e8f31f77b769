#pragma once
// The keys the menu windows test by name, with their keypad twins, and the rule by which a key
// that no entry took becomes an Alt hot key while a menu has the keyboard.

#include <cstdint>

class FXAccelTable;
class FXObject;

inline constexpr uint32_t KeyF10 = 0xFFC7;

constexpr bool fxisleftkey(uint32_t code) { return code == 0xFF51 || code == 0x7F96; }
constexpr bool fxisrightkey(uint32_t code) { return code == 0xFF53 || code == 0x7F98; }
constexpr bool fxisupkey(uint32_t code) { return code == 0xFF52 || code == 0x7F97; }
constexpr bool fxisdownkey(uint32_t code) { return code == 0xFF54 || code == 0x7F99; }
constexpr bool fxisenterkey(uint32_t code) { return code == 0xFF0D || code == 0x7F8D; }

// Hands the key event in `data` to `table` (none: 0). Unless Control is held, the key is first
// made an Alt combination: on a press only when it types a character above the blank, so that a
// plain letter fires the Alt+letter hot key of a title or entry. The table's answer.
int32_t fxofferasaltkey(FXAccelTable* table, FXObject* sender, uint32_t selector, void* data,
                        bool pressed);
