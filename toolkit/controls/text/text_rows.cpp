// Lines and rows of the text widget: unit widths, wrapping at line-break opportunities, counting
// and measuring, the full recount, and the widget's layout and default size.

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/scrollbar.h"

namespace {

// Every widget that lays an iterator over its text takes a new stamp, so a widget can tell that
// the shared iterator still holds its own text.
uint64_t iteratorStamps = 0;

}  // namespace

bool FXText::isCharShown(char16_t unit) const {
  return (options & TextShowControls) != 0 || !u_iscntrl(unit);
}

icu::BreakIterator* FXText::breaksOverText(icu::BreakIterator* breaks, uint64_t& stamp) {
  if (breaks == nullptr) return nullptr;
  squeezeGap();
  UErrorCode status = U_ZERO_ERROR;
  UText probe = UTEXT_INITIALIZER;
  UText* current = breaks->getUText(&probe, status);
  const bool ours = U_SUCCESS(status) && current != nullptr && current->context == buffer &&
                    stamp != 0 && stamp == iteratorStamps;
  utext_close(current);
  if (ours) return breaks;
  status = U_ZERO_ERROR;
  UText text = UTEXT_INITIALIZER;
  utext_openUChars(&text, reinterpret_cast<const UChar*>(buffer), length, &status);
  breaks->setText(&text, status);
  utext_close(&text);
  stamp = ++iteratorStamps;
  return U_SUCCESS(status) ? breaks : nullptr;
}

int32_t FXText::unitWidth(int32_t position, int32_t column) const {
  if (position < 0 || position >= length) return 0;
  const char16_t unit = rawUnit(position);
  if (!isCharShown(unit)) return 0;
  if (u_iscntrl(unit)) {
    if (unit == u'\t') return tabWidth - column % tabWidth;
    const char16_t shown[2] = {u'^', char16_t(unit | 0x40)};
    return font->getTextWidth(shown, 2);
  }
  return font->getTextWidth(&unit, 1);
}

// Runs of plain units are measured in one call; control units and the gap end a run.
int32_t FXText::spanWidth(int32_t position, int32_t count, int32_t column) const {
  int32_t sum = 0;
  int32_t runStart = position;
  const int32_t end = position + count;
  auto flush = [&](int32_t to) {
    if (to > runStart) {
      const char16_t* units = runStart < gapStart ? buffer + runStart
                                                  : buffer + runStart + gapEnd - gapStart;
      sum += font->getTextWidth(units, to - runStart);
    }
  };
  for (int32_t p = position; p < end; ++p) {
    const char16_t unit = rawUnit(p);
    const bool plain = !u_iscntrl(unit) && isCharShown(unit);
    if (plain && p != gapStart) continue;
    flush(p);
    runStart = p;
    if (plain) continue;
    sum += unitWidth(p, column + sum);
    runStart = p + 1;
  }
  flush(end);
  return sum;
}

int32_t FXText::rangeWidth(int32_t position, int32_t count) const {
  const int32_t from = clampPosition(position);
  return spanWidth(from, clampPosition(from + std::max(count, 0)) - from, 0);
}

int32_t FXText::lineStart(int32_t position) const {
  int32_t p = clampPosition(position);
  while (p > 0 && rawUnit(p - 1) != u'\n') --p;
  return p;
}

int32_t FXText::lineEnd(int32_t position) const {
  int32_t p = clampPosition(position);
  while (p < length && rawUnit(p) != u'\n') ++p;
  return p;
}

int32_t FXText::nextLine(int32_t position, int32_t count) const {
  int32_t p = clampPosition(position);
  for (; count > 0; --count) {
    p = lineEnd(p);
    if (p >= length) return length;
    ++p;
  }
  return p;
}

int32_t FXText::prevLine(int32_t position, int32_t count) const {
  int32_t p = clampPosition(position);
  if (count <= 0) return p;
  p = lineStart(p);
  for (; count > 0 && p > 0; --count) p = lineStart(p - 1);
  return p;
}

int32_t FXText::wrapRowEnd(int32_t position, int32_t width) {
  const int32_t p = clampPosition(position);
  const int32_t limit = width == 0 ? wrapWidth : width;
  icu::BreakIterator* breaks = breaksOverText(getApp()->getLineBreakIterator(), lineBreakStamp);
  if (breaks == nullptr) return std::min(p + 1, length);
  int32_t b = p;
  int32_t sum = 0;
  while (b < length) {
    int32_t e = breaks->following(b);
    if (e == icu::BreakIterator::DONE || e > length) return length;
    if (rawUnit(e - 1) == u'\n') {
      if (b == p || limit >= sum + spanWidth(b, e - 1 - b, sum)) return e;
      return b;
    }
    sum += spanWidth(b, e - b, sum);
    const int32_t trailing = rawUnit(e - 1) == u' ' ? spaceWidth() : 0;
    if (b != p && limit < sum - trailing) return b;
    b = e;
  }
  return length;
}

int32_t FXText::rowStart(int32_t position) {
  const int32_t p = clampPosition(position);
  const int32_t start = lineStart(p);
  if (!(options & TextWordWrap)) return start;
  int32_t s = start;
  for (int32_t e = wrapRowEnd(s, 0); e <= p && e < length && e > s; e = wrapRowEnd(s, 0)) s = e;
  return s;
}

int32_t FXText::rowEnd(int32_t position) {
  const int32_t p = clampPosition(position);
  if (!(options & TextWordWrap)) return lineEnd(p);
  const int32_t s = rowStart(p);
  int32_t e = wrapRowEnd(s, 0);
  if (e > s && u_isspace(rawUnit(e - 1))) --e;
  return e;
}

int32_t FXText::nextRow(int32_t position, int32_t count) {
  if (!(options & TextWordWrap)) return nextLine(position, count);
  int32_t s = rowStart(position);
  if (count <= 0) return clampPosition(position);
  for (; count > 0; --count) {
    if (s >= length) return length;
    s = wrapRowEnd(s, 0);
  }
  return s;
}

int32_t FXText::prevRow(int32_t position, int32_t count) {
  if (!(options & TextWordWrap)) return prevLine(position, count);
  int32_t s = rowStart(position);
  if (count <= 0) return clampPosition(position);
  std::vector<int32_t> starts;
  while (count > 0 && s > 0) {
    int32_t from = lineStart(s);
    if (from == s) from = lineStart(s - 1);
    starts.clear();
    for (int32_t q = from; q < s; q = wrapRowEnd(q, 0)) starts.push_back(q);
    if (int32_t(starts.size()) >= count) return starts[starts.size() - size_t(count)];
    count -= int32_t(starts.size());
    s = from;
  }
  return s;
}

int32_t FXText::editRowStart(int32_t position) {
  const int32_t p = clampPosition(position);
  const int32_t start = lineStart(p);
  if (!(options & TextWordWrap)) return start;
  const int32_t row = rowStart(p);
  int32_t before = start;
  for (int32_t q = start; q < row; q = wrapRowEnd(q, 0)) before = q;
  return before;
}

int32_t FXText::editLineEnd(int32_t position) const {
  const int32_t end = lineEnd(position);
  return end < length ? end + 1 : length + 1;
}

int32_t FXText::countLines(int32_t from, int32_t to) const {
  int32_t lines = 0;
  const int32_t end = std::min(to, length);
  for (int32_t p = std::max(from, 0); p < end; ++p)
    if (rawUnit(p) == u'\n') ++lines;
  return to > length ? lines + 1 : lines;
}

int32_t FXText::countRows(int32_t from, int32_t to) {
  if (!(options & TextWordWrap)) return countLines(from, to);
  int32_t rows = 0;
  for (int32_t a = std::max(from, 0); a < to;) {
    ++rows;
    if (a >= length) break;
    const int32_t e = wrapRowEnd(a, 0);
    if (e >= length && rawUnit(length - 1) != u'\n') break;
    a = e;
  }
  return rows;
}

int32_t FXText::countColumns(int32_t from, int32_t to) const {
  int32_t columns = 0;
  const int32_t end = std::min(to, length);
  for (int32_t p = std::max(from, 0); p < end; ++p) {
    const char16_t unit = rawUnit(p);
    if (unit == u'\t')
      columns += tabColumns - columns % tabColumns;
    else
      columns += (unit & 0xFF) >= 0x20 ? 1 : 2;
  }
  return columns;
}

int32_t FXText::measureText(int32_t from, int32_t to, int32_t& widest, int32_t& height,
                            int32_t wrapAt) {
  int32_t rows = 0;
  widest = 0;
  if (options & TextWordWrap) {
    for (int32_t a = std::max(from, 0); a < to;) {
      ++rows;
      if (a >= length) break;
      const int32_t e = wrapRowEnd(a, wrapAt);
      widest = std::max(widest, spanWidth(a, e - a, 0));
      if (e >= length && rawUnit(length - 1) != u'\n') break;
      a = e;
    }
  } else {
    for (int32_t a = std::max(from, 0); a < to;) {
      const int32_t end = std::min(lineEnd(a), to);
      widest = std::max(widest, spanWidth(a, end - a, 0));
      if (end >= to) {
        if (to > length) ++rows;
        break;
      }
      ++rows;
      if (end >= length) break;
      a = end + 1;
    }
  }
  height = rows * lineHeight();
  return rows;
}

void FXText::recountRows() {
  const int32_t fh = lineHeight();
  if (flags & FlagRecalc) {
    keepPosition = clampPosition(keepPosition);
    topPosition = rowStart(keepPosition);
    const int32_t cs = rowStart(cursor);
    cursorColumn = cursor - cs;
    int32_t w1 = 0, w2 = 0, w3 = 0, h1 = 0, h2 = 0, h3 = 0;
    if (cs < topPosition) {
      cursorRow = measureText(0, cs, w1, h1, 0);
      topRow = cursorRow + measureText(cs, topPosition, w2, h2, 0);
      rowCount = topRow + measureText(topPosition, length + 1, w3, h3, 0);
    } else {
      topRow = measureText(0, topPosition, w1, h1, 0);
      cursorRow = topRow + measureText(topPosition, cs, w2, h2, 0);
      rowCount = cursorRow + measureText(cs, length + 1, w3, h3, 0);
    }
    textWidth = std::max({w1, w2, w3});
    textHeight = h1 + h2 + h3;
    positionY = -topRow * fh - ((-positionY) % fh);
  }
  visibleRowCount = std::max((height + 2 * fh - marginTop - marginBottom - 1) / fh, 1);
  if (!fxresize(&visibleStarts, sizeof(int32_t) * size_t(visibleRowCount + 1)))
    fxfatal("%s::recountRows: out of memory.\n", getClassName());
  fillVisibleRows(0, visibleRowCount);
  flags &= ~(FlagNeedsLayout | FlagRecalc);
}

int32_t FXText::contentWidth() {
  if (flags & FlagNeedsLayout) recountRows();
  return marginLeft + marginRight + textWidth;
}

int32_t FXText::contentHeight() {
  if (flags & FlagNeedsLayout) recountRows();
  return marginTop + marginBottom + textHeight;
}

void FXText::layout() {
  if (options & TextFixedWrap) {
    wrapWidth = spaceWidth() * wrapColumns;
  } else {
    wrapWidth = width - marginLeft - marginRight;
    if (!(options & ScrollVBarNever)) wrapWidth -= vertical->getDefaultWidth();
  }
  FXScrollArea::layout();
  vertical->setLine(lineHeight());
  horizontal->setLine(spaceWidth());
  update();
  flags &= ~FlagNeedsLayout;
}

void FXText::requestLayout() {
  FXScrollArea::requestLayout();
  flags |= FlagRecalc;
}

namespace {

bool wrapsToWidth(uint32_t options) {
  return (options & (TextWordWrap | TextFixedWrap)) == TextWordWrap;
}

}  // namespace

// A new width rewraps a text wrapped to the window; a new row count refills the visible rows.
void FXText::noteNewSize(int32_t newWidth, int32_t newHeight) {
  const int32_t fh = lineHeight();
  const int32_t rows = std::max((newHeight + 2 * fh - marginTop - marginBottom - 1) / fh, 1);
  if (wrapsToWidth(options) && newWidth != width) flags |= FlagNeedsLayout | FlagRecalc;
  if (rows != visibleRowCount) flags |= FlagNeedsLayout;
}

void FXText::resize(int32_t newWidth, int32_t newHeight) {
  noteNewSize(newWidth, newHeight);
  FXScrollArea::resize(newWidth, newHeight);
}

void FXText::position(int32_t x, int32_t y, int32_t newWidth, int32_t newHeight) {
  noteNewSize(newWidth, newHeight);
  FXScrollArea::position(x, y, newWidth, newHeight);
}

int32_t FXText::getDefaultWidth() {
  if (visibleColumnsWanted > 0) {
    const int32_t letter = std::max(font->getTextWidth(u"W", 1), font->getTextWidth(u"M", 1));
    return marginLeft + marginRight + visibleColumnsWanted * letter;
  }
  if (!(options & TextWordWrap)) return FXScrollArea::getDefaultWidth();
  int32_t widest = 0, tall = 0;
  measureText(0, length + 1, widest, tall, 0x7FFFFFFF);
  return marginLeft + marginRight + widest;
}

int32_t FXText::getDefaultHeight(int32_t offeredWidth) {
  const int32_t margins = marginTop + marginBottom;
  if (visibleRowsWanted > 0) return margins + visibleRowsWanted * lineHeight();
  if (offeredWidth < 2) return margins + lineHeight() * countLines(0, length + 1);
  if (!(options & TextWordWrap)) return FXScrollArea::getDefaultHeight(offeredWidth);
  int32_t widest = 0, tall = 0;
  measureText(0, length + 1, widest, tall, offeredWidth - marginLeft - marginRight);
  return margins + std::max(tall, lineHeight());
}
