#pragma once
// The row (or column) of captions above a multi-column list: one cell per item with an icon, a
// caption cut with "..." and a sort arrow. The user drags cell boundaries to resize, and with the
// button option clicks cells like push buttons; sizes, clicks, insertions and removals go to the
// target. The header owns its items, never their icons. GUI thread only.

#include <cstdint>
#include <vector>

#include "toolkit/app/loop_queue.h"
#include "toolkit/layout/frame.h"
#include "toolkit/text/unicode_string.h"

class FXFont;
class FXHeader;
class FXIcon;

// Option bits of the header's option word.
inline constexpr uint32_t HeaderButton = 0x8000;
inline constexpr uint32_t HeaderVertical = 0x10000;
inline constexpr uint32_t HeaderLiveResize = 0x20000;
inline constexpr uint32_t HeaderOptionMask = 0x38000;

// Sort arrow directions of an item.
inline constexpr uint8_t HeaderArrowDown = 0;
inline constexpr uint8_t HeaderArrowUp = 1;
inline constexpr uint8_t HeaderArrowNone = 2;

// How much of a caption a cell's room shows: the first `units` UTF-16 units, then "..." when
// `dots`. The whole text when it fits; else the longest prefix that leaves room for "...";
// else the first unit alone when it fits; else nothing.
struct FXHeaderCaptionFit {
  int32_t units = 0;
  bool dots = false;
};
FXHeaderCaptionFit fxfitheadercaption(const FXFont* font, const FXUnicodeString& text,
                                      int32_t room);
// The sort arrow's side for a font's line height: always odd.
constexpr int32_t fxheaderarrowsize(int32_t lineHeight) { return (lineHeight - 3) | 1; }

class FXHeaderItem : public FXObject {
  FX_CLASS(FXHeaderItem)

 public:
  // Object loading: empty text, no icon, size 0, no arrow.
  FXHeaderItem() = default;
  FXHeaderItem(const FXUnicodeString& text, FXIcon* icon = nullptr, int32_t size = 0,
               void* data = nullptr);
  // The icon is not the item's: it stays.
  ~FXHeaderItem() override = default;
  FXHeaderItem(const FXHeaderItem&) = delete;
  FXHeaderItem& operator=(const FXHeaderItem&) = delete;

  // Text, icon reference, size (32 bits), arrow (8 bits); the data value is not kept.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  // Draws icon, caption and arrow into the cell (x, y, w, h) with the header's font and colours.
  virtual void draw(const FXHeader* header, FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                    int32_t h);
  virtual void setText(const FXUnicodeString& text);
  virtual void setIcon(FXIcon* icon);
  // Along a horizontal header the size; across it what icon and caption need.
  virtual int32_t getWidth(const FXHeader* header) const;
  // Along a vertical header the size; across it what icon and caption need.
  virtual int32_t getHeight(const FXHeader* header) const;
  virtual void create();
  virtual void detach();
  virtual void destroy();

  const FXUnicodeString& getText() const { return text; }
  FXIcon* getIcon() const { return icon; }
  void setSize(int32_t pixels) { size = pixels; }
  int32_t getSize() const { return size; }
  void setData(void* value) { data = value; }
  void* getData() const { return data; }
  void setArrowDir(uint8_t direction) { arrow = direction; }
  uint8_t getArrowDir() const { return arrow; }

 protected:
  FXUnicodeString text;
  FXIcon* icon = nullptr;
  int32_t size = 0;
  void* data = nullptr;
  uint8_t arrow = HeaderArrowNone;

 private:
  // Caption from `left` within `room`, cut with "..." when too long; both move past it.
  void drawCaption(const FXHeader* header, FXPaintDevice* device, int32_t& left, int32_t& room,
                   int32_t top, int32_t height) const;
  void drawArrow(const FXHeader* header, FXPaintDevice* device, int32_t left, int32_t room,
                 int32_t top, int32_t height) const;
};

class FXHeader : public FXFrame {
  FX_CLASS(FXHeader)

 public:
  // The tip timer's message identifier.
  static constexpr uint32_t IdTipTimer = 62;
  // The zone in pixels on each side of a cell's end where a press resizes the cell.
  static constexpr int32_t ResizeZone = 8;

  // Object loading: black captions, the font left unset until loaded.
  FXHeader();
  FXHeader(FXComposite* parent, FXObject* target = nullptr, uint32_t selector = 0,
           uint32_t options = 0, int32_t x = 0, int32_t y = 0, int32_t width = 0,
           int32_t height = 0, int32_t padLeft = 0, int32_t padRight = 0, int32_t padTop = 0,
           int32_t padBottom = 0);
  // Removes the tip timer and deletes the items without notices.
  ~FXHeader() override;

  // Frame part, count, items, text colour, font, help text.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // Window, font, then every item's icon.
  void create() override;
  void detach() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // The theme paints first; the header's own drawing only when it declines.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  virtual FXHeaderItem* createItem(const FXUnicodeString& text, FXIcon* icon, int32_t size,
                                   void* data);
  // Derived headers hide items through this; every item is shown here.
  virtual bool isItemShown(int32_t index) const;

  int32_t getNumItems() const { return int32_t(items.size()); }
  FXHeaderItem* retrieveItem(int32_t index) const;
  int32_t insertItem(int32_t index, FXHeaderItem* item, bool notify = false);
  int32_t insertItem(int32_t index, const FXUnicodeString& text, FXIcon* icon = nullptr,
                     int32_t size = 0, void* data = nullptr, bool notify = false);
  int32_t appendItem(FXHeaderItem* item, bool notify = false);
  int32_t appendItem(const FXUnicodeString& text, FXIcon* icon = nullptr, int32_t size = 0,
                     void* data = nullptr, bool notify = false);
  int32_t prependItem(FXHeaderItem* item, bool notify = false);
  int32_t prependItem(const FXUnicodeString& text, FXIcon* icon = nullptr, int32_t size = 0,
                      void* data = nullptr, bool notify = false);
  // The new item takes the old one's size; the old one is deleted.
  int32_t replaceItem(int32_t index, FXHeaderItem* item, bool notify = false);
  int32_t replaceItem(int32_t index, const FXUnicodeString& text, FXIcon* icon = nullptr,
                      int32_t size = 0, void* data = nullptr, bool notify = false);
  void removeItem(int32_t index, bool notify = false);
  void clearItems(bool notify = false);
  void swapItems(int32_t first, int32_t second, bool notify = false);

  void setItemText(int32_t index, const FXUnicodeString& text);
  FXUnicodeString getItemText(int32_t index) const;
  void setItemIcon(int32_t index, FXIcon* icon);
  FXIcon* getItemIcon(int32_t index) const;
  void setItemSize(int32_t index, int32_t size);
  int32_t getItemSize(int32_t index) const;
  // Where the item starts along the header, the left pad not counted.
  int32_t getItemOffset(int32_t index) const;
  void setItemData(int32_t index, void* data);
  void* getItemData(int32_t index) const;
  void setArrowDir(int32_t index, uint8_t direction);
  uint8_t getArrowDir(int32_t index) const;
  // The shown item whose span holds the coordinate along the header, or -1.
  int32_t getItemAt(int32_t coordinate) const;

  void setFont(FXFont* newFont);
  FXFont* getFont() const { return font; }
  void setTextColor(uint32_t colour);
  uint32_t getTextColor() const { return textColor.getColor(); }
  // Replaces the bits 0x38000 of the option word.
  void setHeaderOptions(uint32_t bits);
  uint32_t getHeaderOptions() const { return options & HeaderOptionMask; }
  void setHelpText(const FXUnicodeString& text) { helpText = text; }
  const FXUnicodeString& getHelpText() const { return helpText; }

  // The item being pressed or resized (-1 for none), where it starts and its size meanwhile.
  int32_t getActiveItem() const { return active; }
  int32_t getActivePosition() const { return activePosition; }
  int32_t getActiveSize() const { return activeSize; }
  // Whether the active item is drawn pressed in (button mode).
  bool isActivePressed() const { return pressed; }
  bool isVertical() const { return (options & HeaderVertical) != 0; }

  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onTipTimer(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);

 protected:
  std::vector<FXHeaderItem*> items;
  FXColorValue textColor;
  FXFont* font = nullptr;
  FXTimer tipTimer;
  FXUnicodeString helpText;
  bool pressed = false;
  int32_t active = -1;
  int32_t activePosition = 0;
  int32_t activeSize = 0;
  int32_t grabOffset = 0;

 private:
  // Stops the program unless 0 <= index < count, naming the operation.
  void checkIndex(int32_t index, const char* operation) const;
  // The item's extent along the header: its width, or its height in a vertical header.
  int32_t spanOf(int32_t index) const;
  // Where the first cell starts along the header.
  int32_t firstStart() const;
  // The coordinate along the header of a pointer event.
  int32_t alongOf(const FXEvent* event) const;
  // Repaints the active item's cell across the whole depth of the header.
  void repaintActiveBand();
  // XOR line on the parent at the coordinate along the header; twice removes it.
  void drawSplitLine(int32_t coordinate);
  // Looks up the press at c: starts a button press or a boundary drag.
  void startPressAt(int32_t coordinate);
  void beginBoundaryDrag(int32_t index, int32_t start, int32_t span);
  int32_t dragBoundary(int32_t coordinate);
  int32_t trackButton(const FXEvent* event);
  bool nearBoundary(int32_t coordinate) const;
  void paintCell(FXPaintDevice* device, int32_t index, int32_t x, int32_t y, int32_t w,
                 int32_t h);
  void paintFiller(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void noticeTarget(uint32_t type, int32_t index);
  void deleteItems();
};
