#include "toolkit/draw/word_layout.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/app/line_break_cache.h"
#include "toolkit/draw/font.h"
#include "toolkit/text/unicode_string.h"

namespace {

constexpr char16_t kLineFeed = u'\n';

bool isWrapBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }

// Blanks stay with the word before them; a line feed ends its word, blanks before it included.
bool breaksAfter(const char16_t* units, int32_t index, int32_t length) {
  if (units[index] == kLineFeed) return true;
  if (!isWrapBlank(units[index])) return false;
  return index + 1 == length || (!isWrapBlank(units[index + 1]) && units[index + 1] != kLineFeed);
}

}  // namespace

FXWordLayout::FXWordLayout(FXApp* application, FXFont* font)
    : application(application), font(font) {}

FXWordLayout::~FXWordLayout() = default;

int32_t FXWordLayout::getParagraphWidth() const { return widestParagraph; }

int32_t FXWordLayout::getParagraphsHeight() const {
  return hardLineCount * font->getFontHeight();
}

int32_t FXWordLayout::getHeightForWidth(int32_t width) {
  std::vector<Line> kept;
  kept.swap(lines);
  layout(width);
  const int32_t height = getHeight();
  lines.swap(kept);
  return height;
}

void FXWordLayout::setText(const FXUnicodeString& text) {
  words.clear();
  hardLineCount = 1;
  textLength = text.length();
  splitWords(text.array(), textLength);
  measureWords(text.array());
}

void FXWordLayout::splitWords(const char16_t* units, int32_t length) {
  icu::BreakIterator* breaks = application ? application->getLineBreakIterator() : nullptr;
  if (breaks == nullptr) {
    int32_t start = 0;
    for (int32_t index = 0; index < length; ++index) {
      if (!breaksAfter(units, index, length)) continue;
      appendWord(units, start, index + 1);
      start = index + 1;
    }
    if (start < length) appendWord(units, start, length);
    return;
  }
  FXLineBreakCache& cache = application->getLineBreakCache();
  const std::vector<int32_t>* known = cache.find(units, length);
  if (known == nullptr) {
    std::vector<int32_t> boundaries;
    // The iterator keeps a reference to its text: it reads an alias of ours, dropped at the end.
    const icu::UnicodeString alias(false, units, length);
    breaks->setText(alias);
    for (int32_t boundary = breaks->following(0); boundary != icu::BreakIterator::DONE;
         boundary = breaks->next())
      boundaries.push_back(boundary);
    static const icu::UnicodeString nothing;
    breaks->setText(nothing);
    cache.store(units, length, std::move(boundaries));
    known = cache.find(units, length);
  }
  int32_t start = 0;
  for (const int32_t boundary : *known) {
    appendWord(units, start, boundary);
    start = boundary;
  }
}

void FXWordLayout::appendWord(const char16_t* units, int32_t start, int32_t end) {
  Word word{start, end, 0, 0, 0};
  if (end > start && isWrapBlank(units[end - 1])) word.flags |= EndsWithBlank;
  if (end > start && units[end - 1] == kLineFeed) {
    --word.end;
    ++hardLineCount;
    word.flags |= EndsLine;
  }
  words.push_back(word);
}

void FXWordLayout::measureWords(const char16_t* units) {
  widestParagraph = 0;
  int32_t paragraph = 0;
  for (size_t index = 0; index < words.size(); ++index) {
    Word& word = words[index];
    word.width = font->getTextWidth(units + word.start, word.end - word.start);
    int32_t inkEnd = word.end;
    while (inkEnd > word.start && isWrapBlank(units[inkEnd - 1])) --inkEnd;
    if (inkEnd < word.end)
      word.trailingWidth = word.width - font->getTextWidth(units + word.start, inkEnd - word.start);
    paragraph += word.width;
    if ((word.flags & EndsLine) != 0 || index + 1 == words.size()) {
      widestParagraph = std::max(widestParagraph, paragraph);
      paragraph = 0;
    }
  }
}

void FXWordLayout::layout(int32_t width) {
  lines.clear();
  if (words.empty()) return;
  Line line{words[0].start, 0, 0, 0};
  // Words on the current line; 0 once a line has been closed and the next not yet started.
  size_t taken = 0;
  bool open = true;
  for (size_t index = 0; index < words.size();) {
    const Word& word = words[index];
    if (!open) {
      line = Line{word.start, 0, 0, 0};
      taken = 0;
      open = true;
    }
    if (taken > 0 && line.width + word.width > width) {
      // The line ends before this word, which then starts the next one.
      closeLine(line, words[index - 1]);
      open = false;
      continue;
    }
    line.width += word.width;
    ++taken;
    ++index;
    if ((word.flags & EndsLine) != 0) {
      closeLine(line, word);
      open = false;
    }
  }
  if (open) {
    closeLine(line, words.back());
  } else {
    // The text ends with a line feed, which opens one empty line: a line for each hard line.
    lines.push_back(Line{textLength, textLength, 0, 0});
  }
}

void FXWordLayout::closeLine(Line& line, const Word& last) {
  line.end = last.end;
  line.width -= last.trailingWidth;
  lines.push_back(line);
}

void FXWordLayout::alignLines(int32_t width, int32_t mode) {
  for (Line& line : lines) {
    switch (mode) {
      case 1:
        line.x = (width - line.width) / 2;
        break;
      case 2:
        line.x = width - line.width;
        break;
      default:
        line.x = 0;
        break;
    }
  }
}

int32_t FXWordLayout::getMaxLineWidth() const {
  int32_t widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  return widest;
}

int32_t FXWordLayout::getHeight() const {
  return int32_t(lines.size()) * font->getFontHeight();
}
