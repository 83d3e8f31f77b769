// Cutting the plain text into segments and measuring them once per parse.
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether the units hold a tab or an object mark: most paragraphs hold neither, and one pass
// eight units at a time spares a search per segment.
bool holdsTabOrObject(const char16_t* units, int32_t count) {
  int32_t i = 0;
  bool found = false;
#if defined(__SSE2__)
  const __m128i tab = _mm_set1_epi16(u'\t');
  const __m128i object = _mm_set1_epi16(static_cast<short>(0xF805));
  __m128i hits = _mm_setzero_si128();
  for (; i + 8 <= count; i += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
    hits = _mm_or_si128(hits, _mm_or_si128(_mm_cmpeq_epi16(eight, tab),
                                           _mm_cmpeq_epi16(eight, object)));
  }
  found = _mm_movemask_epi8(hits) != 0;
#endif
  for (; i < count; ++i) found |= (units[i] == u'\t') | (units[i] == 0xF805);
  return found;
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
  const char16_t* units = text.array();
  // The iterator reads the range in place through a shallow text: no copy of the units.
  UText range = UTEXT_INITIALIZER;
  UErrorCode status = U_ZERO_ERROR;
  utext_openUChars(&range, units + a, b - a, &status);
  breaks->setText(&range, status);
  utext_close(&range);
  const int32_t length = b - a;
  const bool special = holdsTabOrObject(units + a, length);
  uint16_t carried = 0;
  int32_t c = 0;
  int32_t boundary = 0;
  while (c < length) {
    // From the boundary just found the next one is the iterator's own step; after a tab, search.
    int32_t e = c == boundary ? breaks->next() : breaks->following(c);
    boundary = e;
    if (e == icu::BreakIterator::DONE || e > length) e = length;
    segment s;
    s.start = a + c;
    s.flags = carried;
    carried = 0;
    int32_t end = a + e;
    int32_t next = e;
    // One pass finds the first tab and any object mark before it.
    int32_t tab = special ? s.start : end;
    bool object = false;
    for (; tab < end && units[tab] != u'\t'; ++tab) object = object || units[tab] == 0xF805;
    bool hardEnd = false;
    if (tab != end) {
      end = tab;
      next = end - a + 1;
      carried = SegmentAfterTab;
    } else if (units[end - 1] == u'\n') {
      --end;
      hardEnd = true;
      ++paragraphCount;
    }
    if (object) s.flags |= SegmentObject;
    if (end > s.start && units[end - 1] == u' ') {
      s.flags |= SegmentBlank;
      // Segments come in text order: the record search only ever moves forward.
      while (splitRecord < styleIndex.size() && styleIndex[splitRecord].first < end - 1)
        ++splitRecord;
      if (splitRecord < styleIndex.size() && styleIndex[splitRecord].first == end - 1) {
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
}

void FXVTextLayout::releaseBreaks() {
  // The iterator keeps a reference to its text: leave it on one that outlives the layout's.
  static const icu::UnicodeString nothing;
  if (icu::BreakIterator* breaks = app->getLineBreakIterator()) breaks->setText(nothing);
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
  StyleCursor styles(styleIndex);
  const int32_t xu = xUnit();
  const int32_t pu = padUnit();
  MeasuringFont last;
  for (segment& s : segments) {
    if (!(s.flags & SegmentObject)) {
      measureText(s, styles, last);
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

int64_t FXVTextLayout::MeasuringFont::widthOf(const char16_t* units, int32_t count) const {
  if (latinWidths == nullptr) return 0;
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i)
    sum += units[i] < 256 ? latinWidths[units[i]] : font->getTextWidth(units + i, 1);
  return sum;
}

void FXVTextLayout::measureText(segment& s, StyleCursor& styles, MeasuringFont& last) {
  const char16_t* units = text.array();
  const style* runStyle = &styles.seek(s.start);
  const int32_t next = styles.nextPosition();
  // Most segments are one run in the font of the segment before: measured in one pass, the
  // width up to the last non-blank taken on the way.
  if (runStyle == last.fontStyle && last.latinWidths != nullptr &&
      (next <= s.start || next >= s.end)) {
    int64_t width = 0;
    int64_t noBlanks = 0;
    for (int32_t i = s.start; i < s.end; ++i) {
      const char16_t unit = units[i];
      width += unit < 256 ? last.latinWidths[unit] : last.font->getTextWidth(units + i, 1);
      if (unit != u' ') noBlanks = width;
    }
    s.width = Clamp16(width);
    s.widthNoBlanks = Clamp16(noBlanks);
    s.height = Clamp16(std::max(0, last.height));
    s.ascent = Clamp16(std::max(0, last.ascent));
    return;
  }
  measureRuns(s, styles, runStyle, last);
}

void FXVTextLayout::measureRuns(segment& s, StyleCursor& styles, const style* runStyle,
                                MeasuringFont& last) {
  const char16_t* units = text.array();
  int32_t position = s.start;
  int64_t width = 0;
  int32_t height = 0;
  int32_t ascent = 0;
  int64_t lastRun = 0;
  int32_t lastStart = s.start;
  while (true) {
    if (runStyle != last.fontStyle) {
      FXFont* font = fontOf(*runStyle);
      if (font != last.font)
        last = {runStyle, font, font->getLatinWidths(), font->getFontHeight(),
                font->getFontAscent()};
      last.fontStyle = runStyle;
    }
    int32_t runEnd = s.end;
    const int32_t next = styles.nextPosition();
    if (next > position && next < s.end && richtext::ChangesRun(*runStyle, styles.nextStyle()))
      runEnd = next;
    lastRun = last.widthOf(units + position, runEnd - position);
    lastStart = position;
    width += lastRun;
    height = std::max(height, last.height);
    ascent = std::max(ascent, last.ascent);
    if (runEnd == s.end) break;
    styles.step();
    runStyle = &styles.current();
    position = runEnd;
  }
  int32_t trimmed = s.end;
  while (trimmed > lastStart && units[trimmed - 1] == u' ') --trimmed;
  // The font adds advances up: the trailing blanks' widths come off without measuring again.
  const int64_t noBlanks = width - last.widthOf(units + trimmed, s.end - trimmed);
  s.width = Clamp16(width);
  s.widthNoBlanks = Clamp16(noBlanks);
  s.height = Clamp16(height);
  s.ascent = Clamp16(ascent);
}
