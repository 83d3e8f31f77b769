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

// Where a line of text[start, count) ends: the break iterator is set on the whole text.
int32_t walkBreaks(icu::BreakIterator* breaks, const FXFont* font, const char16_t* text,
                   int32_t start, int32_t count, int32_t width) {
  const int32_t blank = font->getTextWidth(u" ", 1);
  int32_t previous = start;
  int32_t running = 0;
  for (int32_t next = breaks->following(start);; next = breaks->next()) {
    if (next == icu::BreakIterator::DONE || next > count) return count;
    const bool first = previous == start;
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

// The application's line-break iterator set on a text for one fit, let go at the end.
class BreaksOver {
 public:
  BreaksOver(const FXFont* font, const char16_t* text, int32_t count)
      : breaks(count > 0 && font->getApp() ? font->getApp()->getLineBreakIterator() : nullptr),
        alias(false, text, count) {
    // The iterator keeps a reference to its text: it reads an alias of ours.
    if (breaks != nullptr) breaks->setText(alias);
  }
  ~BreaksOver() {
    static const icu::UnicodeString nothing;
    if (breaks != nullptr) breaks->setText(nothing);
  }
  BreaksOver(const BreaksOver&) = delete;
  BreaksOver& operator=(const BreaksOver&) = delete;

  icu::BreakIterator* const breaks;

 private:
  const icu::UnicodeString alias;
};

// The end of the line from start, at a line-break opportunity; the whole rest without breaks.
int32_t lineEnd(const BreaksOver& over, const FXFont* font, const char16_t* text, int32_t start,
                int32_t count, int32_t width) {
  if (over.breaks == nullptr || start >= count) return count;
  return walkBreaks(over.breaks, font, text, start, count, width);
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
  const BreaksOver over(font, text, count);
  return lineEnd(over, font, text, 0, count, width);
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
  const BreaksOver over(font, units, maxLines < 2 ? 0 : length);
  while (start < length) {
    const int32_t end = maxLines < 2 ? length : lineEnd(over, font, units, start, length, width);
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
