#pragma once
// Wraps a text into lines of a given width for the label's multi-line text: words end at the
// line-break opportunities of the application's line-break iterator and are measured once with
// one font; laying out again only adds the stored widths. The caller draws the lines' ranges at
// their offsets. The font and the application are not owned. GUI thread only.

#include <cstdint>
#include <vector>

class FXApp;
class FXFont;
class FXUnicodeString;

class FXWordLayout {
 public:
  // Word flags.
  static constexpr uint8_t EndsLine = 0x1;
  static constexpr uint8_t EndsWithBlank = 0x8;

  struct Word {
    // UTF-16 positions; the end excludes the line feed that closes the word.
    int32_t start;
    int32_t end;
    // Pixels, trailing blanks included.
    int32_t width;
    // The trailing blanks' part of the width.
    int32_t trailingWidth;
    uint8_t flags;
  };

  struct Line {
    int32_t start;
    int32_t end;
    // Pixels, without the trailing blanks of the line's last word.
    int32_t width;
    // Set by alignLines.
    int32_t x;
  };

  // Without an application there is no line-break iterator: words then end after blanks and at
  // line feeds.
  FXWordLayout(FXApp* application, FXFont* font);
  virtual ~FXWordLayout();

  // The widest run of words between two line feeds.
  virtual int32_t getParagraphWidth() const;
  // One font height per line the text's line feeds make.
  virtual int32_t getParagraphsHeight() const;
  // The height of the text wrapped to `width`; the current lines stay.
  virtual int32_t getHeightForWidth(int32_t width);

  // Splits the text into words and measures them; the lines keep their old ranges until the next
  // layout.
  void setText(const FXUnicodeString& text);
  // Packs the words into lines no wider than `width`; a word wider than that stands alone.
  void layout(int32_t width);
  // Mode 1 centres each line in `width`, 2 puts it on the right, any other on the left.
  void alignLines(int32_t width, int32_t mode);
  // 0 without lines.
  int32_t getMaxLineWidth() const;
  // Number of lines times the font's height.
  int32_t getHeight() const;

  const std::vector<Word>& getWords() const { return words; }
  const std::vector<Line>& getLines() const { return lines; }
  int32_t getHardLineCount() const { return hardLineCount; }

 private:
  // Cuts [0, length) into words: at the iterator's boundaries, or after blanks and line feeds.
  void splitWords(const char16_t* units, int32_t length);
  void appendWord(const char16_t* units, int32_t start, int32_t end);
  void measureWords(const char16_t* units);
  // Ends the line after `last`, without its trailing blanks, and appends it.
  void closeLine(Line& line, const Word& last);

  FXApp* application;
  FXFont* font;
  std::vector<Word> words;
  std::vector<Line> lines;
  int32_t hardLineCount = 0;
  int32_t widestParagraph = 0;
  // The text's length, for the empty line after a final line feed.
  int32_t textLength = 0;
};
