#pragma once
// The tree list: a forest of linked items shown as indented rows, with optional dotted connecting
// lines, expand/collapse boxes, check boxes and icons that change with a branch's expansion, and a
// selection whose rules follow one of five modes. Items are linked objects, not indices; the tree
// caches each shown item's position (flag 0x40), so painting and hit testing walk only the shown
// rows. Every selection, expansion, collapse, opening, closing and activation goes first to the
// tree itself with message id 0, so a derived tree's map can take it; `canExpand` may refuse or
// postpone an expansion and `deleteItem` disposes of removed items. The tree owns its items and
// its two pictures; icons belong to the caller unless an item's ownership bits say otherwise.
// GUI thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/region.h"
#include "toolkit/layout/scroll_area.h"
#include "toolkit/text/unicode_string.h"

struct FXEmbeddedArt;
struct FXEvent;
class FXFont;
class GrRegion;
class FXIcon;
class FXImage;
class FXPaintDevice;
class FXTreeList;

// Item state bits.
inline constexpr uint32_t TreeItemSelected = 0x1;
inline constexpr uint32_t TreeItemFocus = 0x2;
inline constexpr uint32_t TreeItemDisabled = 0x4;
inline constexpr uint32_t TreeItemOpened = 0x8;
inline constexpr uint32_t TreeItemExpanded = 0x10;
inline constexpr uint32_t TreeItemHasItems = 0x20;
inline constexpr uint32_t TreeItemDraggable = 0x40;
inline constexpr uint32_t TreeItemOpenIconOwned = 0x80;
inline constexpr uint32_t TreeItemClosedIconOwned = 0x100;
inline constexpr uint32_t TreeItemIconOwnedMask = 0x180;
inline constexpr uint32_t TreeItemBusy = 0x200;
inline constexpr uint32_t TreeItemChecked = 0x400;
inline constexpr uint32_t TreeItemUnchecked = 0x800;

// Tree options (window option word).
inline constexpr uint32_t TreeListNoSelect = 0;
inline constexpr uint32_t TreeListExtendedSelect = 0x100000;
inline constexpr uint32_t TreeListSingleSelect = 0x200000;
inline constexpr uint32_t TreeListBrowseSelect = 0x300000;
inline constexpr uint32_t TreeListMultipleSelect = 0x400000;
inline constexpr uint32_t TreeListSelectMask = 0x700000;
inline constexpr uint32_t TreeListAutoSelect = 0x800000;
inline constexpr uint32_t TreeListShowsLines = 0x1000000;
inline constexpr uint32_t TreeListShowsBoxes = 0x2000000;
inline constexpr uint32_t TreeListRootBoxes = 0x4000000;
inline constexpr uint32_t TreeListCheckBoxes = 0x8000000;
inline constexpr uint32_t TreeListOptionMask = 0x7f00000;

// findItem flags.
inline constexpr uint32_t TreeSearchBackward = 0x1;
inline constexpr uint32_t TreeSearchWrap = 0x2;
inline constexpr uint32_t TreeSearchIgnoreCase = 0x4;
inline constexpr uint32_t TreeSearchPrefix = 0x10;

class FXTreeItem : public FXObject {
  FX_CLASS(FXTreeItem)
  friend class FXTreeList;

 public:
  // Empty text, no icons, data 0, state 0.
  FXTreeItem();
  FXTreeItem(const FXUnicodeString& text, FXIcon* openIcon, FXIcon* closedIcon, void* data);
  // Deletes the icons whose ownership bits are set.
  ~FXTreeItem() override;
  // Items live in pooled slots (see item_slots.h).
  static void* operator new(size_t size);
  static void operator delete(void* slot, size_t size);

  // The five links as object references, the text, both icons as references, the state.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  // Paints the item with the origin at its row's top-left corner.
  virtual void draw(const FXTreeList* list, FXPaintDevice* device, int32_t width,
                    int32_t height) const;
  // 1 icon box, 2 text box, 0 elsewhere, relative to the row.
  virtual int32_t hitTest(const FXTreeList* list, int32_t x, int32_t y) const;
  virtual void setText(const FXUnicodeString& text);
  virtual void setOpenIcon(FXIcon* icon);
  virtual void setOverlayIcon(FXIcon* icon);
  virtual void setClosedIcon(FXIcon* icon);
  virtual void setFocus(bool focus);
  virtual void setSelected(bool selected);
  virtual void setOpened(bool opened);
  virtual bool isActivatable() const;
  virtual void setExpanded(bool expanded);
  virtual void setBusy(bool busy);
  // 1 (or any value but 0 and 2) checked, 0 unchecked, 2 partly checked.
  virtual void setChecked(uint32_t value);
  virtual void setEnabled(bool enabled);
  virtual void setDraggable(bool draggable);
  // Copies the ownership bits 0x180 of `mask`.
  virtual void setIconOwned(uint32_t mask);
  virtual int32_t getWidth(const FXTreeList* list) const;
  virtual int32_t getHeight(const FXTreeList* list) const;
  virtual void create();
  virtual void detach();
  virtual void destroy();

  FXTreeItem* getParent() const { return parent; }
  FXTreeItem* getNext() const { return next; }
  FXTreeItem* getPrev() const { return previous; }
  FXTreeItem* getFirst() const { return firstChild; }
  FXTreeItem* getLast() const { return lastChild; }
  // Pre-order over all items, collapsed branches included; none past either end.
  FXTreeItem* getBelow() const;
  FXTreeItem* getAbove() const;
  int32_t getNumChildren() const;
  const FXUnicodeString& getText() const { return text; }
  FXIcon* getOpenIcon() const { return openIcon; }
  FXIcon* getClosedIcon() const { return closedIcon; }
  FXIcon* getOverlayIcon() const { return overlayIcon; }
  void* getData() const { return data; }
  void setData(void* value) { data = value; }
  uint32_t getState() const { return state; }
  bool isSelected() const { return (state & TreeItemSelected) != 0; }
  bool hasFocus() const { return (state & TreeItemFocus) != 0; }
  bool isEnabled() const { return (state & TreeItemDisabled) == 0; }
  bool isOpened() const { return (state & TreeItemOpened) != 0; }
  bool isExpanded() const { return (state & TreeItemExpanded) != 0; }
  bool hasItems() const { return (state & TreeItemHasItems) != 0; }
  bool isDraggable() const { return (state & TreeItemDraggable) != 0; }
  bool isBusy() const { return (state & TreeItemBusy) != 0; }
  bool isChecked() const { return (state & TreeItemChecked) != 0; }
  bool hasCheckBox() const { return (state & (TreeItemChecked | TreeItemUnchecked)) != 0; }
  // The row's position in content coordinates, from the last measure.
  int32_t getX() const { return x; }
  int32_t getY() const { return y; }

 protected:
  FXTreeItem* previous = nullptr;
  FXTreeItem* next = nullptr;
  FXTreeItem* parent = nullptr;
  FXTreeItem* firstChild = nullptr;
  FXTreeItem* lastChild = nullptr;
  FXUnicodeString text;
  FXIcon* openIcon = nullptr;
  FXIcon* closedIcon = nullptr;
  // Never owned.
  FXIcon* overlayIcon = nullptr;
  void* data = nullptr;
  uint32_t state = 0;
  int32_t x = 0;
  int32_t y = 0;

 private:
  // The icon shown for the expansion state, the other one when it is missing.
  FXIcon* shownIcon() const;
  int32_t iconWidth() const;
  int32_t iconHeight() const;
  // Text width in the list's font; 0 without text.
  int32_t textWidth(const FXTreeList* list) const;
  uint32_t inkColour(const FXTreeList* list) const;
  // The drawing steps; each takes what it covered out of the area to clear.
  void drawCheck(const FXTreeList* list, FXPaintDevice* device, int32_t h, GrRegion& toClear,
                 int32_t& x) const;
  void drawShownIcon(FXPaintDevice* device, int32_t h, GrRegion& toClear, int32_t& x) const;
  void drawLabel(const FXTreeList* list, FXPaintDevice* device, int32_t h, GrRegion& toClear,
                 int32_t x, uint32_t ink) const;
  void changeState(uint32_t bits, bool on);
};

// A function of two items: negative, 0 or positive.
using FXTreeListSortFunc = int32_t (*)(const FXTreeItem*, const FXTreeItem*);

class FXTreeList : public FXScrollArea {
  FX_CLASS(FXTreeList)
  friend class FXTreeItem;

 public:
  enum : uint32_t {
    IdTipTimer = 62,
    IdLookupTimer = 63,
    IdLast,
  };
  // Window flags of the tree's mouse states, and the one that keeps Return from the dialog.
  static constexpr uint32_t FlagTryDrag = 0x20000;
  static constexpr uint32_t FlagDragging = 0x40000;
  static constexpr uint32_t FlagPanning = 0x80000;
  static constexpr uint32_t KeepsReturnFlag = 0x100000;

  // Object loading: black colours, no sort function, no font until one is loaded.
  FXTreeList();
  FXTreeList(FXComposite* parent, int32_t visibleRows, FXObject* target, uint32_t selector,
             uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height);
  // Removes both timers and every item without notices, deletes both pictures.
  ~FXTreeList() override;

  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void create() override;
  void detach() override;
  void layout() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // Also forgets the cursor item and marks the positions stale.
  void requestLayout() override;
  int32_t contentWidth() override;
  int32_t contentHeight() override;

  // A new item with state 0.
  virtual FXTreeItem* createItem(const FXUnicodeString& text, FXIcon* openIcon, FXIcon* closedIcon,
                                 void* data);
  // The shown item whose row contains window y, or none.
  virtual FXTreeItem* getItemAt(int32_t x, int32_t y);
  // Disposes of a removed item; derived trees may keep or recycle it.
  virtual void deleteItem(FXTreeItem* item);
  // Whether the item may expand now; a derived tree may refuse or postpone.
  virtual bool canExpand(FXTreeItem* item, bool notify);

  int32_t getNumItems() const;
  FXTreeItem* getFirstItem() const { return firstRoot; }
  FXTreeItem* getLastItem() const { return lastRoot; }
  FXTreeItem* getCurrentItem() const { return currentItem; }
  FXTreeItem* getAnchorItem() const { return anchorItem; }
  FXTreeItem* getExtentItem() const { return extentItem; }
  FXTreeItem* getCursorItem() const { return cursorItem; }

  FXTreeItem* addItemFirst(FXTreeItem* parentItem, FXTreeItem* item, bool notify = false);
  FXTreeItem* addItemFirst(FXTreeItem* parentItem, const FXUnicodeString& text,
                           FXIcon* openIcon = nullptr, FXIcon* closedIcon = nullptr,
                           void* data = nullptr, bool notify = false);
  FXTreeItem* addItemLast(FXTreeItem* parentItem, FXTreeItem* item, bool notify = false);
  FXTreeItem* addItemLast(FXTreeItem* parentItem, const FXUnicodeString& text,
                          FXIcon* openIcon = nullptr, FXIcon* closedIcon = nullptr,
                          void* data = nullptr, bool notify = false);
  FXTreeItem* addItemAfter(FXTreeItem* other, FXTreeItem* item, bool notify = false);
  FXTreeItem* addItemAfter(FXTreeItem* other, const FXUnicodeString& text,
                           FXIcon* openIcon = nullptr, FXIcon* closedIcon = nullptr,
                           void* data = nullptr, bool notify = false);
  FXTreeItem* addItemBefore(FXTreeItem* other, FXTreeItem* item, bool notify = false);
  FXTreeItem* addItemBefore(FXTreeItem* other, const FXUnicodeString& text,
                            FXIcon* openIcon = nullptr, FXIcon* closedIcon = nullptr,
                            void* data = nullptr, bool notify = false);
  void removeItem(FXTreeItem* item, bool notify = false);
  void removeItems(FXTreeItem* fromItem, FXTreeItem* toItem, bool notify = false);
  void clearItems(bool notify = false);
  // Moves the item with its subtree under a new parent (none: to the roots), last.
  void reparentItem(FXTreeItem* item, FXTreeItem* newParent);

  void setItemText(FXTreeItem* item, const FXUnicodeString& text);
  FXUnicodeString getItemText(const FXTreeItem* item) const;
  void setItemOpenIcon(FXTreeItem* item, FXIcon* icon);
  FXIcon* getItemOpenIcon(const FXTreeItem* item) const;
  void setItemClosedIcon(FXTreeItem* item, FXIcon* icon);
  FXIcon* getItemClosedIcon(const FXTreeItem* item) const;
  void setItemData(FXTreeItem* item, void* value) const;
  void* getItemData(const FXTreeItem* item) const;

  bool isItemSelected(const FXTreeItem* item) const;
  bool isItemCurrent(const FXTreeItem* item) const;
  bool isItemExpanded(const FXTreeItem* item) const;
  bool isItemLeaf(const FXTreeItem* item) const;
  bool isItemEnabled(const FXTreeItem* item) const;
  bool isItemOpen(const FXTreeItem* item) const;
  bool isItemVisible(const FXTreeItem* item) const;

  bool enableItem(FXTreeItem* item);
  bool disableItem(FXTreeItem* item);
  bool selectItem(FXTreeItem* item, bool notify = false);
  bool deselectItem(FXTreeItem* item, bool notify = false);
  bool toggleItem(FXTreeItem* item, bool notify = false);
  bool openItem(FXTreeItem* item, bool notify = false);
  bool closeItem(FXTreeItem* item, bool notify = false);
  bool expandTree(FXTreeItem* item, bool notify = false);
  bool collapseTree(FXTreeItem* item, bool notify = false);
  void expandAll(FXTreeItem* item, bool notify = false);
  void setCurrentItem(FXTreeItem* item, bool notify = false);
  void setAnchorItem(FXTreeItem* item);
  bool clearSelection(bool notify = false);
  bool selectRangeTo(FXTreeItem* item, bool notify = false);

  // 0 outside the row, 3 on the expand box, else the item's own hit test; window coordinates.
  int32_t hitTestItem(const FXTreeItem* item, int32_t x, int32_t y);
  void updateItem(const FXTreeItem* item, bool withBox = false);
  void ensureItemVisible(FXTreeItem* item, FXTreeItem* secondItem = nullptr);
  FXTreeItem* findItem(const FXUnicodeString& text, FXTreeItem* start, uint32_t flags) const;

  void sortRootItems();
  void sortChildItems(FXTreeItem* item);
  static int32_t ascendingByText(const FXTreeItem* a, const FXTreeItem* b);
  static int32_t descendingByText(const FXTreeItem* a, const FXTreeItem* b);
  void setSortFunc(FXTreeListSortFunc function) { sortFunction = function; }
  FXTreeListSortFunc getSortFunc() const { return sortFunction; }

  void setFont(FXFont* newFont);
  FXFont* getFont() const { return font; }
  void setTextColor(uint32_t colour);
  uint32_t getTextColor() const { return textColor.getColor(); }
  void setSelBackColor(uint32_t colour);
  uint32_t getSelBackColor() const { return selBackColor.getColor(); }
  void setSelTextColor(uint32_t colour);
  uint32_t getSelTextColor() const { return selTextColor.getColor(); }
  void setInactiveSelBackColor(uint32_t colour);
  uint32_t getInactiveSelBackColor() const { return inactiveSelBackColor.getColor(); }
  void setInactiveSelTextColor(uint32_t colour);
  uint32_t getInactiveSelTextColor() const { return inactiveSelTextColor.getColor(); }
  void setLineColor(uint32_t colour);
  uint32_t getLineColor() const { return lineColor.getColor(); }
  void setIndent(int32_t pixels);
  int32_t getIndent() const { return indent; }
  void setNumVisible(int32_t rows);
  int32_t getNumVisible() const { return visibleRows; }
  void setListOptions(uint32_t bits);
  uint32_t getListOptions() const { return options & TreeListOptionMask; }
  void setHelpText(const FXUnicodeString& text) { helpText = text; }
  const FXUnicodeString& getHelpText() const { return helpText; }
  // Destroys and deletes the old picture, creates the new one; the tree owns it.
  void setCheckImage(FXImage* image);
  FXImage* getCheckImage() const { return checkImage; }
  FXImage* getBoxImage() const { return boxImage; }

  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onAutoScroll(FXObject* sender, uint32_t selector, void* data);
  int32_t onTipTimer(FXObject* sender, uint32_t selector, void* data);
  int32_t onLookupTimer(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onForwarded(FXObject* sender, uint32_t selector, void* data);
  int32_t onExpanded(FXObject* sender, uint32_t selector, void* data);
  int32_t onDoubleClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onTripleClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onChanged(FXObject* sender, uint32_t selector, void* data);

 protected:
  // Assigns every shown item its position, sets tree width and height, clears flag 0x40.
  void measureItems();
  // The next shown item after `item` in the position walk, moving `column` with it.
  FXTreeItem* nextShownItem(const FXTreeItem* item, int32_t& column) const;
  // Whether the item counts as expanded for the shown walk (tracking shows all).
  bool showsExpanded(const FXTreeItem* item) const;
  // Sorts a chain by the sort function, stable; rebuilds the links and the chain's ends.
  void sortItemChain(FXTreeItem*& chainFirst, FXTreeItem*& chainLast);
  // Makes the box and check images still missing from these pictures; the tree owns them.
  void makeBuiltInImages(const FXEmbeddedArt& boxes, const FXEmbeddedArt& checks);

  FXTreeItem* firstRoot = nullptr;
  FXTreeItem* lastRoot = nullptr;
  FXTreeItem* anchorItem = nullptr;
  FXTreeItem* currentItem = nullptr;
  FXTreeItem* extentItem = nullptr;
  FXTreeItem* cursorItem = nullptr;
  FXFont* font = nullptr;
  FXTreeListSortFunc sortFunction = nullptr;
  FXColorValue textColor;
  FXColorValue selBackColor;
  FXColorValue selTextColor;
  FXColorValue inactiveSelBackColor;
  FXColorValue inactiveSelTextColor;
  FXColorValue lineColor;
  int32_t treeWidth = 0;
  int32_t treeHeight = 0;
  int32_t visibleRows = 0;
  int32_t indent = 8;
  int32_t grabX = 0;
  int32_t grabY = 0;
  FXUnicodeString lookup;
  FXTimer tipTimer{};
  FXTimer lookupTimer{};
  FXUnicodeString helpText;
  bool pressState = false;
  FXImage* boxImage = nullptr;
  FXImage* checkImage = nullptr;

 private:
  // The shown items in row order, rebuilt by every measure: a row's start is found by a binary
  // search on y instead of a walk from the first root.
  std::vector<FXTreeItem*> shownRows;
  // The rows above are out of date: set with flag 0x40, cleared by a measure. Painting and hit
  // tests measure when it is set but leave flag 0x40 to the layout.
  bool rowsStale = true;
  // Scratch areas of the paint pass, kept so that rows make no regions of their own: the
  // repainted rectangle, the row's clip, the row's part to clear, and the item's part to clear.
  FXRegion paintArea;
  FXRegion rowClip;
  FXRegion rowClearArea;
  mutable FXRegion itemClearArea;

  // The first shown item whose row reaches content y, with its column: the paint and hit walks
  // start here instead of the first root. Valid while the positions are.
  FXTreeItem* shownItemAt(int32_t contentY, int32_t& column) const;
  void ensureMeasured();
  // Measures for painting or hit testing when the rows are out of date, leaving flag 0x40 as it
  // was so that the next layout still runs.
  void refreshRows();
  void linkItem(FXTreeItem* item, FXTreeItem* parentItem, FXTreeItem* before, FXTreeItem* after);
  void unlinkItem(FXTreeItem* item);
  void adoptFirstRoot(FXTreeItem* item, bool notify);
  void removeSubtree(FXTreeItem* item, bool notify);
  void afterCurrentRemoved(bool notify);
  // Changes an item's selection mark, repaints it, sends 41 or 40 when asked.
  void markSelected(FXTreeItem* item, bool selected, bool notify);
  // The key handling pieces.
  void moveToItem(FXTreeItem* item, uint32_t state);
  void sendActivation();
  int32_t typeAhead(const FXEvent* event);
  void spaceKey(uint32_t state);
  int32_t returnKey();
  bool canOpenOrClose(const FXTreeItem* item) const;
  FXTreeItem* leftTarget(FXTreeItem* item);
  FXTreeItem* rightTarget(FXTreeItem* item);
  FXTreeItem* shownBelow(const FXTreeItem* item) const;
  FXTreeItem* shownAbove(FXTreeItem* item) const;
  FXTreeItem* lastShown() const;
  // The mouse pieces.
  bool followPointer(int32_t x, int32_t y);
  void pressSelect(FXTreeItem* item, uint32_t state);
  void releaseSelect(uint32_t state);
  // Draws the item, its box, the lines and the cleared band of one row, inside paintArea.
  void paintRow(FXPaintDevice* device, FXTreeItem* item, int32_t left, int32_t top);
  void paintLines(FXPaintDevice* device, const FXTreeItem* item, int32_t boxX, int32_t top,
                  int32_t height, bool withBox);
  void storeColour(FXColorValue& slot, uint32_t colour);
  int32_t notifySelf(uint32_t type, void* data);
  // Forwards a self notice to the target keyed with the tree's message id.
  int32_t forward(uint32_t selector, void* data);
  // The current item drawn with or without the focus mark.
  void showCurrentFocus(bool focused);
  // A button press's start: no tip, the focus, then the grab; false while disabled.
  bool beginPress(void* data);
  uint32_t selectMode() const { return options & TreeListSelectMask; }
};
