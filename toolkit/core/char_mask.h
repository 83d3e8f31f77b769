#pragma once
// A set of 8-bit characters, 256 bits in eight words: the text widget's delimiter sets. A UTF-16
// unit counts by its low 8 bits only, so a unit above 255 stands for its value modulo 256.

#include <cstdint>

#include "toolkit/fwd.h"

class FXCharMask {
 public:
  FXCharMask() = default;
  // The units of `text` up to its NUL.
  explicit FXCharMask(const char16_t* text) { assign(text); }

  // Clears the mask, then sets the units of `text`.
  void assign(const char16_t* text);
  void add(const char16_t* text);
  void remove(const char16_t* text);
  bool has(char16_t unit) const { return (words[wordOf(unit)] & bitOf(unit)) != 0; }
  void clear();
  // The units 1 to 255 whose bits are set, in ascending order. Defined beside the string type,
  // which rests on this folder.
  FXUnicodeString toString() const;

  // Word 0 holds units 0 to 31, bit n of a word being unit n of its 32.
  uint32_t words[8] = {};

  // The eight words as 32-bit items, word 0 first.
  void save(FXStream& stream) const;
  void load(FXStream& stream);

 private:
  static uint32_t wordOf(char16_t unit) { return (unit >> 5) & 7; }
  static uint32_t bitOf(char16_t unit) { return uint32_t{1} << (unit & 31); }
};

// Clears the mask, then sets the bit of every unit of `text` up to its NUL.
void fxcharset(FXCharMask& mask, const char16_t* text);
