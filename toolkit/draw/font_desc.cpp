#include "toolkit/draw/font_desc.h"

#include <algorithm>

#include "toolkit/text/unicode_string.h"

namespace {

void appendNumber(FXUnicodeString& text, uint32_t value) {
  char16_t digits[10];
  int32_t count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) text.appendChar(digits[--count]);
}

// The leading decimal digits of the field; 0 when it has none.
uint32_t parseNumber(const FXUnicodeString& field) {
  uint32_t value = 0;
  for (int32_t i = 0; i < field.length(); ++i) {
    const char16_t unit = field.unitAt(i);
    if (unit < u'0' || unit > u'9') break;
    value = value * 10 + static_cast<uint32_t>(unit - u'0');
  }
  return value;
}

// Stores a finished field: 0 is the face, 1 to 6 the numbers.
void storeField(FXFontDesc& description, int32_t field, const FXUnicodeString& text) {
  uint32_t* const numbers[] = {&description.size,     &description.weight,
                               &description.slant,    &description.encoding,
                               &description.setwidth, &description.flags};
  if (field == 0)
    description.setFace(text);
  else
    *numbers[field - 1] = parseNumber(text);
}

}  // namespace

void FXFontDesc::setFace(const char16_t* text, int32_t count) {
  int32_t kept = 0;
  for (; kept < count && kept < FaceUnits - 1 && text[kept] != 0; ++kept) face[kept] = text[kept];
  std::fill(face + kept, face + FaceUnits, u'\0');
}

void FXFontDesc::setFace(const FXUnicodeString& text) { setFace(text.array(), text.length()); }

int32_t FXFontDesc::faceLength() const {
  return static_cast<int32_t>(std::find(face, face + FaceUnits, u'\0') - face);
}

FXUnicodeString FXFontDesc::getFace() const {
  return FXUnicodeString::fromUtf16N(face, faceLength());
}

void fxfontdesc2text(FXUnicodeString& text, const FXFontDesc& description) {
  text.appendChar(u'[');
  text.appendUtf16N(description.face, description.faceLength());
  text.appendChar(u']');
  for (uint32_t number : {description.size, description.weight, description.slant,
                          description.encoding, description.setwidth, description.flags}) {
    text.appendChar(u' ');
    appendNumber(text, number);
  }
}

bool fxtext2fontdesc(FXFontDesc& description, const FXUnicodeString& text) {
  description = FXFontDesc();
  FXUnicodeString field;
  int32_t index = 0;
  bool bracketed = false;
  const int32_t length = text.length();
  for (int32_t i = 0; i < length && index <= 6; ++i) {
    const char16_t unit = text.unitAt(i);
    if (unit == u'[') {
      bracketed = true;
    } else if (unit == u']') {
      // The closing bracket ends the face; the blank after it is skipped, when there is one.
      description.setFace(field);
      field.clear();
      bracketed = false;
      index = 1;
      ++i;
    } else if (unit == u' ' && !bracketed) {
      storeField(description, index, field);
      field.clear();
      ++index;
    } else {
      field.appendChar(unit);
    }
  }
  return description.face[0] != 0;
}
