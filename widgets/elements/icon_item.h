#pragma once
// One browser item of the icon list, in every view mode: a cell per column (icon rectangle, text
// rectangle, text object, icon triples), measured, laid out and drawn for the list's mode with the
// selection, focus, hot and disabled looks. Owns its cells and their texts, never the icons.
// Everything it asks of its list goes through FXVIconListHost. GUI thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "appframe/browser/browser_view.h"
#include "widgets/elements/icon_item_pool.h"
#include "widgets/elements/icon_item_text.h"

class FXDC;
class FXFont;
class FXIcon;
class FXImage;
class FXPaintDevice;
class FXRegion;

// The list's view modes.
inline constexpr int32_t ViewModeList = 1;
inline constexpr int32_t ViewModeDetails = 2;
inline constexpr int32_t ViewModeIcons = 3;
inline constexpr int32_t ViewModeThumbnails = 4;
inline constexpr int32_t ViewModeTiles = 5;
inline constexpr int32_t ViewModeCategory = 6;

// What items and groups ask of the window that lists them: the icon list implements it beside
// its browser view. The strips and the skin belong to the list; null pictures mean none.
class FXVIconListHost {
 public:
  virtual ~FXVIconListHost() = default;

  virtual int32_t getViewMode() const = 0;
  // The current style: its font (font 0), bold font and colours 0-9.
  virtual FXFont* getStyleFont() const = 0;
  virtual FXFont* getStyleBoldFont() const = 0;
  virtual uint32_t getStyleColor(int32_t index) const = 0;
  // 16 x 192, twelve 16 x 16 frames: unchecked, checked, mixed x normal, hot, pressed, disabled.
  virtual FXImage* getCheckStrip() const = 0;
  // 9 x 27: plus, minus, hourglass.
  virtual FXImage* getCollapseStrip() const = 0;
  virtual FXImage* getSelectionSkin() const = 0;
  // Whether the list paints its background picture, and where (window frame).
  virtual bool paintsBackgroundImage() const = 0;
  virtual FXVRect getBackgroundRect() const = 0;
  // The item under the pointer in CATEGORY, and the one being renamed in place.
  virtual const FXVTerminal* getHotElement() const = 0;
  virtual const FXVTerminal* getRenameElement() const = 0;
  // Bit 1 of the list's option word: every cell holds markup.
  virtual bool usesFormattedText() const = 0;
  // Columns by id: whether the header has it, its offset and width (0 when hidden) and flags.
  virtual bool hasColumn(int32_t column) const = 0;
  virtual int32_t getColumnOffset(int32_t column) const = 0;
  virtual int32_t getColumnWidth(int32_t column) const = 0;
  virtual uint32_t getColumnFlags(int32_t column) const = 0;
  // 0 small, 1 medium, 2 large.
  virtual int32_t getIconSizeIndex() const = 0;
  virtual bool listHasFocus() const = 0;
  // The cell the list gives every item, and the columns per row it asks for (0: as many as fit).
  virtual int32_t getCellWidth() const = 0;
  virtual int32_t getCellHeight() const = 0;
  virtual int32_t getColumnsPerRow() const = 0;
};

class FXVIconItem;
// The element as an icon item, or null; plain icon items are told by their type alone, without
// the hierarchy walk of a dynamic cast (lists ask it of every row).
FXVIconItem* fxviconitemof(FXVTerminal* element);

// The icon size index a view mode uses: 0 LIST and DETAILS, 1 ICONS, 2 the rest.
int32_t fxviconsizeindex(int32_t viewMode);

// One icon in three sizes (0 small, 1 medium, 2 large); not owned.
struct FXVIconTriple {
  FXIcon* icons[3] = {nullptr, nullptr, nullptr};
};

// A cell's text object: plain text held in place, as most cells have it, other kinds on the heap.
class FXVIconCellText {
 public:
  FXVIconCellText() = default;
  FXVIconCellText(FXVIconCellText&& other) noexcept { *this = std::move(other); }
  FXVIconCellText& operator=(FXVIconCellText&& other) noexcept {
    plain = std::move(other.plain);
    heap = std::move(other.heap);
    other.plain.reset();
    return *this;
  }
  // Worked out rather than kept: every byte of a row counts in lists of 100,000 rows.
  FXVIconItemText* get() const {
    if (heap) return heap.get();
    return plain ? const_cast<FXVIconItemTextSimple*>(&*plain) : nullptr;
  }
  FXVIconItemText* operator->() const { return get(); }
  explicit operator bool() const { return heap || plain; }
  // Fetches a plain text's shared record ahead of its release.
  void prefetchRecord() const noexcept {
    if (plain) plain->prefetchRecord();
  }
  void makePlain() {
    heap.reset();
    plain.emplace();
  }
  void reset(std::unique_ptr<FXVIconItemText> text) {
    plain.reset();
    heap = std::move(text);
  }

 private:
  // At most one of the two is set.
  std::optional<FXVIconItemTextSimple> plain;
  std::unique_ptr<FXVIconItemText> heap;
};

struct FXVIconCell {
  FXVRect iconRect;
  FXVRect textRect;
  FXVIconCellText text;
  // Triple 0 is the item's own icon, the rest overlays drawn over it in order.
  std::vector<FXVIconTriple> icons;
};

// The cells by column id, in order; nodes never move.
using FXVIconCellMap = std::map<int32_t, FXVIconCell, std::less<int32_t>,
                                FXVIconPoolAllocator<std::pair<const int32_t, FXVIconCell>>>;
// Room for one map node: the value and a tree node's colour and three links.
inline constexpr std::size_t FXVIconCellNodeBytes =
    sizeof(FXVIconCellMap::value_type) + 4 * sizeof(void*);

class FXVIconItem : public FXVBrowserViewItem {
  FX_CLASS(FXVIconItem)

 public:
  FXV_ICON_POOLED
  // The check-box column, always last.
  static constexpr int32_t CheckColumn = 2147483647;
  // Background modes of drawCell: 0 straight into the window, 1 over the list's picture, 2 over
  // the selection skin, 3 straight into the window over the row's background already filled.
  static constexpr int32_t BackgroundPlain = 0;
  static constexpr int32_t BackgroundPicture = 1;
  static constexpr int32_t BackgroundSkin = 2;
  static constexpr int32_t BackgroundFilled = 3;
  // The cells wait for a layout that a placement put off (see place).
  static constexpr uint32_t FlagCellsWaiting = 0x10000;
  // A cell holds an icon or a text kind that create has to reach.
  static constexpr uint32_t FlagCellsToCreate = 0x20000;

  FXVIconItem() = default;
  // Takes ownership of the browser item.
  FXVIconItem(FXVContainer* group, FXVBrowserItem* item);
  ~FXVIconItem() override;

  void create() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void layout() override;
  void paint(FXDC* dc, const FXVRect& rect, FXRegion& region) override;

  virtual void ensureCell(int32_t column);
  virtual void repaintCell(int32_t column);
  virtual void setCellText(int32_t column, const FXUnicodeString& text);
  // Sets triple `index` at size `size` (0-2); a null icon clears the entry.
  virtual void setCellIcon(int32_t column, int32_t index, FXIcon* icon, int32_t size);
  virtual int32_t measureCellWidth(int32_t column);
  // The in-place rename editor's rectangle, item frame.
  virtual FXVRect getTextRect(int32_t column);
  virtual void drawCell(FXDC* dc, int32_t column, const FXVRect& rect, int32_t backgroundMode);
  virtual void layoutCell(int32_t column, const FXVRect& rect);
  // ICONS, THUMBNAILS, TILES or CATEGORY; the list given, or the item's own when null.
  virtual bool isIconMode(const FXVIconListHost* list);

  // A group's placement: the rectangle as position sets it, with the repaints position asks
  // for, but the cells are laid out only when first painted or asked about (findCell,
  // getTextRect, measuring). Lists of many thousands of rows paint a few of them. The answers
  // are those of an immediate layout: every state the cells depend on and that changes without
  // a new placement (focus and selection) is laid out at once by the group.
  void place(int32_t x, int32_t y, int32_t width, int32_t height);
  // Lays out the cells now when a placement left them waiting; no repaint is asked.
  void placeCells();
  bool cellsWaiting() const { return (flags & FlagCellsWaiting) != 0; }

  // A group's look-ahead over rows it walks or releases (FXVContainer::LookAhead): stage 0
  // fetches the element's own memory, stage 1 its browser item and its first cell's text.
  static void lookAhead(FXVTerminal* element, int32_t stage);
  // Fetches only what a placement reads and writes (the element's rectangle and flags): a
  // placement that leaves the cells waiting touches nothing else of the row.
  static void lookAheadForPlacement(const FXVTerminal* element);

  FXUnicodeString getCellText(int32_t column) const;
  // The cell, made (or remade for a changed text kind) as the column's flags ask.
  FXVIconCell* cellFor(int32_t column);
  // The cell when it exists, its rectangles and text fitted as laid out.
  FXVIconCell* findCell(int32_t column) const;
  const FXVIconCellMap& getCells() const {
    if (cellsWaiting()) const_cast<FXVIconItem*>(this)->placeCells();
    return cells;
  }

  // The list that shows the item and its browser view; none while the item is not on one.
  FXVIconListHost* listHost() const;
  FXVBrowserView* listView() const;
  // For the list that makes the item: what it is as a host and a view, so that a new item asks
  // no cast. Checked against the item's window as any cached answer.
  void knowHost(const FXVContainerWindow* window, FXVIconListHost* host, FXVBrowserView* view) {
    hostWindow = window;
    cachedHost = host;
    cachedView = view;
  }

 protected:
  // Held in the map's nodes, which never move: the first node inside the item (most rows have
  // a single cell), every other one a block of its own.
  alignas(std::max_align_t) unsigned char firstCellBytes[FXVIconCellNodeBytes];
  FXVIconReservedBlock firstCell{firstCellBytes, sizeof firstCellBytes};
  FXVIconCellMap cells{FXVIconCellMap::allocator_type(&firstCell)};

 private:
  // Brings the cached host and view up to date with the window the item is on.
  void resolveHost() const;
  // The cell when it exists, as it is: for layout itself and for what no layout changes.
  FXVIconCell* storedCell(int32_t column) const;
  // Set while placeCells lays out: the placement already asked for the repaints.
  bool quietLayout = false;

  // The window the item was last found on and what it is as a list: the casts would otherwise
  // run for every cell an item lays out, measures or paints.
  mutable const FXVContainerWindow* hostWindow = nullptr;
  mutable FXVIconListHost* cachedHost = nullptr;
  mutable FXVBrowserView* cachedView = nullptr;

  // The cells over rect (item frame) and, in DETAILS, the row around them and the focus mark.
  void paintCells(FXPaintDevice* dc, const FXVRect& rect, int32_t backgroundMode, uint32_t row);
};
