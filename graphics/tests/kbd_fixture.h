#pragma once
// A small keyboard layout file for the tests: "Test" with a few keys of each kind and one dead
// key, and "Two", which types 'q' where "Test" types 'a'.

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/kbdmaker/kbd_writer.h"

namespace grtest {

// Key codes of the fixture.
enum FixtureKey : uint8_t {
  kKeyOne = 2,
  kKeyDead = 13,
  kKeyE = 18,
  kKeyCtrl = 29,
  kKeyA = 30,
  kKeyShift = 42,
  kKeyX = 45,
  kKeyAlt = 56,
  kKeySpace = 57,
  kKeyCaps = 58,
  kKeyNum = 69,
  kKeyScroll = 70,
  kKeyPad1 = 79,
  kKeyAltGr = 100,
  kKeyInsert = 110,
  kKeyLast = 127,
};

constexpr uint8_t kRelease = 0x80;

// A layout's terminated name.
inline std::u16string Name(const uint16_t* units) {
  std::u16string name;
  while (*units) name.push_back(static_cast<char16_t>(*units++));
  return name;
}

inline void SetKey(KBD::Layout& layout, uint8_t key, uint16_t keysym, uint16_t plain = 0,
                   uint16_t shifted = 0, uint8_t flags = 0, uint16_t altGr = 0,
                   uint16_t altGrShifted = 0, uint8_t altGrFlags = 0) {
  KBD::KeyEntry& entry = layout.keys[key];
  entry.keysym = keysym;
  entry.plain = plain;
  entry.shifted = shifted;
  entry.flags = flags;
  entry.altGr = altGr;
  entry.altGrShifted = altGrShifted;
  entry.altGrFlags = altGrFlags;
}

inline KBD::Layout FixtureLayout(const char16_t* name, uint16_t letter) {
  KBD::Layout layout;
  layout.name = name;
  const uint16_t upper = static_cast<uint16_t>(letter - 0x20);
  SetKey(layout, kKeyA, letter, letter, upper, KBD::kCapsActsAsShift, 0xE6, 0xC6,
         KBD::kCapsActsAsShift);
  SetKey(layout, kKeyOne, '1', '1', '!');
  SetKey(layout, kKeyDead, 0xFE52, '^', 0xB0);
  SetKey(layout, kKeyE, 'e', 'e', 'E', KBD::kCapsActsAsShift);
  SetKey(layout, kKeyX, 'x', 'x', 'X', KBD::kCapsActsAsShift);
  SetKey(layout, kKeySpace, ' ', ' ', ' ');
  SetKey(layout, kKeyShift, 0xFFE1);
  SetKey(layout, 54, 0xFFE2);
  SetKey(layout, kKeyCtrl, 0xFFE3);
  SetKey(layout, kKeyAlt, 0xFFE9);
  SetKey(layout, kKeyAltGr, 0xFFEA);
  SetKey(layout, kKeyCaps, 0xFFE5);
  SetKey(layout, kKeyNum, 0xFF7F);
  SetKey(layout, kKeyScroll, 0xFF14);
  SetKey(layout, kKeyInsert, 0xFF63);
  // Keypad 1: End, or with Num Lock '1' and KP_1.
  SetKey(layout, kKeyPad1, 0xFF9C, 0, 0, KBD::kKeypad, '1', 0xFFB1);
  // Only the last key types the section sign: the reverse lookup never reaches it.
  SetKey(layout, kKeyLast, 0xA7, 0xA7);
  layout.rows.push_back({'^', {{'e', 0xEA}, {'E', 0xCA}, {'a', 0xE2}, {'^', '^'}}});
  layout.rows.push_back({0xB0, {{'a', 0xE5}}});
  return layout;
}

inline std::vector<uint8_t> FixtureFile() {
  return KBD::FileBytes({FixtureLayout(u"Test", 'a'), FixtureLayout(u"TwoLongName", 'q')});
}

}  // namespace grtest
