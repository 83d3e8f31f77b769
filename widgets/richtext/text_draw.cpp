// Drawing the placed lines: window mode paints backgrounds, windowless mode only glyphs,
// underlines and objects. Each block fills with a region only what its lines and children leave.
#include <algorithm>
#include <vector>

#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"
#include "widgets/richtext/style_cursor.h"
#include "widgets/richtext/text_layout.h"

using richtext::Clamp16;

// The uncovered part of a block in window mode.
struct DrawRegion {
  FXRegion region;
};

namespace {

// The pen of one line: the style in effect and what it puts on the context.
struct Pen {
  FXPaintDevice* dc;
  bool windowless;
  uint32_t hot;
  FXFont* font = nullptr;
  uint32_t fore = 0;
  uint32_t back = 0;
  bool underline = false;

  void fill(int32_t x, int32_t y, int32_t w, int32_t h) const {
    if (windowless || w <= 0 || h <= 0) return;
    dc->setForeColor(back);
    dc->paintRect(x, y, w, h);
    dc->setForeColor(fore);
  }
  void underlineSpan(int32_t from, int32_t to, int32_t baseline) const {
    if (underline && to > from) dc->strokeLine(from, baseline + 1, to - 1, baseline + 1);
  }
};

// Window mode: the line's height above and below a run whose font is lower than the line.
void fillBands(const Pen& pen, const FXVTextLayout::line& ln, int32_t from, int32_t to) {
  if (pen.windowless || to <= from) return;
  const int32_t above = ln.ascent - pen.font->getFontAscent();
  const int32_t below = ln.height - above - pen.font->getFontHeight();
  if (above > 0) pen.fill(from, -ln.height, to - from, above);
  if (below > 0) pen.fill(from, -below, to - from, below);
}

// The part of a block inside the clip; empty when they do not meet.
FXVTextLayout::area intersection(const FXVTextLayout::block& b, const FXVTextLayout::area& clip) {
  const int64_t left = std::max<int64_t>(b.x, clip.x);
  const int64_t top = std::max<int64_t>(b.y, clip.y);
  const int64_t right = std::min(int64_t{b.x} + b.width, int64_t{clip.x} + clip.w);
  const int64_t bottom = std::min(int64_t{b.y} + b.height, int64_t{clip.y} + clip.h);
  if (right <= left || bottom <= top) return {};
  return {int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

using Lines = std::vector<FXVTextLayout::line>;

// The first line of the block whose bottom is below `y`. The lines ahead of the first child flow
// down one after another, so their bottoms rise and a binary search finds it; past them the
// children's lines are walked in order.
int32_t FirstLineBelow(const Lines& lines, const FXVTextLayout::block& b, int32_t y) {
  const int32_t flowEnd =
      b.children.empty() ? b.endLine : std::max(b.firstLine, b.children.front().firstLine);
  const auto below = [y](const FXVTextLayout::line& ln) { return ln.bottom <= y; };
  const auto found =
      std::partition_point(lines.begin() + b.firstLine, lines.begin() + flowEnd, below);
  int32_t index = int32_t(found - lines.begin());
  while (index < b.endLine && lines[index].bottom <= y) ++index;
  return index;
}

// The end of the lines first..end whose top is above `y`: these lines flow down, so once one
// starts at or below `y` every later one does too.
int32_t EndOfLinesAbove(const Lines& lines, int32_t first, int32_t end, int64_t y) {
  const auto above = [y](const FXVTextLayout::line& ln) {
    return int64_t{ln.bottom} - ln.height < y;
  };
  return int32_t(std::partition_point(lines.begin() + first, lines.begin() + end, above) -
                 lines.begin());
}

}  // namespace

void FXVTextLayout::draw(FXPaintDevice* dc, const FXRectangle& clip, bool windowless) {
  drawArea(dc, {clip.x, clip.y, clip.w, clip.h}, windowless);
}

void FXVTextLayout::drawArea(FXPaintDevice* dc, const area& clip, bool windowless) {
  StyleCursor styles(styleIndex);
  drawBlock(dc, root, clip, windowless, styles);
}

void FXVTextLayout::drawBlock(FXPaintDevice* dc, const block& b, const area& clip,
                              bool windowless, StyleCursor& styles) {
  int32_t line = FirstLineBelow(lines, b, clip.y);
  DrawRegion region{FXRegion::fromRect(clip.x, clip.y, clip.w, clip.h)};
  DrawRegion* uncovered = windowless ? nullptr : &region;
  const uint32_t hot = b.kind & KindHot;
  for (const block& child : b.children) {
    drawLines(dc, line, child.firstLine, clip, windowless, hot, styles, uncovered);
    const area inside = intersection(child, clip);
    if (!inside.empty()) {
      drawBlock(dc, child, inside, windowless, styles);
      if (uncovered) uncovered->region -= FXRegion::fromRect(inside.x, inside.y, inside.w, inside.h);
    }
    line = std::max(line, child.endLine);
  }
  drawLines(dc, line, b.endLine, clip, windowless, hot, styles, uncovered);
  if (uncovered && !uncovered->region.empty()) {
    dc->setForeColor(backColor);
    dc->paintRegion(uncovered->region);
  }
}

void FXVTextLayout::drawLines(FXPaintDevice* dc, int32_t first, int32_t end,
                              const area& clip, bool windowless, uint32_t hot,
                              StyleCursor& styles, DrawRegion* region) {
  if (first >= end) return;
  end = EndOfLinesAbove(lines, first, end, int64_t{clip.y} + clip.h);
  if (first >= end) return;
  int32_t originX = 0;
  int32_t originY = 0;
  dc->origin(originX, originY);
  Pen pen{dc, windowless, hot};
  const auto apply = [&](const style& s) {
    pen.font = fontOf(s);
    pen.fore = s.textColor == NoColor ? textColor : s.textColor;
    pen.back = s.backColor == NoColor ? backColor : s.backColor;
    pen.underline = (s.flags & Underline) || ((s.flags & FlatLink) && hot);
    dc->setTextFont(pen.font);
    dc->setForeColor(pen.fore);
    dc->setBackColor(pen.back);
  };
  if (styles.valid()) apply(styles.current());
  const char16_t* units = text.array();
  // A text segment run by run: the first run ends where measuring ended it, later runs at every
  // record, so each colour change shows.
  const auto drawRuns = [&](const segment& s, const line& ln, int32_t drawnRight) {
    const int32_t baseline = ln.ascent - ln.height;
    int32_t position = s.start;
    int32_t x = s.x;
    bool firstRun = true;
    while (true) {
      int32_t runEnd = s.end;
      const int32_t next = styles.valid() ? styles.nextPosition() : INT32_MAX;
      if (next > position && next < s.end &&
          (!firstRun || richtext::ChangesRun(styles.current(), styles.nextStyle())))
        runEnd = next;
      const int32_t count = runEnd - position;
      const int32_t width = pen.font->getTextWidth(units + position, count);
      if (windowless) dc->drawString(x, baseline, units + position, count);
      else dc->drawStringOpaque(x, baseline, units + position, count);
      pen.underlineSpan(x, x + width, baseline);
      fillBands(pen, ln, x, x + width);
      x += width;
      if (runEnd >= s.end) break;
      styles.step();
      apply(styles.current());
      position = runEnd;
      firstRun = false;
    }
    fillBands(pen, ln, x, drawnRight);
  };
  for (int32_t l = first; l < end; ++l) {
    const line& ln = lines[l];
    const int32_t bottom = ln.bottom;
    const int32_t top = bottom - ln.height;
    dc->setOrigin(originX, originY + bottom);
    const int32_t baseline = ln.ascent - ln.height;
    int32_t previousRight = INT32_MIN;
    int32_t lineLeft = 0;
    for (int32_t i = ln.firstSegment; i <= ln.lastSegment; ++i) {
      const segment& s = segments[i];
      const int32_t drawn = s.width < 0 ? maxRight - s.x : s.widthNoBlanks;
      if (i == ln.firstSegment) lineLeft = s.x;
      if (previousRight != INT32_MIN && previousRight < s.x) {
        pen.fill(previousRight, -ln.height, s.x - previousRight, ln.height);
        if (!windowless) pen.underlineSpan(previousRight, s.x, baseline);
      }
      if (styles.valid()) apply(styles.seek(s.start));
      if (s.flags & SegmentObject) {
        const auto found = objects.find(s.start);
        if (found != objects.end())
          found->second->draw(dc, FXRectangle(s.x, Clamp16(-s.height), Clamp16(drawn), s.height));
        dc->setTextFont(pen.font);
      } else {
        drawRuns(s, ln, s.x + drawn);
      }
      previousRight = s.x + drawn;
    }
    if (region != nullptr)
      region->region -= FXRegion::fromRect(lineLeft, top, previousRight - lineLeft, ln.height);
  }
  dc->setOrigin(originX, originY);
}
