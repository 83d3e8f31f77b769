#pragma once
// The rich-text object behind every text view: parses markup into plain text, a style map,
// inline objects, a block tree (tables, rows, columns, gaps) and anchors; cuts the text into
// segments with the application's line-break iterator, measures them once per parse and places
// them in lines for a width; draws the lines and answers what lies under a point. It has no window:
// it is given a width and reports the height and the widest line. GUI thread.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "toolkit/draw/rectangle.h"
#include "toolkit/text/unicode_string.h"

class FXApp;
class FXFont;
class FXPNGIcon;
class FXPaintDevice;
class FXVTextFormat;
struct ParseOutput;
struct DrawRegion;
namespace richtext {
struct TagTokens;
}

class FXVTextLayout {
 public:
  // Style flags.
  static constexpr uint32_t AlignMask = 0x3;
  static constexpr uint32_t AlignRight = 0x1;
  static constexpr uint32_t AlignCenter = 0x2;
  static constexpr uint32_t AlignSpread = 0x3;
  static constexpr uint32_t CenterY = 0x4;
  static constexpr uint32_t Bold = 0x20;
  static constexpr uint32_t Underline = 0x80;
  static constexpr uint32_t Link = 0x100;
  static constexpr uint32_t Indent = 0x200;
  static constexpr uint32_t NoWrap = 0x400;
  static constexpr uint32_t FlatLink = 0x800;
  // The colour word that means "use the layout's default".
  static constexpr uint32_t NoColor = 0xFFFFFFFF;

  // Block kinds and block flags.
  static constexpr uint32_t KindVerticalPad = 0x1;
  static constexpr uint32_t KindTable = 0x2;
  static constexpr uint32_t KindRow = 0x4;
  static constexpr uint32_t KindColumn = 0x8;
  static constexpr uint32_t KindHot = 0x10;
  static constexpr uint32_t BlockCenterY = 0x4;

  // Segment flags.
  static constexpr uint16_t SegmentHardEnd = 0x1;
  static constexpr uint16_t SegmentBlank = 0x2;
  static constexpr uint16_t SegmentAfterTab = 0x10;
  static constexpr uint16_t SegmentObject = 0x800;

  // Layout flags.
  static constexpr uint32_t LayoutCreated = 0x1;
  static constexpr uint32_t LayoutMeasure = 0x2;

  // Blocks nest at most this deep; deeper ones are not opened.
  static constexpr int32_t kMaxBlockDepth = 64;

  // An object size of this value stands for the whole width (or height).
  static constexpr int32_t WholeExtent = INT32_MIN;

  struct style {
    uint32_t flags = 0;
    uint32_t textColor = NoColor;
    uint32_t backColor = NoColor;
    int32_t indent = 4;
    int32_t tabStep = 8;
    FXUnicodeString linkTarget;
    FXUnicodeString fontName;
  };

  struct block {
    int32_t start = 0;
    int32_t end = 0;
    int32_t firstLine = 0;
    int32_t endLine = 0;
    int32_t firstSegment = -1;
    int32_t endSegment = -1;
    int32_t columnWidth = 0;
    int32_t columnPad = 1;
    uint32_t kind = 0;
    uint32_t blockFlags = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    style savedStyle;
    std::list<block> children;
    block* parent = nullptr;
  };

  // A rectangle in layout coordinates, which run past the toolkit rectangle's 16 bits.
  struct area {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
  };

  struct anchor {
    int32_t start = 0;
    int32_t end = -1;
    FXUnicodeString name;
  };

  struct segment {
    int32_t start = 0;
    int32_t end = 0;
    int16_t x = 0;
    int16_t width = 0;
    int16_t widthNoBlanks = 0;
    int16_t height = 0;
    int16_t ascent = 0;
    uint16_t flags = 0;
  };

  struct line {
    int32_t firstSegment = 0;
    int32_t lastSegment = 0;
    // 32 bits: a long text runs far past 32,767 pixels.
    int32_t bottom = 0;
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t spare = 0;
  };

  // A drawable object of the object map; the layout owns it.
  class primitive {
   public:
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual bool isBlock() { return false; }
    virtual void draw(FXPaintDevice* dc, const FXRectangle& area) = 0;
    virtual ~primitive() = default;
  };
  class Icon;
  class Line;
  class VerticalPad;

  // What the parser hands a format's open or close operation.
  struct context {
    FXVTextLayout* layout = nullptr;
    style* currentStyle = nullptr;
    primitive** object = nullptr;
    FXUnicodeString* spare = nullptr;
    FXUnicodeString* tokens = nullptr;
    int32_t lastToken = 0;
    block** currentBlock = nullptr;
    int32_t position = 0;
    std::vector<anchor>::size_type* currentAnchor = nullptr;
    FXUnicodeString* text = nullptr;
  };

  // The first fault a parse met; the text shown is what could be read all the same.
  enum class ParseFault { None, UnclosedTag, UnknownTag, TokenOverflow, NestingTooDeep };
  struct parseFault {
    ParseFault kind = ParseFault::None;
    // Markup index of the "<" of the faulty tag (-1 for nesting).
    int32_t position = -1;
    // The tag name, for an unknown tag.
    FXUnicodeString name;
  };

  struct iconEntry {
    int32_t owned = 1;
    FXPNGIcon* icon = nullptr;
  };

  // Option bit 0: text spread over the width from the start.
  FXVTextLayout(FXApp* application, uint32_t options = 0);
  virtual ~FXVTextLayout();
  FXVTextLayout(const FXVTextLayout&) = delete;
  FXVTextLayout& operator=(const FXVTextLayout&) = delete;

  virtual void setCreated() { flags |= LayoutCreated; }
  virtual void clearCreated() { flags &= ~LayoutCreated; }
  // Draws the lines that meet the clip; windowless draws glyphs, underlines and objects only.
  virtual void draw(FXPaintDevice* dc, const FXRectangle& clip, bool windowless);
  // The same with a clip anywhere in a long text.
  void drawArea(FXPaintDevice* dc, const area& clip, bool windowless);
  // Asks for a repaint of a part of the text; the view's layout forwards it.
  virtual void updateRect(const FXRectangle& area);
  // The same anywhere in a long text; by default the toolkit rectangle, clamped.
  virtual void updateArea(const area& changed);

  // Replaces everything with the markup's content; always 1.
  int32_t parse(const FXUnicodeString& markup);
  // Places every line in the width; the bottom of the last line.
  int32_t layout(int32_t width);
  int32_t getHeight() const;
  int32_t getWidth() const { return maxRight; }

  // Hit testing and positions, in layout coordinates.
  int32_t segmentAt(int32_t x, int32_t y) const;
  const style* styleAt(int32_t x, int32_t y) const;
  bool linkAt(int32_t x, int32_t y);
  void positionOf(int32_t position, uint32_t which, int32_t& x, int32_t& y) const;
  const anchor* findAnchor(const FXUnicodeString& name) const;

  // Blocks and anchors, for the formats.
  block* openBlock(block* parent, int32_t position, uint32_t kind);
  block* closeBlock(block* current, int32_t position);
  std::vector<anchor>::size_type openAnchor(std::vector<anchor>::size_type current,
                                            int32_t position);
  std::vector<anchor>::size_type closeAnchor(std::vector<anchor>::size_type current,
                                             int32_t position);
  void nameAnchor(std::vector<anchor>::size_type index, const FXUnicodeString& name);
  // The icon of a file, from the cache or loaded once; none when it cannot be read.
  FXPNGIcon* loadIcon(const FXUnicodeString& name, bool threeState);

  void setTextColor(uint32_t colour) { textColor = colour; }
  void setLinkColor(uint32_t colour) { linkColor = colour; }
  void setBackColor(uint32_t colour) { backColor = colour; }
  uint32_t getTextColor() const { return textColor; }
  uint32_t getLinkColor() const { return linkColor; }
  uint32_t getBackColor() const { return backColor; }
  void setHotKey(int32_t code) { hotKey = code; }
  int32_t getHotKey() const { return hotKey; }
  FXApp* getApp() const { return app; }
  FXFont* getNormalFont() const { return normalFont; }

  const FXUnicodeString& getText() const { return text; }
  const std::map<int32_t, style>& getStyleMap() const { return styleMap; }
  const std::map<int32_t, primitive*>& getObjects() const { return objects; }
  const std::vector<segment>& getSegments() const { return segments; }
  const std::vector<line>& getLines() const { return lines; }
  const std::vector<anchor>& getAnchors() const { return anchors; }
  std::vector<anchor>::size_type getCurrentAnchor() const { return currentAnchor; }
  const block& getRoot() const { return root; }
  const block* getHotBlock() const { return hotBlock; }
  const style& getStyle() const { return currentStyle; }
  int32_t getParagraphCount() const { return paragraphCount; }
  const parseFault& getParseFault() const { return fault; }

  // The x unit (width of "x") and the pad unit (a third of the normal font's height).
  int32_t xUnit() const;
  int32_t padUnit() const;

 private:
  class StyleCursor;
  struct Placer;

  void reset();
  void finish();
  static int32_t depthOf(const block* b);
  // The current style into the style map at the position, replacing a record there.
  void storeStyle(int32_t position);
  void indexStyles();
  void noteFault(ParseFault kind, int32_t position, const FXUnicodeString& name = {});
  void applyTag(const char16_t* units, int32_t length, int32_t at, ParseOutput& out);
  void applyCode(int32_t code, primitive* object, ParseOutput& out);

  void segmentBlock(block& b);
  void segmentRange(int32_t a, int32_t b);
  void releaseBreaks();
  void storeSegment(segment s);
  void measure();
  // The last font measured with and its metrics, asked of the graphics layer once per change.
  struct MeasuringFont {
    // The style the font was last looked up for: runs of one record share its font.
    const style* fontStyle = nullptr;
    FXFont* font = nullptr;
    const int32_t* latinWidths = nullptr;
    int32_t height = 0;
    int32_t ascent = 0;
    // The run's width as the font's sum of unit widths, without a call per run.
    int64_t widthOf(const char16_t* units, int32_t count) const;
  };
  void measureText(segment& s, StyleCursor& styles, MeasuringFont& last);
  // A segment run by run, from the record `runStyle` at its start.
  void measureRuns(segment& s, StyleCursor& styles, const style* runStyle, MeasuringFont& last);
  FXFont* fontOf(const style& s) const;

  int32_t layoutBlock(block& b, int32_t x, int32_t y, int32_t width);
  int32_t layoutTable(block& b, int32_t x, int32_t y, int32_t width);
  int32_t layoutRow(block& row, const std::vector<int32_t>& widths, int32_t pad, int32_t x,
                    int32_t y, int32_t width);
  void measureColumn(const block& column, int32_t& minimum, int32_t& preferred);
  int32_t placeSegments(int32_t first, int32_t end, int32_t x, int32_t y, int32_t width);
  void centreRow(block& row);

  void drawBlock(FXPaintDevice* dc, const block& b, const area& clip, bool windowless,
                 StyleCursor& styles);
  void drawLines(FXPaintDevice* dc, int32_t first, int32_t end, const area& clip,
                 bool windowless, uint32_t hot, StyleCursor& styles, DrawRegion* region);
  const block* blockAt(int32_t x, int32_t y) const;
  void makeHot(block* b);

  FXApp* app;
  uint32_t flags = LayoutMeasure;
  FXFont* normalFont = nullptr;
  FXFont* boldFont = nullptr;
  uint32_t textColor = 0;
  uint32_t linkColor = 0xFFFF0000;
  uint32_t backColor = 0;
  int32_t maxRight = 0;
  int32_t lineCount = 0;
  int32_t paragraphCount = 0;
  FXUnicodeString text;
  block root;
  std::vector<line> lines;
  std::vector<segment> segments;
  block* currentBlock = nullptr;
  std::map<int32_t, style> styleMap;
  // The style map's records in order, for the cursors: a step is an index, not a tree walk.
  // Made again at the end of each parse.
  std::vector<std::pair<int32_t, const style*>> styleIndex;
  style currentStyle;
  std::map<FXUnicodeString, iconEntry> iconCache;
  std::map<int32_t, primitive*> objects;
  int32_t hotKey = 0;
  std::vector<anchor> anchors;
  std::vector<anchor>::size_type currentAnchor = 0;
  block* hotBlock = nullptr;
  parseFault fault;
  int32_t refusedBlocks = 0;
  bool finishing = false;
  // While a layout runs: the x unit and the one style cursor the placing steps with.
  int32_t unitX = -1;
  std::unique_ptr<StyleCursor> placingStyles;
  // While segmenting: the first style record not before the segment being cut.
  size_t splitRecord = 0;
  // The tag pieces, kept from tag to tag so their strings are filled in place.
  std::unique_ptr<richtext::TagTokens> tagTokens;
};
