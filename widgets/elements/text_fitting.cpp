// Fitting plain text into one or two lines: line ends at line-break opportunities, cuts by
// bisection and "..." where text is left over.
#include <unicode/brkiter.h>

#include <algorithm>
#include <vector>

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

// The widths of every prefix of a text, measured once per unit (a surrogate pair as one): runs
// are then measured by a subtraction, as the font adds its advances up.
class Widths {
 public:
  Widths(const FXFont* font, const char16_t* text, int32_t count) {
    prefix.assign(size_t(count) + 1, 0);
    for (int32_t at = 0; at < count;) {
      const bool pair = at + 1 < count && (text[at] & 0xFC00) == 0xD800 &&
                        (text[at + 1] & 0xFC00) == 0xDC00;
      const int32_t units = pair ? 2 : 1;
      const int32_t advance = font->getTextWidth(text + at, units);
      prefix[size_t(at) + 1] = prefix[size_t(at)] + (pair ? 0 : advance);
      if (pair) prefix[size_t(at) + 2] = prefix[size_t(at)] + advance;
      at += units;
    }
  }
  // The width of text[start, end).
  int32_t of(int32_t start, int32_t end) const { return prefix[size_t(end)] - prefix[size_t(start)]; }

 private:
  std::vector<int32_t> prefix;
};

// The longest prefix of text[start, end) narrower than available, as fxvfittextwidth.
int32_t fitRun(const Widths& widths, int32_t start, int32_t end, int32_t& width, int32_t available,
               int32_t dots) {
  width = widths.of(start, end);
  if (width <= available) return end - start;
  available -= dots;
  int32_t low = 0;
  int32_t high = end - start;
  while (low < high) {
    const int32_t middle = (low + high + 1) / 2;
    if (widths.of(start, start + middle) < available) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  width = widths.of(start, start + low);
  return low;
}

// Where a line of text[start, count) ends: the break iterator is set on the whole text.
int32_t walkBreaks(icu::BreakIterator* breaks, const Widths& widths, const char16_t* text,
                   int32_t start, int32_t count, int32_t width, int32_t blank) {
  int32_t previous = start;
  int32_t running = 0;
  for (int32_t next = breaks->following(start);; next = breaks->next()) {
    if (next == icu::BreakIterator::DONE || next > count) return count;
    const bool first = previous == start;
    if (text[next - 1] == u'\n') {
      if (first) return next;
      const int32_t kept = trimmedEnd(text, previous, next) - previous;
      const bool over = running + widths.of(previous, previous + kept) > width;
      return width > 1 && over ? previous : next;
    }
    running += widths.of(previous, next);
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
int32_t lineEnd(const BreaksOver& over, const Widths& widths, const char16_t* text, int32_t start,
                int32_t count, int32_t width, int32_t blank) {
  if (over.breaks == nullptr || start >= count) return count;
  return walkBreaks(over.breaks, widths, text, start, count, width, blank);
}

int32_t blankWidth(const FXFont* font) { return font->getTextWidth(u" ", 1); }

}  // namespace

int32_t fxvfittextwidth(const char16_t* text, int32_t count, int32_t& width, const FXFont* font,
                        int32_t available, bool ellipsis) {
  const Widths widths(font, text, count);
  return fitRun(widths, 0, count, width, available, ellipsis ? dotsWidth(font) : 0);
}

int32_t fxvfindlinebreak(const FXFont* font, const char16_t* text, int32_t count, int32_t width) {
  const BreaksOver over(font, text, count);
  const Widths widths(font, text, count);
  return lineEnd(over, widths, text, 0, count, width, blankWidth(font));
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
  const Widths widths(font, units, length);
  const int32_t blank = blankWidth(font);
  const int32_t dots = dotsWidth(font);
  while (start < length) {
    const int32_t end =
        maxLines < 2 ? length : lineEnd(over, widths, units, start, length, width, blank);
    const int32_t trimmed = trimmedEnd(units, start, end);
    const int32_t measured = widths.of(start, trimmed);
    ++count;
    const bool ordinary = (!singleLine && count != maxLines) ||
                          (measured <= width && trimmed == length);
    if (ordinary) {
      FXVIconTextLine line{start, trimmed, measured};
      if (measured > width) {
        // A word wider than the line is cut; at least one unit, so the fit always moves on.
        line.end = start + std::max(1, fitRun(widths, start, trimmed, line.width, width, 0));
        line.width = widths.of(start, line.end);
      }
      lines.push_back(line);
      result = std::max(result, line.width);
      start = line.end < trimmed ? line.end : std::max(end, start + 1);
      continue;
    }
    FXVIconTextLine line{start, start, 0};
    line.end += fitRun(widths, start, length, line.width, width, dots);
    lines.push_back(line);
    state |= StateEllipsis;
    result = line.width == 0 ? width : std::max(result, line.width + dots);
    // Nothing fits: the rest would never move on.
    if (singleLine || line.end == start) break;
    start = line.end;
  }
  return result;
}
