#pragma once
// The description fonts are made from, and its text form: "[face] size weight slant encoding
// setwidth flags", as the settings file and the command line's "-fn" carry it.

#include <cstdint>

class FXUnicodeString;

struct FXFontDesc {
  // Units of the face, the terminator included.
  static constexpr int32_t FaceUnits = 48;

  // NUL-terminated.
  char16_t face[FaceUnits] = {};
  // Tenths of a point.
  uint32_t size = 0;
  // 0 don't care, 100 thin ... 400 normal ... 700 demibold, 800 bold, 900 heavy.
  uint32_t weight = 0;
  // 0 don't care, 1 regular, 2 italic, 3 oblique, 4 reverse italic, 5 reverse oblique.
  uint32_t slant = 0;
  // 0 default, 1-16 ISO-8859-1..16, 17-20 the KOI8 family, 21 Unicode.
  uint32_t encoding = 0;
  // 0 don't care, 10 ultra condensed ... 50 normal ... 90 ultra expanded.
  uint32_t setwidth = 0;
  uint32_t spare = 0;
  // 0x2000: derived from the application's defaults.
  uint32_t flags = 0;

  // Stores the first FaceUnits - 1 units of `text` (up to its first NUL) and the terminator.
  void setFace(const char16_t* text, int32_t count);
  void setFace(const FXUnicodeString& text);
  // The face up to its terminator (or all FaceUnits units when it has none).
  FXUnicodeString getFace() const;
  int32_t faceLength() const;
};

// Appends the text form of the description: "[" face "]", then the six numbers, each after one
// blank.
void fxfontdesc2text(FXUnicodeString& text, const FXFontDesc& description);
// Parses the text form into a cleared description. A field is stored only when a blank follows
// it, so a text without a trailing blank leaves its last number at 0. True when the face is
// not empty.
bool fxtext2fontdesc(FXFontDesc& description, const FXUnicodeString& text);
