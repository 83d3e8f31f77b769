// The metrics the graphics layer does not answer directly, derived from its height, ascent,
// text widths and glyphs.

#include "graphics/font.h"
#include "toolkit/draw/font.h"

namespace {

// The widest common letter stands for the font's character width.
constexpr char16_t kWideLetter = u'W';
constexpr char16_t kNarrowLetter = u'i';
constexpr int32_t kLastCode = 0xFFFF;

bool glyphOf(const FXFont& font, int32_t character, GrGlyph& glyph) {
  GrFont* graphicsFont = font.getGrFont();
  return graphicsFont != nullptr && character >= 0 &&
         graphicsFont->getGlyph(static_cast<uint32_t>(character), glyph);
}

}  // namespace

bool FXFontDevice::isFontMono() const {
  if (getGrFont() == nullptr) return false;
  return getTextWidth(&kNarrowLetter, 1) == getTextWidth(&kWideLetter, 1);
}

bool FXFontDevice::hasChar(int32_t character) const {
  GrGlyph glyph;
  return glyphOf(*this, character, glyph);
}

int32_t FXFontDevice::getMinChar() const {
  for (int32_t code = 0; code <= kLastCode; ++code)
    if (hasChar(code)) return code;
  return 0;
}

int32_t FXFontDevice::getMaxChar() const {
  for (int32_t code = kLastCode; code >= 0; --code)
    if (hasChar(code)) return code;
  return 0;
}

int32_t FXFontDevice::leftBearing(int32_t character) const {
  GrGlyph glyph;
  return glyphOf(*this, character, glyph) ? glyph.left : 0;
}

int32_t FXFontDevice::rightBearing(int32_t character) const {
  GrGlyph glyph;
  return glyphOf(*this, character, glyph) ? glyph.left + glyph.width : 0;
}

int32_t FXFontDevice::getFontWidth() const { return getTextWidth(&kWideLetter, 1); }

int32_t FXFontDevice::getFontDescent() const { return getFontHeight() - getFontAscent(); }

int32_t FXFontDevice::getFontLeading() const { return 0; }

int32_t FXFontDevice::getFontSpacing() const { return getFontHeight(); }

int32_t FXFontDevice::getTextHeight(const char16_t*, int32_t) const { return getFontHeight(); }
