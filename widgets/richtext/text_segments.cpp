// Cutting the plain text into segments and measuring them once per parse.
#include <unicode/brkiter.h>

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "widgets/richtext/markup_tokens.h"
#include "widgets/richtext/style_cursor.h"
#include "widgets/richtext/text_layout.h"

using richtext::Clamp16;

namespace {

bool isInvisible(char16_t unit) {
  return unit == u'\n' || unit == 0x2028 || unit == 0x200B || (unit >= 0xF801 && unit <= 0xF808);
}

}  // namespace

void FXVTextLayout::segmentBlock(block& b) {
  b.firstSegment = static_cast<int32_t>(segments.size());
  int32_t position = b.start;
  for (block& child : b.children) {
    if (child.start > position) segmentRange(position, child.start);
    segmentBlock(child);
    position = std::max(position, child.end);
  }
  if (b.end > position) segmentRange(position, b.end);
  b.endSegment = static_cast<int32_t>(segments.size());
}

void FXVTextLayout::segmentRange(int32_t a, int32_t b) {
  icu::BreakIterator* breaks = app->getLineBreakIterator();
  if (breaks == nullptr) return;
  ++paragraphCount;
  const icu::UnicodeString range(text.unicodeString(), a, b - a);
  breaks->setText(range);
  const char16_t* units = text.array();
  const int32_t length = b - a;
  uint16_t carried = 0;
  int32_t c = 0;
  while (c < length) {
    int32_t e = breaks->following(c);
    if (e == icu::BreakIterator::DONE || e > length) e = length;
    segment s;
    s.start = a + c;
    s.flags = carried;
    carried = 0;
    int32_t end = a + e;
    int32_t next = e;
    const char16_t* tab = std::find(units + s.start, units + end, u'\t');
    bool hardEnd = false;
    if (tab != units + end) {
      end = static_cast<int32_t>(tab - units);
      next = end - a + 1;
      carried = SegmentAfterTab;
    } else if (units[end - 1] == u'\n') {
      --end;
      hardEnd = true;
      ++paragraphCount;
    }
    if (std::find(units + s.start, units + end, char16_t(0xF805)) != units + end)
      s.flags |= SegmentObject;
    if (end > s.start && units[end - 1] == u' ') {
      s.flags |= SegmentBlank;
      // Segments come in text order: the record search only ever moves forward.
      while (splitRecord != styleMap.end() && splitRecord->first < end - 1) ++splitRecord;
      if (splitRecord != styleMap.end() && splitRecord->first == end - 1) {
        s.end = end - 1;
        storeSegment(s);
        s = segment();
        s.start = end - 1;
      }
    } else if (end > s.start && units[end - 1] == 0x2028) {
      --end;
    }
    while (end > s.start && isInvisible(units[end - 1])) --end;
    s.end = end;
    if (hardEnd) s.flags |= SegmentHardEnd;
    storeSegment(s);
    c = next;
  }
  // The iterator keeps a reference to its text: leave it on one that outlives this call.
  static const icu::UnicodeString nothing;
  breaks->setText(nothing);
}

void FXVTextLayout::storeSegment(segment s) { segments.push_back(s); }

FXFont* FXVTextLayout::fontOf(const style& s) const {
  if (!s.fontName.empty()) {
    const int32_t id = app->findFont(richtext::ToUtf8(s.fontName).c_str(), false);
    FXFont* font = id >= 0 ? app->getFont(id) : nullptr;
    if (font != nullptr) {
      if (flags & LayoutCreated) font->create();
      // A font that was never created has no metrics to measure with.
      if (font->id() != nullptr) return font;
    }
  }
  return (s.flags & Bold) ? boldFont : normalFont;
}

void FXVTextLayout::measure() {
  StyleCursor styles(styleMap);
  const int32_t xu = xUnit();
  const int32_t pu = padUnit();
  for (segment& s : segments) {
    if (!(s.flags & SegmentObject)) {
      measureText(s, styles);
      continue;
    }
    const auto found = objects.find(s.start);
    int32_t w = 0;
    int32_t h = 0;
    if (found != objects.end()) {
      w = found->second->getWidth();
      h = found->second->getHeight();
    }
    const int64_t width = w > 0 ? w : w == WholeExtent ? -1 : -int64_t{w} * xu;
    const int64_t height = h > 0 ? h : h == WholeExtent ? -1 : -int64_t{h} * pu;
    s.width = s.widthNoBlanks = Clamp16(width);
    s.height = Clamp16(height);
    s.ascent = 0;
  }
}

void FXVTextLayout::measureText(segment& s, StyleCursor& styles) {
  const char16_t* units = text.array();
  const style* runStyle = &styles.seek(s.start);
  int32_t position = s.start;
  int64_t width = 0;
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t lastRun = 0;
  int32_t lastStart = s.start;
  FXFont* font = nullptr;
  while (true) {
    font = fontOf(*runStyle);
    int32_t runEnd = s.end;
    const int32_t next = styles.nextPosition();
    if (next > position && next < s.end && richtext::ChangesRun(*runStyle, styles.nextStyle()))
      runEnd = next;
    lastRun = font->getTextWidth(units + position, runEnd - position);
    lastStart = position;
    width += lastRun;
    height = std::max(height, font->getFontHeight());
    ascent = std::max(ascent, font->getFontAscent());
    if (runEnd == s.end) break;
    styles.step();
    runStyle = &styles.current();
    position = runEnd;
  }
  int32_t trimmed = s.end;
  while (trimmed > lastStart && units[trimmed - 1] == u' ') --trimmed;
  const int64_t noBlanks = width - lastRun + font->getTextWidth(units + lastStart, trimmed - lastStart);
  s.width = Clamp16(width);
  s.widthNoBlanks = Clamp16(noBlanks);
  s.height = Clamp16(height);
  s.ascent = Clamp16(ascent);
}
