// Fitting plain text into one or two lines: line ends at line-break opportunities, cuts by
// bisection and "..." where text is left over.
#include <unicode/brkiter.h>

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "widgets/elements/icon_item_text.h"

namespace {

constexpr char16_t kFitDots[] = u"...";

int32_t dotsWidth(const FXFont* font) { return font->getTextWidth(kFitDots, 3); }

bool isTrimmed(char16_t unit) { return unit == u'\n' || unit == u' '; }

// The end of [start, end) without trailing line feeds and blanks.
int32_t trimmedEnd(const char16_t* text, int32_t start, int32_t end) {
  while (end > start && isTrimmed(text[end - 1])) --end;
  return end;
}

// Where a line ends, given the break positions after 0 of the iterator set on the text.
int32_t walkBreaks(icu::BreakIterator* breaks, const FXFont* font, const char16_t* text,
                   int32_t count, int32_t width) {
  const int32_t blank = font->getTextWidth(u" ", 1);
  int32_t previous = 0;
  int32_t running = 0;
  for (int32_t next = breaks->following(0);; next = breaks->next()) {
    if (next == icu::BreakIterator::DONE || next > count) return count;
    const bool first = previous == 0;
    if (text[next - 1] == u'\n') {
      if (first) return next;
      const int32_t kept = trimmedEnd(text, previous, next) - previous;
      const bool over = running + font->getTextWidth(text + previous, kept) > width;
      return width > 1 && over ? previous : next;
    }
    running += font->getTextWidth(text + previous, next - previous);
    const int32_t trailing = text[next - 1] == u' ' ? blank : 0;
    if (width > 1 && !first && running - trailing > width) return previous;
    previous = next;
  }
}

}  // namespace

int32_t fxvfittextwidth(const char16_t* text, int32_t count, int32_t& width, const FXFont* font,
                        int32_t available, bool ellipsis) {
  width = font->getTextWidth(text, count);
  if (width <= available) return count;
  if (ellipsis) available -= dotsWidth(font);
  int32_t low = 0;
  int32_t high = count;
  while (low < high) {
    const int32_t middle = (low + high + 1) / 2;
    if (font->getTextWidth(text, middle) < available) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  width = font->getTextWidth(text, low);
  return low;
}

int32_t fxvfindlinebreak(const FXFont* font, const char16_t* text, int32_t count, int32_t width) {
  icu::BreakIterator* breaks = font->getApp() ? font->getApp()->getLineBreakIterator() : nullptr;
  if (breaks == nullptr || count <= 0) return count;
  // The iterator keeps a reference to its text: it reads an alias of ours, dropped at the end.
  const icu::UnicodeString alias(false, text, count);
  breaks->setText(alias);
  const int32_t end = walkBreaks(breaks, font, text, count, width);
  static const icu::UnicodeString nothing;
  breaks->setText(nothing);
  return end;
}

int32_t FXVIconItemTextSimple::fit(FXFont* font, int32_t width, int32_t maxLines,
                                   bool singleLine) {
  lines.clear();
  state = (state & ~(StateEllipsis | StateFitted)) | StateFitted;
  const char16_t* units = text.array();
  const int32_t length = text.length();
  int32_t start = 0;
  int32_t result = 0;
  int32_t count = 0;
  while (start < length) {
    const int32_t end =
        maxLines < 2 ? length : start + fxvfindlinebreak(font, units + start, length - start, width);
    const int32_t trimmed = trimmedEnd(units, start, end);
    const int32_t measured = font->getTextWidth(units + start, trimmed - start);
    ++count;
    const bool ordinary = (!singleLine && count != maxLines) ||
                          (measured <= width && trimmed == length);
    if (ordinary) {
      FXVIconTextLine line{start, trimmed, measured};
      if (measured > width) {
        // A word wider than the line is cut; at least one unit, so the fit always moves on.
        line.end = start + std::max(1, fxvfittextwidth(units + start, trimmed - start, line.width,
                                                       font, width, false));
        line.width = font->getTextWidth(units + start, line.end - start);
      }
      lines.push_back(line);
      result = std::max(result, line.width);
      start = line.end < trimmed ? line.end : std::max(end, start + 1);
      continue;
    }
    FXVIconTextLine line{start, start, 0};
    line.end += fxvfittextwidth(units + start, length - start, line.width, font, width, true);
    lines.push_back(line);
    state |= StateEllipsis;
    result = line.width == 0 ? width : std::max(result, line.width + dotsWidth(font));
    // Nothing fits: the rest would never move on.
    if (singleLine || line.end == start) break;
    start = line.end;
  }
  return result;
}
