#include "toolkit/draw/font.h"

namespace {

constexpr char16_t kDots[] = u"...";
constexpr int32_t kDotCount = 3;

int32_t prefixWidth(const FXFont& font, const FXUnicodeString& text, int32_t count) {
  return font.getTextWidth(text.array(), count);
}

// The longest prefix narrower than the room, at least one unit of a non-empty text even when
// none fits.
int32_t longestPrefixWithin(const FXFont& font, const FXUnicodeString& text, int32_t room) {
  int32_t low = text.length() > 0 ? 1 : 0;
  int32_t high = text.length();
  while (low < high) {
    const int32_t middle = (low + high + 1) / 2;
    if (prefixWidth(font, text, middle) < room)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

}  // namespace

FXUnicodeString fxfittext(const FXUnicodeString& text, const FXFont* font, int32_t& width,
                          bool dots, bool& cut) {
  const int32_t whole = font->getTextWidth(text);
  if (whole <= width) {
    width = whole;
    cut = false;
    return text;
  }
  cut = true;
  const int32_t dotsWidth = dots ? font->getTextWidth(kDots, kDotCount) : 0;
  int32_t kept = longestPrefixWithin(*font, text, width - dotsWidth);
  // A cut between words drops the blanks that would end the kept part.
  if (kept < text.length() && text.unitAt(kept) == u' ')
    while (kept > 0 && text.unitAt(kept - 1) == u' ') --kept;
  FXUnicodeString result = text.left(kept);
  width = prefixWidth(*font, text, kept) + dotsWidth;
  if (dots) result.appendUtf16N(kDots, kDotCount);
  return result;
}
