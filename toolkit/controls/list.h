#pragma once
// A vertical list of rows, one row per item: an optional icon and one line of text. Every row has
// the height of the tallest item, so the row under a point, the rows to paint and the scroll
// offset of a row are arithmetic. The list keeps a current item (the keyboard cursor, outlined
// while the list has the focus), an anchor for range selection and a selection ruled by one of
// four modes; it searches as the user types, shows the text of the row under a resting pointer as
// a tip, sorts by a comparison function, starts drags of selected items and pans with the right
// button. State changes go first to the list itself with id 0 (so a derived map can take them),
// then to the target with the list's message id. The list owns its items; the parent owns the
// list. GUI thread only.

#include <cstdint>
#include <optional>

#include "toolkit/app/loop_queue.h"
#include "toolkit/core/object.h"
#include "toolkit/layout/scroll_area.h"
#include "toolkit/text/unicode_string.h"

class FXComposite;
struct FXEvent;
class FXFont;
class FXIcon;
class FXList;
class FXPaintDevice;
class FXStream;

// One row of a list: text, icon, the caller's value and a state word.
class FXListItem : public FXObject {
  FX_CLASS(FXListItem)

 public:
  // Bits of the state word.
  enum : uint32_t {
    Selected = 0x1,
    Focused = 0x2,
    Disabled = 0x4,
    Draggable = 0x8,
    IconOwned = 0x10,
  };

  // Object loading: empty text, no icon, data 0, state 0.
  FXListItem() = default;
  FXListItem(const FXUnicodeString& text, FXIcon* icon = nullptr, void* data = nullptr);
  // Deletes the icon when the item owns it.
  ~FXListItem() override;
  // Items live in pooled slots (see item_slots.h).
  static void* operator new(size_t size);
  static void operator delete(void* slot, size_t size);
  FXListItem(const FXListItem&) = delete;
  FXListItem& operator=(const FXListItem&) = delete;

  // Text, icon as an object reference, state word; the data value is the caller's and not kept.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  // The item's own virtual operations, in their fixed order.

  // Paints the row whose rectangle is x, y, w, h.
  virtual void draw(const FXList* list, FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                    int32_t h) const;
  // For a point relative to the row's corner: 1 in the icon box, 2 in the text box, else 0.
  virtual int32_t hitTest(const FXList* list, int32_t x, int32_t y) const;
  virtual void setText(const FXUnicodeString& text);
  // Leaves the ownership bit as it is.
  virtual void setIcon(FXIcon* icon);
  virtual void setFocus(bool focus);
  virtual void setSelected(bool selected);
  virtual void setEnabled(bool enabled);
  virtual void setDraggable(bool draggable);
  // Copies the IconOwned bit of `mask` into the state.
  virtual void setIconOwned(uint32_t mask);
  virtual int32_t getWidth(const FXList* list) const;
  virtual int32_t getHeight(const FXList* list) const;
  virtual void create();
  virtual void detach();
  // Only an owned icon is destroyed.
  virtual void destroy();

  const FXUnicodeString& getText() const { return text; }
  FXIcon* getIcon() const { return icon; }
  void setData(void* value) { data = value; }
  void* getData() const { return data; }
  bool hasFocus() const { return (state & Focused) != 0; }
  bool isSelected() const { return (state & Selected) != 0; }
  bool isEnabled() const { return (state & Disabled) == 0; }
  bool isDraggable() const { return (state & Draggable) != 0; }
  bool isIconOwned() const { return (state & IconOwned) != 0; }

 protected:
  friend class FXList;

  FXUnicodeString text;
  FXIcon* icon = nullptr;
  void* data = nullptr;
  uint32_t state = 0;
};

// The comparison of sortItems: negative, 0 or positive.
using FXListSortFunc = int32_t (*)(const FXListItem*, const FXListItem*);

// Selection modes and tracking, in the list's option word.
inline constexpr uint32_t ListRangeSelect = 0;
inline constexpr uint32_t ListSingleSelect = 0x100000;
inline constexpr uint32_t ListBrowseSelect = 0x200000;
inline constexpr uint32_t ListToggleSelect = 0x300000;
inline constexpr uint32_t ListSelectModeMask = 0x300000;
// The current item follows the pointer; a left release commits.
inline constexpr uint32_t ListAutoSelect = 0x800000;
inline constexpr uint32_t ListOptionMask = 0xb00000;

// Flags of findItem.
inline constexpr uint32_t ListSearchBackward = 0x1;
inline constexpr uint32_t ListSearchWrap = 0x2;
inline constexpr uint32_t ListSearchIgnoreCase = 0x4;
inline constexpr uint32_t ListSearchPrefix = 0x10;

class FXList : public FXScrollArea {
  FX_CLASS(FXList)

 public:
  // Window flag of right-button panning.
  static constexpr uint32_t FlagPanning = 0x80000;
  // Window flags of a drag: one may start, one is running.
  static constexpr uint32_t FlagTryDrag = 0x20000;
  static constexpr uint32_t FlagDragging = 0x40000;

  enum : uint32_t {
    IdTipTimer = FXScrollArea::IdLast,
    IdLookupTimer,
    IdLast,
  };

  // Object loading: black colours, no font and no items yet.
  FXList();
  // `visibleRows` below 0 becomes 0; font 0 and colours 6, 7 and 8 of the application.
  FXList(FXComposite* parent, int32_t visibleRows = 0, FXObject* target = nullptr,
         uint32_t selector = 0, uint32_t options = 0, int32_t x = 0, int32_t y = 0,
         int32_t width = 0, int32_t height = 0);
  // Removes both timers and deletes every item without notices.
  ~FXList() override;

  // The scroll area's part, the items as object references, anchor, current, extent, colours,
  // item sizes, visible rows, the font reference and the help text.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // Creates the window, every item, then the font.
  void create() override;
  void detach() override;
  void layout() override;
  // The scroll area's, limited to visible rows times (line height + 4) when rows are asked for.
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override;
  void setFocus() override;
  void killFocus() override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // Marks the item sizes stale and forgets the row under the pointer.
  void requestLayout() override;
  int32_t contentWidth() override;
  int32_t contentHeight() override;
  // Every operation that makes an item from text, icon and data goes through here.
  virtual FXListItem* createItem(const FXUnicodeString& text, FXIcon* icon, void* data);

  int32_t getNumItems() const { return count; }
  int32_t getCurrentItem() const { return current; }
  int32_t getAnchorItem() const { return anchor; }
  FXListItem* retrieveItem(int32_t index) const;

  void setItemText(int32_t index, const FXUnicodeString& text);
  FXUnicodeString getItemText(int32_t index) const;
  void setItemIcon(int32_t index, FXIcon* icon);
  FXIcon* getItemIcon(int32_t index) const;
  void setItemData(int32_t index, void* data);
  void* getItemData(int32_t index) const;
  bool isItemSelected(int32_t index) const;
  bool isItemEnabled(int32_t index) const;
  bool isItemVisible(int32_t index) const;
  bool isItemCurrent(int32_t index) const { return index == current; }
  bool enableItem(int32_t index);
  bool disableItem(int32_t index);

  bool selectItem(int32_t index, bool notify = false);
  bool deselectItem(int32_t index, bool notify = false);
  bool toggleItem(int32_t index, bool notify = false);
  bool clearSelection(bool notify = false);
  bool selectRangeTo(int32_t index, bool notify = false);
  void setCurrentItem(int32_t index, bool notify = false);
  void setAnchorItem(int32_t index);

  int32_t insertItem(int32_t index, FXListItem* item, bool notify = false);
  int32_t insertItem(int32_t index, const FXUnicodeString& text, FXIcon* icon = nullptr,
                     void* data = nullptr, bool notify = false);
  int32_t appendItem(FXListItem* item, bool notify = false);
  int32_t appendItem(const FXUnicodeString& text, FXIcon* icon = nullptr, void* data = nullptr,
                     bool notify = false);
  int32_t prependItem(FXListItem* item, bool notify = false);
  int32_t prependItem(const FXUnicodeString& text, FXIcon* icon = nullptr, void* data = nullptr,
                      bool notify = false);
  int32_t replaceItem(int32_t index, FXListItem* item, bool notify = false);
  int32_t replaceItem(int32_t index, const FXUnicodeString& text, FXIcon* icon = nullptr,
                      void* data = nullptr, bool notify = false);
  void removeItem(int32_t index, bool notify = false);
  void clearItems(bool notify = false);

  // The first item whose text matches from `start` on, -1 when none (flags ListSearch...).
  int32_t findItem(const FXUnicodeString& text, int32_t start = -1,
                   uint32_t flags = ListSearchWrap) const;
  // The row at a window y, -1 outside the items.
  int32_t getItemAt(int32_t y) const;
  int32_t hitTestItem(int32_t index, int32_t x, int32_t y) const;
  void updateItem(int32_t index);
  void ensureItemVisible(int32_t index);

  void sortItems();
  void setSortFunction(FXListSortFunc function) { sortFunction = function; }
  FXListSortFunc getSortFunction() const { return sortFunction; }
  static int32_t ascendingByText(const FXListItem* a, const FXListItem* b);
  static int32_t descendingByText(const FXListItem* a, const FXListItem* b);

  // A null font stops the program.
  void setFont(FXFont* newFont);
  FXFont* getFont() const { return font; }
  void setTextColor(uint32_t colour);
  uint32_t getTextColor() const { return textColor.getColor(); }
  void setSelBackColor(uint32_t colour);
  uint32_t getSelBackColor() const { return selBackColor.getColor(); }
  void setSelTextColor(uint32_t colour);
  uint32_t getSelTextColor() const { return selTextColor.getColor(); }
  void setNumVisible(int32_t rows);
  int32_t getNumVisible() const { return visibleRows; }
  void setListOptions(uint32_t bits);
  uint32_t getListOptions() const { return options & ListOptionMask; }
  void setHelpText(const FXUnicodeString& text) { helpText = text; }
  const FXUnicodeString& getHelpText() const { return helpText; }
  int32_t getItemWidth() const { return itemWidth; }
  int32_t getItemHeight() const { return itemHeight; }

  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onAutoScroll(FXObject* sender, uint32_t selector, void* data);
  int32_t onTipTimer(FXObject* sender, uint32_t selector, void* data);
  int32_t onLookupTimer(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  // Clicked, double and triple clicked, command and changed from the list itself: to the target
  // under the list's message id.
  int32_t onNoticeToTarget(FXObject* sender, uint32_t selector, void* data);
  int32_t onChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);

 protected:
  // Sets item width and height to the largest item's (at least 1) and clears FlagRecalc.
  void measureItems();
  // The list's own notice: to itself with id 0, which forwards it.
  void noticeSelf(uint32_t type, int32_t index);
  // A notice straight to the target, only when asked to notify.
  void tellTarget(bool notify, uint32_t type, int32_t index);
  uint32_t selectMode() const { return options & ListSelectModeMask; }
  // Stops the program unless low <= index <= high, naming the operation.
  void checkIndex(int32_t index, int32_t low, int32_t high, const char* operation) const;
  // Makes room for one more item.
  void growItems();

 private:
  void startTipTimer();
  void stopTipTimer();
  // The pointer reached a row while pressed or tracking: it becomes current (and the range end).
  void trackTo(int32_t row);
  // Shift's range: the anchor selected (when enabled, if asked) and the range taken to `row`;
  // false without an anchor.
  bool extendFromAnchor(int32_t row, bool onlyEnabledAnchor);
  // A press's common start: the tip goes and the list asks for the focus; when enabled it grabs
  // the pointer, stops taking its target's updates and offers the press to the target. The
  // press's answer when it ends there (0 disabled, 1 taken by the target), none otherwise.
  std::optional<int32_t> beginPress(uint32_t type, void* data);
  void pressInRangeMode(int32_t row, const FXEvent& event, bool unselectedEnabled);
  void releaseOnCurrent(const FXEvent& event);
  bool currentUsable() const;
  // The command notice, when the current item exists and is enabled.
  void commandIfUsable();
  void spaceOnCurrent(const FXEvent& event);
  int32_t moveToRow(int32_t row, const FXEvent& event);
  void typeAhead(const FXEvent& event);

 protected:
  FXListItem** items = nullptr;
  int32_t count = 0;
  int32_t anchor = -1;
  int32_t current = -1;
  int32_t extent = -1;
  int32_t cursorRow = -1;
  FXFont* font = nullptr;
  FXColorValue textColor;
  FXColorValue selBackColor;
  FXColorValue selTextColor;
  int32_t itemWidth = 1;
  int32_t itemHeight = 1;
  int32_t visibleRows = 0;
  FXUnicodeString helpText;
  FXListSortFunc sortFunction = nullptr;
  int32_t grabX = 0;
  int32_t grabY = 0;
  FXUnicodeString lookup;
  FXTimer tipTimer{};
  FXTimer lookupTimer{};
  // Whether the item under the left press was already selected.
  bool pressState = false;
  // Slots of `items`; grown geometrically so that filling stays linear.
  int32_t capacity = 0;
};
