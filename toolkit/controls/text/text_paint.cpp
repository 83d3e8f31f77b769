// Drawing of the text widget: rows in runs of one cell style, the selection, control units shown
// as "^X", and the cursor bar drawn and erased in place.

#include <unicode/uchar.h>

#include <algorithm>
#include <climits>

#include "toolkit/app/app.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/scrollbar.h"

namespace {

constexpr int32_t kThroughRowEnd = INT32_MAX;

}  // namespace

uint32_t FXText::cellStyle(int32_t start, int32_t count, int32_t column) const {
  uint32_t style = 0;
  if (column >= count || start + column >= length || start + column < 0) {
    style = TextStyleFill;
  } else {
    const char16_t unit = rawUnit(start + column);
    if (unit == u'\t')
      style = TextStyleFill;
    else if (u_iscntrl(unit))
      style = TextStyleControl;
  }
  const int32_t at = start + std::min(column, count);
  if (hasSelection() && selectionStart <= at && at < selectionEnd) style |= TextStyleSelected;
  return style;
}

void FXText::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  const int32_t vw = getViewportWidth();
  const int32_t vh = getViewportHeight();
  device->setTextFont(font);
  device->clipToRect(marginLeft, marginTop, vw - marginLeft - marginRight,
                     vh - marginTop - marginBottom);
  drawContents(device, rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  device->resetClip();
  device->setForeColor(backColor.getColor());
  device->paintRect(0, 0, vw, marginTop);
  device->paintRect(0, marginTop, marginLeft, vh - marginTop - marginBottom);
  device->paintRect(vw - marginRight, marginTop, marginRight, vh - marginTop - marginBottom);
  device->paintRect(0, vh - marginBottom, vw, marginBottom);
  if (flags & FlagCaret) paintCursorOn(device, flags);
}

void FXText::drawContents(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t fh = lineHeight();
  const int32_t top = marginTop + positionY + topRow * fh;
  const int32_t first = std::max((y - top) / fh, 0);
  const int32_t last = std::min((y + h - top) / fh, visibleRowCount - 1);
  for (int32_t row = first; row <= last; ++row)
    drawTextRow(device, row, x, x + w, 0, kThroughRowEnd);
}

void FXText::drawTextRow(FXPaintDevice* device, int32_t row, int32_t left, int32_t right,
                         int32_t firstColumn, int32_t lastColumn) {
  const int32_t s = visibleStarts[row];
  int32_t e = visibleStarts[row + 1];
  if (s < e && u_isspace(rawUnit(e - 1))) --e;
  const int32_t n = e - s;
  const int32_t fh = lineHeight();
  const int32_t y = marginTop + positionY + (row + topRow) * fh;
  const int32_t x0 = marginLeft + positionX;
  const int32_t sw = std::max(spaceWidth(), 1);
  auto columnWidth = [&](int32_t j, int32_t at) { return j < n ? unitWidth(s + j, at) : sw; };
  int32_t running = 0;
  int32_t j = 0;
  for (;; ++j) {
    const int32_t w = columnWidth(j, running);
    if (j >= firstColumn && x0 + running + w >= left) break;
    running += w;
  }
  int32_t runStart = j;
  int32_t runX = running;
  uint32_t style = cellStyle(s, n, j);
  for (;;) {
    const uint32_t next = cellStyle(s, n, j);
    if (next != style) {
      drawTextFragment(device, x0 + runX, y, running - runX, fh, s + runStart, j - runStart, style);
      runStart = j;
      runX = running;
      style = next;
    }
    running += columnWidth(j, running);
    ++j;
    if (j > lastColumn || x0 + running >= right) break;
  }
  drawTextFragment(device, x0 + runX, y, running - runX, fh, s + runStart, j - runStart, style);
}

void FXText::drawTextFragment(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t position, int32_t count, uint32_t style) {
  position = clampPosition(position);
  count = clampPosition(position + std::max(count, 0)) - position;
  const bool selected = (style & TextStyleSelected) != 0;
  const uint32_t back = selected ? selectionBackColor.getColor() : backColor.getColor();
  if (style & TextStyleFill) {
    device->setForeColor(back);
    device->paintRect(x, y, w, h);
    return;
  }
  const int32_t baseline = y + font->getFontAscent();
  device->setForeColor(selected ? selectionTextColor.getColor() : textColor.getColor());
  device->setBackColor(back);
  if (style & TextStyleControl) {
    if (count == 0 || !isCharShown(rawUnit(position))) return;
    for (int32_t p = position; p < position + count; ++p) {
      const char16_t shown[2] = {u'^', char16_t(rawUnit(p) | 0x40)};
      device->drawStringOpaque(x, baseline, shown, 1);
      x += font->getTextWidth(shown, 1);
      device->drawStringOpaque(x, baseline, shown + 1, 1);
      x += font->getTextWidth(shown + 1, 1);
    }
    return;
  }
  const int32_t end = position + count;
  if (position < gapStart && end > gapStart) {
    device->drawStringOpaque(x, baseline, buffer + position, uint32_t(gapStart - position));
    x += font->getTextWidth(buffer + position, gapStart - position);
    device->drawStringOpaque(x, baseline, buffer + gapEnd, uint32_t(end - gapStart));
  } else {
    const char16_t* units = position < gapStart ? buffer + position
                                                : buffer + position + gapEnd - gapStart;
    device->drawStringOpaque(x, baseline, units, uint32_t(count));
  }
}

void FXText::drawTextRange(FXPaintDevice* device, int32_t from, int32_t to) {
  const int32_t a = std::max(std::min(from, to), visibleStarts[0]);
  const int32_t b = std::min(std::max(from, to), visibleStarts[visibleRowCount]);
  if (a >= b) return;
  const int32_t first = visibleRowOf(a);
  const int32_t last = visibleRowOf(b, first);
  for (int32_t row = first; row <= last; ++row) {
    const int32_t c0 = row == first ? a - visibleStarts[row] : 0;
    const int32_t c1 = row == last ? b - visibleStarts[row] : kThroughRowEnd;
    drawTextRow(device, row, 0, width, c0, c1);
  }
}

void FXText::repaintRange(int32_t from, int32_t to) {
  const int32_t a = std::max(std::min(from, to), visibleStarts[0]);
  const int32_t b = std::min(std::max(from, to), visibleStarts[visibleRowCount]);
  if (a >= b) return;
  const int32_t fh = lineHeight();
  const int32_t first = visibleRowOf(a);
  const int32_t last = visibleRowOf(b, first);
  const int32_t top = marginTop + positionY + (topRow + first) * fh;
  if (first == last) {
    const int32_t x1 = xOfPosition(a) + positionX;
    const bool toEdge = b >= visibleStarts[first + 1] - 1;
    const int32_t x2 = toEdge ? width : xOfPosition(b) + positionX;
    updateRect(x1, top, x2 - x1, fh);
  } else {
    updateRect(0, top, width, (last - first + 1) * fh);
  }
}

void FXText::drawCursor(uint32_t state) {
  if (((state ^ flags) & FlagCaret) == 0) return;
  flags ^= FlagCaret;
  if ((options & TextShowCursorOnlyScrolling) && !vertical->isShown() && !horizontal->isShown())
    flags &= ~FlagCaret;
  if ((flags & FlagCreated) && !(flags & FlagNeedsLayout) && isShown())
    paintCursor(flags & FlagCaret);
}

void FXText::paintCursor(uint32_t state) {
  if (!(flags & FlagCreated)) return;
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(this);
  paintCursorOn(device.get(), state);
}

// Where the cursor bar is on screen; false when it is off the visible rows or the viewport.
bool FXText::cursorPlace(int32_t& x, int32_t& top) {
  if (cursorRow < topRow || cursorRow >= topRow + visibleRowCount) return false;
  x = marginLeft + positionX + rangeWidth(cursor - cursorColumn, cursorColumn);
  if (x + 2 < 0 || x - 3 >= getViewportWidth()) return false;
  top = marginTop + positionY + cursorRow * lineHeight();
  return true;
}

void FXText::paintCursorOn(FXPaintDevice* device, uint32_t state) {
  int32_t x = 0, top = 0;
  if (!cursorPlace(x, top)) return;
  const int32_t bottom = top + lineHeight() - 1;
  const bool shown = (state & FlagCaret) != 0;
  device->setForeColor(shown ? cursorColor.getColor() : backColor.getColor());
  device->strokeLine(x - 1, top, x - 1, bottom);
  device->strokeLine(x, top, x, bottom);
  device->strokeLine(x - 3, top, x + 2, top);
  device->strokeLine(x - 3, bottom, x + 2, bottom);
  if (shown) return;
  device->clipToRect(marginLeft, marginTop, getViewportWidth() - marginLeft - marginRight,
                     getViewportHeight() - marginTop - marginBottom);
  device->setTextFont(font);
  drawTextRow(device, cursorRow - topRow, x - 4, x + 2, 0, kThroughRowEnd);
  device->resetClip();
}

void FXText::eraseCursorOverhang() {
  int32_t x = 0, top = 0;
  if (!(flags & FlagCreated) || !cursorPlace(x, top)) return;
  const int32_t fh = lineHeight();
  const int32_t vw = getViewportWidth();
  const int32_t vh = getViewportHeight();
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(this);
  device->setForeColor(backColor.getColor());
  if (x - 3 < marginLeft) device->paintRect(0, top, marginLeft, fh);
  if (x + 2 >= vw - marginRight) device->paintRect(vw - marginRight, top, marginRight, fh);
  if (top < marginTop) device->paintRect(x - 3, 0, 6, marginTop);
  if (top + fh > vh - marginBottom) device->paintRect(x - 3, vh - marginBottom, 6, marginBottom);
}

namespace {

void storeOwnColour(FXText* text, FXColorValue& field, const FXColorValue& colour) {
  if (field.getColor() == colour.getColor()) return;
  field.setColor(colour.getColor());
  text->update();
}

}  // namespace

void FXText::setForeColor(const FXColorValue& colour) { storeOwnColour(this, textColor, colour); }

void FXText::setSelectionBackColor(const FXColorValue& colour) {
  storeOwnColour(this, selectionBackColor, colour);
}

void FXText::setSelectionForeColor(const FXColorValue& colour) {
  storeOwnColour(this, selectionTextColor, colour);
}

void FXText::setCursorColor(const FXColorValue& colour) {
  if (cursorColor.getColor() == colour.getColor()) return;
  const uint32_t shown = flags & FlagCaret;
  drawCursor(0);
  cursorColor.setColor(colour.getColor());
  drawCursor(shown);
}

void FXText::enable() {
  if (flags & FlagEnabled) return;
  FXScrollArea::enable();
  flags |= FlagKeepsReturn;
  updateRect(0, 0, getViewportWidth(), getViewportHeight());
}

void FXText::disable() {
  if (!(flags & FlagEnabled)) return;
  FXScrollArea::disable();
  flags &= ~FlagKeepsReturn;
  updateRect(0, 0, getViewportWidth(), getViewportHeight());
}
