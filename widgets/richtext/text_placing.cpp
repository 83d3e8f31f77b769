// Placing measured segments in lines for a width: wrapping, alignment, indents, tab stops,
// no-wrap runs, objects, tables.
#include <algorithm>
#include <memory>

#include "widgets/richtext/style_cursor.h"
#include "widgets/richtext/text_layout.h"

using richtext::Clamp16;

namespace {

// Whole-width objects take no room of their own when placed: they stretch when drawn.
int32_t placedWidth(int16_t width) { return width < 0 ? 0 : width; }

// The smallest multiple of the step strictly beyond the pen; no move for a step of 0.
int64_t nextTabStop(int64_t pen, int64_t step) {
  if (step <= 0) return pen;
  const int64_t below = pen >= 0 ? pen / step : -((-pen + step - 1) / step);
  return (below + 1) * step;
}

}  // namespace

// The state of one run of line placing.
struct FXVTextLayout::Placer {
  FXVTextLayout& layout;
  StyleCursor& styles;
  int32_t right;
  int32_t bottom;
  int32_t xu;

  // Aligns segments first..last, stores the line and moves the bottom down.
  void endLine(int32_t first, int32_t last, const style& alignStyle, int32_t gaps) {
    std::vector<segment>& segs = layout.segments;
    const segment& tail = segs[last];
    const int32_t lineRight = tail.x + placedWidth(tail.widthNoBlanks);
    const int32_t missing = right - lineRight;
    int32_t shift = 0;
    switch (alignStyle.flags & AlignMask) {
      case AlignRight: shift = missing > 0 ? missing : 0; break;
      case AlignCenter: shift = missing > 0 ? missing / 2 : 0; break;
      case AlignSpread:
        if (gaps > 0 && missing > 0 && !(tail.flags & SegmentHardEnd) && missing / gaps <= 2) {
          int32_t extra = 0;
          for (int32_t i = first; i <= last; ++i) {
            segs[i].x = Clamp16(int64_t{segs[i].x} + shift);
            if (segs[i].flags & SegmentBlank) {
              extra += missing;
              shift = extra / gaps;
            }
          }
          shift = 0;
        }
        break;
      default: break;
    }
    line l;
    l.firstSegment = first;
    l.lastSegment = last;
    int32_t height = 0;
    int32_t ascent = 0;
    for (int32_t i = first; i <= last; ++i) {
      if (shift != 0) segs[i].x = Clamp16(int64_t{segs[i].x} + shift);
      height = std::max<int32_t>(height, segs[i].height);
      ascent = std::max<int32_t>(ascent, segs[i].ascent);
    }
    bottom = richtext::Clamp32(int64_t{bottom} + height);
    l.bottom = bottom;
    l.height = height;
    l.ascent = ascent;
    layout.maxRight = std::max(layout.maxRight, tail.x + placedWidth(tail.widthNoBlanks));
    layout.lines.push_back(l);
  }
};

int32_t FXVTextLayout::placeSegments(int32_t first, int32_t end, int32_t x, int32_t y,
                                     int32_t width) {
  if (styleMap.empty() || first < 0 || first >= end) return y;
  // One cursor for the whole layout, stepping with the segments instead of searching each time.
  if (!placingStyles) placingStyles = std::make_unique<StyleCursor>(styleIndex);
  Placer placer{*this, *placingStyles, x + width, y, xUnit()};
  int32_t i = first;
  while (i < end) {
    const style* st = &placer.styles.seek(segments[i].start);
    int64_t pen = x + ((st->flags & Indent) ? int64_t{st->indent} * placer.xu : 0);
    int32_t gaps = 0;
    int32_t candidate = -1;
    int32_t candidateGaps = 0;
    int32_t last = end - 1;
    for (int32_t j = i; j < end; ++j) {
      segment& s = segments[j];
      st = &placer.styles.seek(s.start);
      if (s.flags & SegmentAfterTab) pen = nextTabStop(pen, int64_t{st->tabStep} * placer.xu);
      if (candidate >= 0 && pen + placedWidth(s.widthNoBlanks) > placer.right) {
        last = candidate;
        gaps = candidateGaps;
        break;
      }
      s.x = Clamp16(pen);
      if (s.flags & SegmentHardEnd) {
        last = j;
        break;
      }
      if (!(st->flags & NoWrap)) {
        candidate = j;
        candidateGaps = gaps;
      }
      pen += placedWidth(s.width);
      if (s.flags & SegmentBlank) ++gaps;
    }
    placer.endLine(i, last, *st, gaps);
    i = last + 1;
  }
  return placer.bottom;
}
