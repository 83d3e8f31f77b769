// Positions of the text widget: points to positions and back, the cursor's row and column,
// scrolling, word boundaries and the settings that change the rows' geometry.

#include <unicode/brkiter.h>
#include <unicode/uchar.h>

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/font.h"

int32_t FXText::visibleRowOf(int32_t position, int32_t first) const {
  int32_t i = std::max(first, 0);
  const bool endRow = rowStartsAtEnd();
  while (i < visibleRowCount - 1) {
    const int32_t next = visibleStarts[i + 1];
    const bool realRow = next < length || (next == length && endRow && next > visibleStarts[i]);
    if (next > position || !realRow) break;
    ++i;
  }
  return i;
}

bool FXText::isInVisibleRows(int32_t position) const {
  return visibleStarts[0] <= position && position <= visibleStarts[visibleRowCount];
}

bool FXText::isPositionShown(int32_t position) {
  if (!isInVisibleRows(position)) return false;
  const int32_t y = rowY(position) + positionY;
  return marginTop <= y && y + lineHeight() <= getViewportHeight() - marginBottom;
}

int32_t FXText::positionAt(int32_t x, int32_t y) {
  const int32_t fh = lineHeight();
  const int32_t row = (y - positionY - marginTop) / fh;
  if (y - positionY - marginTop < 0) return 0;
  if (row >= rowCount) return length;
  int32_t start = 0;
  if (row < topRow)
    start = prevRow(topPosition, topRow - row);
  else if (row < topRow + visibleRowCount)
    start = visibleStarts[row - topRow];
  else
    start = nextRow(visibleStarts[visibleRowCount - 1], row - topRow - visibleRowCount + 1);
  int32_t end = nextRow(start, 1);
  if (end == start) end = length;
  const int32_t dx = x - positionX - marginLeft;
  if (dx < 0) return start;
  if (start < end && u_isspace(rawUnit(end - 1))) --end;
  int32_t running = 0;
  int32_t p = start;
  for (; p < end; ++p) {
    const int32_t w = unitWidth(p, running);
    if (running + w / 2 >= dx) break;
    running += w;
  }
  return p;
}

int32_t FXText::rowY(int32_t position) {
  const int32_t p = clampPosition(position);
  const int32_t below = visibleStarts[visibleRowCount];
  const bool realRowBelow =
      below < length ||
      (rowStartsAtEnd() && below > visibleStarts[visibleRowCount - 1]);
  int32_t row = 0;
  int32_t w = 0, h = 0;
  if (p < visibleStarts[0]) {
    row = topRow - measureText(rowStart(p), topPosition, w, h, 0);
  } else if (p > below || (p == below && realRowBelow)) {
    row = topRow + visibleRowCount - 1 +
          measureText(visibleStarts[visibleRowCount - 1], rowStart(p), w, h, 0);
  } else {
    row = topRow + visibleRowOf(p);
  }
  return row * lineHeight() + marginTop;
}

int32_t FXText::xOfPosition(int32_t position) {
  const int32_t p = clampPosition(position);
  const int32_t start = rowStart(p);
  return marginLeft + rangeWidth(start, p - start);
}

void FXText::setCursorPos(int32_t position, bool notify) {
  const int32_t p = clampPosition(position);
  if (p == cursor) return;
  drawCursor(0);
  const int32_t oldStart = cursor - cursorColumn;
  const int32_t start = rowStart(p);
  int32_t w = 0, h = 0;
  if (start >= oldStart)
    cursorRow += measureText(oldStart, start, w, h, 0);
  else
    cursorRow -= measureText(start, oldStart, w, h, 0);
  cursor = p;
  cursorColumn = p - start;
  drawCursor(FlagCaret);
  preferredColumn = -1;
  if (notify) FXWindow::notifyTarget(MsgChanged, reinterpret_cast<void*>(intptr_t(cursor)));
}

void FXText::moveCursorToRow(int32_t row, bool notify) {
  if (row == cursorRow) return;
  const int32_t wanted = std::clamp(row, 0, rowCount - 1);
  const int32_t column = preferredColumn >= 0 ? preferredColumn : cursorColumn;
  const int32_t start = wanted > cursorRow ? nextRow(cursor, wanted - cursorRow)
                                           : prevRow(cursor, cursorRow - wanted);
  setCursorPos(std::min(rowEnd(start), start + column), notify);
  preferredColumn = column;
}

void FXText::moveCursorToColumn(int32_t column, bool notify) {
  if (column == cursorColumn) return;
  const int32_t start = cursor - cursorColumn;
  setCursorPos(std::max(std::min(rowEnd(cursor), start + column), start), notify);
}

void FXText::scrollToPosition(int32_t position) {
  const int32_t x = xOfPosition(position);
  const int32_t y = rowY(position);
  const int32_t fh = lineHeight();
  int32_t px = positionX;
  int32_t py = positionY;
  if (y + py < marginTop) {
    py = marginTop - y;
    px = 0;
  } else if (y + py + fh > getViewportHeight() - marginBottom) {
    py = getViewportHeight() - marginBottom - fh - y;
    px = 0;
  }
  if (x + positionX < marginLeft)
    px = marginLeft - x;
  else if (x + positionX > getViewportWidth() - marginRight)
    px = getViewportWidth() - marginRight - x;
  if (px != positionX || py != positionY) setPosition(px, py);
}

void FXText::showRowAtTop(int32_t position) {
  setPosition(positionX, marginTop - rowY(position));
}

void FXText::showRowAtBottom(int32_t position) {
  setPosition(positionX, getViewportHeight() - lineHeight() - marginBottom - rowY(position));
}

void FXText::showRowAtCentre(int32_t position) {
  setPosition(positionX, getViewportHeight() / 2 + lineHeight() / 2 - rowY(position));
}

void FXText::shiftContents(int32_t x, int32_t y) {
  eraseCursorOverhang();
  const int32_t fh = lineHeight();
  const int32_t newTop = -y / fh;
  const int32_t oldTop = topRow;
  const int32_t last = visibleRowCount;
  int32_t* v = visibleStarts;
  if (newTop < oldTop) {
    if (newTop <= 0) {
      topRow = 0;
      topPosition = 0;
    } else {
      topPosition = prevRow(topPosition, oldTop - newTop);
      topRow = newTop;
    }
  } else if (newTop > oldTop) {
    if (newTop < rowCount - 1) {
      topPosition = nextRow(topPosition, newTop - oldTop);
      topRow = newTop;
    } else {
      topPosition = rowStart(length);
      topRow = rowCount - 1;
    }
  }
  // Rows still on screen keep their starts; only the uncovered ones are counted.
  const int32_t d = topRow - oldTop;
  if (d < 0 && -d < last) {
    std::copy_backward(v, v + last + 1 + d, v + last + 1);
    fillVisibleRows(0, -d);
  } else if (d > 0 && d < last) {
    std::copy(v + d, v + last + 1, v);
    fillVisibleRows(last - d, last);
  } else if (d != 0) {
    fillVisibleRows(0, last);
  }
  keepPosition = topPosition;
  const int32_t dx = x - positionX;
  const int32_t dy = y - positionY;
  positionX = x;
  positionY = y;
  scroll(marginLeft, marginTop, getViewportWidth() - marginLeft - marginRight,
         getViewportHeight() - marginTop - marginBottom, dx, dy);
}

int32_t FXText::wordLeftPosition(int32_t position) {
  int32_t p = std::min(position, length - 1);
  if (p < 1) return 0;
  icu::BreakIterator* words = breaksOverText(getApp()->getWordBreakIterator(), wordBreakStamp);
  if (words == nullptr) return p;
  int32_t b = words->preceding(p);
  while (b > 0) {
    const UChar32 before = rawUnit(b - 1);
    if (u_isalpha(before) || u_isdigit(before)) break;
    b = words->previous();
  }
  return std::max(b, 0);
}

int32_t FXText::wordRightPosition(int32_t position) {
  if (position >= length) return length;
  const int32_t p = std::max(position, 0);
  icu::BreakIterator* words = breaksOverText(getApp()->getWordBreakIterator(), wordBreakStamp);
  if (words == nullptr) return p;
  int32_t b = words->following(p);
  while (b != icu::BreakIterator::DONE && b < length) {
    const UChar32 at = rawUnit(b);
    if (u_isalpha(at) || u_isdigit(at)) break;
    b = words->next();
  }
  return b == icu::BreakIterator::DONE ? length : std::min(b, length);
}

int32_t FXText::wordStartAt(int32_t position) {
  if (position < 1) return 0;
  if (position >= length) return length;
  const int32_t p = position;
  icu::BreakIterator* words = breaksOverText(getApp()->getWordBreakIterator(), wordBreakStamp);
  if (words == nullptr) return p;
  const int32_t b = words->preceding(p + 1);
  return b == icu::BreakIterator::DONE ? length : b;
}

int32_t FXText::wordEndAfter(int32_t position) {
  if (position >= length) return length;
  const int32_t p = std::max(position, 0);
  icu::BreakIterator* words = breaksOverText(getApp()->getWordBreakIterator(), wordBreakStamp);
  if (words == nullptr) return p + 1;
  const int32_t b = words->following(p);
  return b == icu::BreakIterator::DONE ? length : b;
}

void FXText::setFont(FXFont* newFont) {
  if (newFont == nullptr) fxfatal("%s::setFont: NULL font specified.\n", getClassName());
  if (newFont == font) return;
  font = newFont;
  requestLayout();
  prepareFont();
  update();
}

void FXText::setWrapColumnCount(int32_t count) {
  const int32_t columns = std::max(count, 1);
  if (columns == wrapColumns) return;
  wrapColumns = columns;
  if (options & TextFixedWrap) wrapWidth = spaceWidth() * wrapColumns;
  requestLayout();
  update();
}

void FXText::setTabColumnCount(int32_t count) {
  const int32_t columns = std::max(count, 1);
  if (columns == tabColumns) return;
  tabColumns = columns;
  tabWidth = spaceWidth() * tabColumns;
  requestLayout();
  update();
}

namespace {

void changeMargin(FXText* text, int32_t& margin, int32_t pixels) {
  if (margin == pixels) return;
  margin = pixels;
  text->requestLayout();
  text->update();
}

}  // namespace

void FXText::setTopMargin(int32_t pixels) { changeMargin(this, marginTop, pixels); }
void FXText::setBottomMargin(int32_t pixels) { changeMargin(this, marginBottom, pixels); }
void FXText::setLeftMargin(int32_t pixels) { changeMargin(this, marginLeft, pixels); }
void FXText::setRightMargin(int32_t pixels) { changeMargin(this, marginRight, pixels); }

void FXText::setVisibleRowCount(int32_t count) {
  const int32_t rows = std::max(count, 0);
  if (rows == visibleRowsWanted) return;
  visibleRowsWanted = rows;
  requestLayout();
}

void FXText::setVisibleColumnCount(int32_t count) {
  const int32_t columns = std::max(count, 0);
  if (columns == visibleColumnsWanted) return;
  visibleColumnsWanted = columns;
  requestLayout();
}
