#pragma once
// The text of one icon-list cell: it measures itself, fits itself into a width over one or two
// lines (breaking where the line-break rules allow and ending with "..." when text is left over)
// and draws itself in the cell's text rectangle. Owned by its cell; GUI thread only.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "toolkit/text/unicode_string.h"
#include "widgets/elements/icon_item_pool.h"
#include "widgets/elements/element.h"
#include "widgets/richtext/text_layout.h"

class FXApp;
class FXFont;
class FXPaintDevice;

class FXVIconItemText {
 public:
  FXV_ICON_POOLED
  virtual ~FXVIconItemText() = default;
  virtual void setText(const FXUnicodeString& text) = 0;
  virtual FXUnicodeString getText() const = 0;
  virtual int32_t getHeight(FXFont* font) = 0;
  virtual int32_t getWidth(FXFont* font) = 0;
  // viewMode is the list's view mode (1 LIST, 2 DETAILS, 3 ICONS, ...).
  virtual void draw(FXPaintDevice* dc, FXFont* font, const FXVRect& rect, bool showAll,
                    bool transparent, bool underline, int32_t viewMode) = 0;
  // Fits the text into the width; the width it takes.
  virtual int32_t fit(FXFont* font, int32_t width, int32_t maxLines, bool singleLine) = 0;
  virtual bool isEmpty() const = 0;
  virtual int32_t getLineCount() const = 0;
  virtual void create() = 0;
  virtual bool isFormatted() const = 0;
};

// One fitted line over the UTF-16 text: [start, end) and its width in pixels.
struct FXVIconTextLine {
  int32_t start = 0;
  int32_t end = 0;
  int32_t width = 0;
  bool operator==(const FXVIconTextLine&) const = default;
};

// The fitted lines of a text: a cell shows at most two, kept in place; more (a text without a
// line limit) spill into the heap. Spares each of a list's many cells an allocation, and keeps
// the cell small: a list of 100,000 rows reads every row's memory on each fill.
class FXVIconTextLines {
 public:
  void clear() {
    count = 0;
    if (more) more->clear();
  }
  void push_back(const FXVIconTextLine& line) {
    if (count < kInPlace) {
      inPlace[count] = line;
    } else {
      if (!more) more = std::make_unique<std::vector<FXVIconTextLine>>();
      more->push_back(line);
    }
    ++count;
  }
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const FXVIconTextLine& operator[](size_t index) const {
    return index < kInPlace ? inPlace[index] : (*more)[index - kInPlace];
  }

 private:
  static constexpr size_t kInPlace = 2;
  FXVIconTextLine inPlace[kInPlace];
  std::unique_ptr<std::vector<FXVIconTextLine>> more;
  uint32_t count = 0;
};

// Plain text.
class FXVIconItemTextSimple : public FXVIconItemText {
 public:
  static constexpr uint32_t StateEllipsis = 0x1;
  static constexpr uint32_t StateFitted = 0x2;

  void setText(const FXUnicodeString& value) override {
    text = value;
    breaks.reset();
  }
  FXUnicodeString getText() const override { return text; }
  int32_t getHeight(FXFont* font) override;
  int32_t getWidth(FXFont* font) override;
  void draw(FXPaintDevice* dc, FXFont* font, const FXVRect& rect, bool showAll, bool transparent,
            bool underline, int32_t viewMode) override;
  // The text's line-break opportunities are found once, by the first fit that needs them, and
  // kept for every later fit at any width: lists refit all their cells on each resize.
  int32_t fit(FXFont* font, int32_t width, int32_t maxLines, bool singleLine) override;
  // The same fit asking the break iterator afresh; the kept breaks must give the same lines.
  int32_t fitWithoutKeptBreaks(FXFont* font, int32_t width, int32_t maxLines, bool singleLine);
  bool isEmpty() const override { return text.length() == 0; }
  int32_t getLineCount() const override { return int32_t(lines.size()); }
  void create() override {}
  bool isFormatted() const override { return false; }
  // Fetches the text's shared record ahead of the release of this handle: a walk releasing many
  // texts would otherwise wait for each record's count. The handle is the record's address.
  void prefetchRecord() const noexcept {
    static_assert(sizeof(FXUnicodeString) == sizeof(const void*));
    const void* record = nullptr;
    std::memcpy(&record, &text, sizeof record);
    __builtin_prefetch(record, 1);
  }

  // A copy, for callers that look the lines over.
  std::vector<FXVIconTextLine> getLines() const {
    std::vector<FXVIconTextLine> copy;
    for (size_t index = 0; index < lines.size(); ++index) copy.push_back(lines[index]);
    return copy;
  }
  uint32_t getState() const { return state; }

 protected:
  FXVIconTextLines lines;
  FXUnicodeString text;
  uint32_t state = 0;

 private:
  int32_t fitLines(FXFont* font, int32_t width, int32_t maxLines, bool singleLine, bool keep);

  // The break opportunities after the text's start, in order, once found; most texts of a
  // list never need them.
  std::unique_ptr<std::vector<int32_t>> breaks;
};

// A progress cell: 20 pixels wider than its text, drawn as a black bar.
class FXVIconItemProgress : public FXVIconItemTextSimple {
 public:
  static constexpr int32_t ExtraWidth = 20;

  int32_t getWidth(FXFont* font) override;
  void draw(FXPaintDevice* dc, FXFont* font, const FXVRect& rect, bool showAll, bool transparent,
            bool underline, int32_t viewMode) override;
  int32_t fit(FXFont* font, int32_t width, int32_t maxLines, bool singleLine) override;
};

// Rich-text markup laid out as one text object.
class FXVIconItemFormatted : public FXVIconItemText {
 public:
  explicit FXVIconItemFormatted(FXApp* application) : layout(application) {}

  void setText(const FXUnicodeString& markup) override { layout.parse(markup); }
  // The markup is not kept: always empty.
  FXUnicodeString getText() const override { return {}; }
  int32_t getHeight(FXFont*) override { return layout.getHeight(); }
  int32_t getWidth(FXFont*) override { return layout.getWidth(); }
  void draw(FXPaintDevice* dc, FXFont* font, const FXVRect& rect, bool showAll, bool transparent,
            bool underline, int32_t viewMode) override;
  int32_t fit(FXFont* font, int32_t width, int32_t maxLines, bool singleLine) override;
  bool isEmpty() const override { return layout.getSegments().empty(); }
  int32_t getLineCount() const override { return int32_t(layout.getLines().size()); }
  void create() override { layout.setCreated(); }
  bool isFormatted() const override { return true; }

  const FXVTextLayout& getLayout() const { return layout; }

 protected:
  FXVTextLayout layout;
};

// The longest prefix of count units narrower than available (less "..." with ellipsis), or all
// of them when they fit whole; width receives the prefix's width.
int32_t fxvfittextwidth(const char16_t* text, int32_t count, int32_t& width, const FXFont* font,
                        int32_t available, bool ellipsis);
// Where the first line of the text ends in the width, at a line-break opportunity.
int32_t fxvfindlinebreak(const FXFont* font, const char16_t* text, int32_t count, int32_t width);
