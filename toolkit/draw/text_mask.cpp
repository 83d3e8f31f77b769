#include "toolkit/draw/text_mask.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/glyph_bits.h"
#include "toolkit/draw/paint_device.h"

namespace {

// Beyond this many pixels a side the text is drawn glyph by glyph: a label's line is far less.
constexpr int64_t kLargestSide = 1 << 14;

// One glyph's cell, its top-left corner from the pen and baseline.
struct Cell {
  int32_t x;
  int32_t y;
  GrGlyph glyph;
};

// The cells of one run from the pen at `x`, placed as the text drawing places them (a missing
// glyph moves nothing, kerning shifts a cell but not the pen); false on a glyph that is not
// 1-bit or lies too far out.
bool placeRun(GrFont* font, std::u16string_view units, int32_t x, std::vector<Cell>& cells) {
  int64_t pen = x;
  uint32_t previous = 0;
  for (const char16_t unit : units) {
    const uint32_t code = unit;
    GrGlyph glyph;
    if (font->getGlyph(code, glyph)) {
      if (glyph.kind != 1) return false;
      int64_t left = pen + glyph.left;
      pen += glyph.advance;
      int32_t kerning = 0;
      if (previous != 0 && font->getKerning(kerning, code, previous)) left += kerning;
      if (glyph.bits != nullptr && glyph.width > 0 && glyph.height > 0) {
        if (std::max({std::abs(left), std::abs(pen), int64_t{std::abs(glyph.top)},
                      int64_t{glyph.width}, int64_t{glyph.height}}) > kLargestSide)
          return false;
        cells.push_back({int32_t(left), -glyph.top, glyph});
      }
    }
    previous = code;
  }
  return true;
}

// Sets the cell's bits in `bitmap` whose corner is at (left, top); false when a bit is set
// already: drawn twice under an inverting function, that pixel would differ.
bool stamp(GrBitmap& bitmap, int32_t left, int32_t top, const Cell& cell) {
  const int32_t rowBytes = bitmap.rowBytes();
  const GrText::Bits glyphBits = GrText::BitsOf(cell.glyph);
  for (int32_t row = 0; row < cell.glyph.height; ++row) {
    uint8_t* line = bitmap.bits + ptrdiff_t{cell.y - top + row} * rowBytes;
    for (int32_t column = 0; column < cell.glyph.width; ++column) {
      if (!glyphBits.at(column, row)) continue;
      const int32_t x = cell.x - left + column;
      const uint8_t bit = uint8_t(1u << (x & 7));
      if (line[x >> 3] & bit) return false;
      line[x >> 3] |= bit;
    }
  }
  return true;
}

}  // namespace

bool FXTextMask::builtFor(const GrFont* wanted, const char16_t* units, int32_t count,
                          const char16_t* tail, int32_t tailCount, int32_t wantedTailX) const {
  if (wanted != font || count != mainCount || wantedTailX != tailX) return false;
  const std::u16string_view kept(text);
  if (kept.substr(0, size_t(count)) != std::u16string_view(units, size_t(count))) return false;
  const std::u16string_view keptTail = kept.substr(size_t(count));
  return tailX < 0 ? keptTail.empty() : keptTail == std::u16string_view(tail, size_t(tailCount));
}

void FXTextMask::build(GrFont* newFont, const char16_t* units, int32_t count, const char16_t* tail,
                       int32_t tailCount, int32_t newTailX) {
  font = newFont;
  mainCount = count;
  tailX = newTailX;
  text.assign(units, size_t(count));
  if (tailX >= 0) text.append(tail, size_t(tailCount));
  bitmap.release();
  bitmap.init(0, 0);
  usable = false;
  // Drawn twice a pixel apart, an emboldened glyph's second copy obeys another rule.
  auto* metrics = dynamic_cast<GrFontBase*>(newFont);
  if (metrics == nullptr || !metrics->isLoaded() || metrics->isEmboldened()) return;
  std::vector<Cell> cells;
  const std::u16string_view kept(text);
  if (!placeRun(newFont, kept.substr(0, size_t(count)), 0, cells)) return;
  if (tailX >= 0 && !placeRun(newFont, kept.substr(size_t(count)), tailX, cells)) return;
  usable = true;
  if (cells.empty()) return;
  int32_t right = left = cells.front().x;
  int32_t bottom = top = cells.front().y;
  for (const Cell& cell : cells) {
    left = std::min(left, cell.x);
    top = std::min(top, cell.y);
    right = std::max(right, cell.x + cell.glyph.width);
    bottom = std::max(bottom, cell.y + cell.glyph.height);
  }
  bitmap.init(right - left, bottom - top);
  usable = bitmap.bits != nullptr;
  for (const Cell& cell : cells) {
    if (!usable) break;
    usable = stamp(bitmap, left, top, cell);
  }
}

bool FXTextMask::draw(FXPaintDevice* device, GrFont* wanted, int32_t x, int32_t baseline,
                      const char16_t* units, int32_t count, const char16_t* tail, int32_t tailCount,
                      int32_t wantedTailX) {
  if (wanted == nullptr) return false;
  if (!builtFor(wanted, units, count, tail, tailCount, wantedTailX))
    build(wanted, units, count, tail, tailCount, wantedTailX);
  if (!usable) return false;
  if (bitmap.bits != nullptr)
    device->getContext()->drawBitmapStencil(x + left, baseline + top, bitmap);
  return true;
}
