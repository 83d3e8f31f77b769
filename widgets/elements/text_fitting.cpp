// Fitting plain text into one or two lines: line ends at line-break opportunities, cuts by
// bisection and "..." where text is left over.
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "widgets/elements/icon_item_text.h"

namespace {

constexpr char16_t kFitDots[] = u"...";

// The font adds its advances up: a created font's table answers without a call into the layer.
int32_t dotsWidth(const FXFont* font) {
  const int32_t* latin = font->getLatinWidths();
  return latin != nullptr ? 3 * latin[u'.'] : font->getTextWidth(kFitDots, 3);
}

bool isTrimmed(char16_t unit) { return unit == u'\n' || unit == u' '; }

// The end of [start, end) without trailing line feeds and blanks.
int32_t trimmedEnd(const char16_t* text, int32_t start, int32_t end) {
  while (end > start && isTrimmed(text[end - 1])) --end;
  return end;
}

// The widths of every prefix of a text, from the font's unit widths (a surrogate pair measured as
// one): runs are then measured by a subtraction, as the font adds its advances up. The buffer is
// handed from one fit to the next instead of being allocated for each.
class Widths {
 public:
  Widths(const FXFont* font, const char16_t* text, int32_t count) : prefix(std::move(spare())) {
    if (prefix.size() < size_t(count) + 1) prefix.resize(size_t(count) + 1);
    static constexpr int32_t kNoWidths[256] = {};
    const int32_t* table = font->getLatinWidths();
    const int32_t* latin = table != nullptr ? table : kNoWidths;
    // Locals, not members, in the loop: the stores into the buffer would make the compiler reload
    // them for every unit.
    int32_t* out = prefix.data();
    int32_t running = 0;
    int32_t smallest = 0;
    int32_t feed = -1;
    out[0] = 0;
    for (int32_t at = 0; at < count; ++at) {
      const char16_t unit = text[at];
      int32_t advance = 0;
      if (unit < 256) {
        if (unit == u'\n') feed = at;
        advance = latin[unit];
      } else if ((unit & 0xFC00) == 0xD800 && at + 1 < count && (text[at + 1] & 0xFC00) == 0xDC00) {
        advance = font->getTextWidth(text + at, 2);
        out[++at] = running;
      } else if (table != nullptr) {
        advance = font->getTextWidth(text + at, 1);
      }
      smallest = std::min(smallest, advance);
      running += advance;
      out[at + 1] = running;
    }
    growing = smallest >= 0;
    lastFeed = feed;
  }
  ~Widths() { spare() = std::move(prefix); }
  Widths(const Widths&) = delete;
  Widths& operator=(const Widths&) = delete;

  // The width of text[start, end).
  int32_t of(int32_t start, int32_t end) const {
    return prefix[size_t(end)] - prefix[size_t(start)];
  }
  // No unit is narrower than nothing, so a run is never wider than a run holding it.
  bool isGrowing() const { return growing; }
  // The index of the text's last line feed, -1 when it has none.
  int32_t lastLineFeed() const { return lastFeed; }

 private:
  static std::vector<int32_t>& spare() {
    thread_local std::vector<int32_t> kept;
    return kept;
  }

  std::vector<int32_t> prefix;
  bool growing = true;
  int32_t lastFeed = -1;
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

// Where a line of text[start, count) ends, over a source of break opportunities: following(at)
// gives the first after at, next() the one after that, DONE past the last.
template <typename Breaks>
int32_t walkBreaks(Breaks& breaks, const Widths& widths, const char16_t* text, int32_t start,
                   int32_t count, int32_t width, int32_t blank) {
  int32_t previous = start;
  int32_t running = 0;
  for (int32_t next = breaks.following(start);; next = breaks.next()) {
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

// Break opportunities found earlier and kept in order.
class KeptBreaks {
 public:
  explicit KeptBreaks(const std::vector<int32_t>& list) : list(list) {}
  int32_t following(int32_t at) {
    index = size_t(std::upper_bound(list.begin(), list.end(), at) - list.begin());
    return current();
  }
  int32_t next() {
    ++index;
    return current();
  }

 private:
  int32_t current() const {
    return index < list.size() ? list[index] : int32_t(icu::BreakIterator::DONE);
  }

  const std::vector<int32_t>& list;
  size_t index = 0;
};

// The application's line-break iterator, set on a text the first time a fit needs it and let go
// at the end: a text that fits, or a last line, needs no breaks.
class BreaksOver {
 public:
  BreaksOver(const FXFont* font, const char16_t* text, int32_t count)
      : iterator(count > 0 && font->getApp() ? font->getApp()->getLineBreakIterator() : nullptr),
        text(text),
        count(count) {}
  ~BreaksOver() {
    static const icu::UnicodeString nothing;
    if (set) iterator->setText(nothing);
  }
  BreaksOver(const BreaksOver&) = delete;
  BreaksOver& operator=(const BreaksOver&) = delete;

  bool available() const { return iterator != nullptr; }
  icu::BreakIterator* breaks() const {
    if (!set) {
      // The iterator reads our units through a shallow text, without copying them.
      UText shallow = UTEXT_INITIALIZER;
      UErrorCode status = U_ZERO_ERROR;
      utext_openUChars(&shallow, text, count, &status);
      iterator->setText(&shallow, status);
      utext_close(&shallow);
      set = true;
    }
    return iterator;
  }

 private:
  icu::BreakIterator* const iterator;
  const char16_t* const text;
  const int32_t count;
  mutable bool set = false;
};

// The end of the line from start, at a line-break opportunity; the whole rest without breaks.
int32_t lineEnd(const BreaksOver& over, const Widths& widths, const char16_t* text, int32_t start,
                int32_t count, int32_t width, int32_t blank) {
  if (!over.available() || start >= count) return count;
  return walkBreaks(*over.breaks(), widths, text, start, count, width, blank);
}

// Every break opportunity of the text after its start, in order.
void findBreaks(const BreaksOver& over, std::vector<int32_t>& list) {
  list.clear();
  icu::BreakIterator* breaks = over.breaks();
  breaks->first();
  for (int32_t at = breaks->next(); at != icu::BreakIterator::DONE; at = breaks->next())
    list.push_back(at);
}

// As lineEnd, over the breaks kept in list (found the first time one is asked for).
int32_t keptLineEnd(const BreaksOver& over, std::unique_ptr<std::vector<int32_t>>& list,
                    const Widths& widths, const char16_t* text, int32_t start, int32_t count,
                    int32_t width, int32_t blank) {
  if (!over.available() || start >= count) return count;
  if (!list) {
    list = std::make_unique<std::vector<int32_t>>();
    findBreaks(over, *list);
  }
  KeptBreaks kept(*list);
  return walkBreaks(kept, widths, text, start, count, width, blank);
}

int32_t blankWidth(const FXFont* font) {
  const int32_t* latin = font->getLatinWidths();
  return latin != nullptr ? latin[u' '] : font->getTextWidth(u" ", 1);
}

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
  return fitLines(font, width, maxLines, singleLine, true);
}

int32_t FXVIconItemTextSimple::fitWithoutKeptBreaks(FXFont* font, int32_t width, int32_t maxLines,
                                                    bool singleLine) {
  return fitLines(font, width, maxLines, singleLine, false);
}

int32_t FXVIconItemTextSimple::fitLines(FXFont* font, int32_t width, int32_t maxLines,
                                        bool singleLine, bool keep) {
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
  const int32_t lastFeed = widths.lastLineFeed();
  const bool additive = widths.isGrowing() && blank >= 0;
  while (start < length) {
    ++count;
    const bool lastLine = singleLine || count == maxLines;
    // Without a line feed, a rest that fits whole is one line; breaks are walked only to cut.
    const bool restFits = additive && start > lastFeed && widths.of(start, length) <= width;
    int32_t end = length;
    if (maxLines >= 2 && !restFits) {
      // A last line that cannot hold the rest whole ends in "..." wherever the rest breaks.
      if (lastLine && additive) end = start;
      else if (keep)
        end = keptLineEnd(over, breaks, widths, units, start, length, width, blank);
      else
        end = lineEnd(over, widths, units, start, length, width, blank);
    }
    const int32_t trimmed = trimmedEnd(units, start, end);
    const int32_t measured = widths.of(start, trimmed);
    const bool ordinary = !lastLine || (measured <= width && trimmed == length);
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
