#pragma once
// A framed window inside an MDI client: title bar with the window-menu button, the title and up
// to four caption buttons, a border, and one content window (the child made after the frame's
// own buttons). It moves and resizes by dragging its title bar and border with an inverted
// outline, maximises, minimises and restores itself keeping its normal and minimised geometry,
// and tells the client when it takes the focus. Every top-level window's frame is one of these.
// The client owns the frame; the frame owns its buttons and content. GUI thread only.

#include <cstdint>
#include <vector>

#include "toolkit/draw/rectangle.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/windows/composite.h"

class FXFont;
class FXIcon;
class FXMDIClient;
class FXMDIDeleteButton;
class FXMDIMaximizeButton;
class FXMDIMinimizeButton;
class FXMDIRestoreButton;
class FXMDIWindowButton;
class FXPopup;

// State bits of the frame's option word.
inline constexpr uint32_t MdiMaximized = 0x100;
inline constexpr uint32_t MdiMinimized = 0x200;
inline constexpr uint32_t MdiMaximizedFrame = 0x400;
// The frame of a top-level window: no default decorations, maximised as MdiMaximizedFrame.
inline constexpr uint32_t MdiTopFrame = 0x800;
inline constexpr uint32_t MdiStateMask = MdiMaximized | MdiMinimized | MdiMaximizedFrame;

// Decoration bits.
inline constexpr uint32_t MdiTitle = 0x20000;
inline constexpr uint32_t MdiMinimizeButton = 0x40000;
inline constexpr uint32_t MdiMaximizeButton = 0x80000;
inline constexpr uint32_t MdiCloseButton = 0x100000;
inline constexpr uint32_t MdiBorder = 0x200000;
inline constexpr uint32_t MdiResizable = 0x400000;
inline constexpr uint32_t MdiMenuButton = 0x800000;
// The title in the application's normal font instead of the bold one.
inline constexpr uint32_t MdiNormalFont = 0x1000000;
inline constexpr uint32_t DecorMask = 0xFE0000;

class FXMDIChild : public FXComposite {
  FX_CLASS(FXMDIChild)

 public:
  // Drag hit codes: edges combine (top-left = 5, bottom-right = 10); the title bar moves.
  enum : uint8_t {
    DragNone = 0,
    DragTop = 1,
    DragBottom = 2,
    DragLeft = 4,
    DragRight = 8,
    DragTopLeft = 5,
    DragBottomLeft = 6,
    DragTopRight = 9,
    DragBottomRight = 10,
    DragTitle = 15,
  };
  // Bit of the drag mode: the band is on the screen.
  static constexpr uint8_t DragBandDrawn = 0x10;
  // The width of each resize zone along the frame's edges.
  static constexpr int32_t ResizeZone = 20;

  // Object loading: empty title, border width 5.
  FXMDIChild();
  // Linked last in the client's list; without MdiTopFrame every decoration is on.
  FXMDIChild(FXMDIClient* client, const FXUnicodeString& title, FXIcon* icon = nullptr,
             FXPopup* menu = nullptr, uint32_t options = 0, int32_t x = 0, int32_t y = 0,
             int32_t width = 0, int32_t height = 0);
  // Unlinks from the client (clearing its active child when this one); the composite then
  // deletes the buttons and the content.
  ~FXMDIChild() override;

  // Unmatched messages go to the content window.
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void create() override;
  void detach() override;
  void resize(int32_t width, int32_t height) override;
  void layout() override;
  // The size of a minimised child.
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void move(int32_t x, int32_t y) override;
  void position(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void getShapeRegion(FXRegion& region) override;

  // The frame's own virtual operations, in their fixed order.
  virtual int32_t frameWidthFor(int32_t contentWidth);
  virtual int32_t frameHeightFor(int32_t contentHeight);
  virtual int32_t getMinFrameWidth();
  virtual int32_t getMinFrameHeight();
  virtual void maximize(bool notify = false);
  virtual void minimize(bool notify = false);
  virtual void restore(bool notify = false);

  void setTitle(const FXUnicodeString& text);
  const FXUnicodeString& getTitle() const { return title; }
  void setIcon(FXIcon* icon);
  FXIcon* getIcon() const;
  void setMenu(FXPopup* menu);
  FXPopup* getMenu() const;
  // A null font stops the program.
  void setFont(FXFont* newFont);
  FXFont* getFont() const { return font; }
  void setBaseColor(uint32_t colour);
  void setHiliteColor(uint32_t colour);
  void setShadowColor(uint32_t colour);
  void setBorderColor(uint32_t colour);
  void setTitleColor(uint32_t colour);
  void setTitleBackColor(uint32_t colour);
  uint32_t getBaseColor() const { return baseColor.getColor(); }
  uint32_t getHiliteColor() const { return hiliteColor.getColor(); }
  uint32_t getShadowColor() const { return shadowColor.getColor(); }
  uint32_t getBorderColor() const { return borderColor.getColor(); }
  uint32_t getTitleColor() const { return titleColor.getColor(); }
  uint32_t getTitleBackColor() const { return titleBackColor.getColor(); }
  // Replaces the bits under DecorMask.
  void setDecorations(uint32_t decorations);
  uint32_t getDecorations() const { return options & DecorMask; }

  // Either kind of maximised state when `eitherKind`, else MdiMaximized only.
  bool isMaximized(bool eitherKind = false) const;
  bool isMinimized() const { return (options & MdiMinimized) != 0; }
  bool isMaximizedFrame() const { return (options & MdiMaximizedFrame) != 0; }
  // The child after the close button; none when the frame has no content.
  FXWindow* getContentWindow() const;
  // Neighbours in the client's list.
  FXMDIChild* getNext() const { return nextChild; }
  FXMDIChild* getPrev() const { return prevChild; }
  void setNext(FXMDIChild* child) { nextChild = child; }
  void setPrev(FXMDIChild* child) { prevChild = child; }
  FXMDIClient* getClient() const;
  // Shows and hides the caption buttons by decorations and state.
  void updateButtons();

  // The caption buttons.
  FXMDIWindowButton* getWindowButton() const { return windowButton; }
  FXMDIMinimizeButton* getMinimizeButton() const { return minimizeButton; }
  FXMDIRestoreButton* getRestoreButton() const { return restoreButton; }
  FXMDIMaximizeButton* getMaximizeButton() const { return maximizeButton; }
  FXMDIDeleteButton* getCloseButton() const { return closeButton; }
  int32_t getFrameBorder() const { return borderWidth; }
  // The theme may set it from its border-width hook at create.
  void setFrameBorder(int32_t width) { borderWidth = width; }

  // The drag code at a point in the frame.
  uint8_t hitCode(int32_t x, int32_t y);
  // Title heights: classic; for layout (a theme's value as it is); for the hit test and the
  // frame geometry (a theme's value less the border). 0 without MdiTitle except the classic.
  int32_t classicTitleHeight();
  int32_t layoutTitleHeight();
  int32_t frameTitleHeight();
  // How many units of the title fit in `room` pixels of the title bar, and whether "..." follows
  // them: a title wider than the room keeps as many units as fit beside "...", and at least one
  // unit, shown alone when even "..." does not fit beside it.
  int32_t titleUnitsShown(int32_t room, bool& withEllipsis) const;
  // The drag state, for the theme and tests: the band in the frame's coordinates.
  uint8_t getDragMode() const { return dragMode; }
  FXRectangle getBand() const;
  int32_t getNormalX() const { return normalX; }
  int32_t getNormalY() const { return normalY; }
  int32_t getNormalWidth() const { return normalWidth; }
  int32_t getNormalHeight() const { return normalHeight; }
  int32_t getMinimizedX() const { return minimizedX; }
  int32_t getMinimizedY() const { return minimizedY; }
  int32_t getMinimizedWidth() const { return minimizedWidth; }
  int32_t getMinimizedHeight() const { return minimizedHeight; }

  // The inverted outline at a rectangle in the frame's coordinates: drawn twice it leaves no
  // trace. Drawn on the client over its children.
  void drawRubberBand(int32_t x, int32_t y, int32_t w, int32_t h);
  // The outline animation between two rectangles in the client's coordinates; nothing when
  // not created or the application's animation speed is 0.
  void animateRect(int32_t fromX, int32_t fromY, int32_t fromW, int32_t fromH, int32_t toX,
                   int32_t toY, int32_t toW, int32_t toH);
  // The outlines the animation draws, in 5 % steps from one rectangle to the other; steps too
  // small for a frame of `border` are left out.
  static std::vector<FXRectangle> animationFrames(const FXRectangle& from, const FXRectangle& to,
                                                  int32_t border);

  // Frame geometry for a framed top-level window, given its content's; each does nothing while
  // maximised or minimised as an ordinary child.
  void moveForContent(int32_t x, int32_t y);
  void resizeForContent(int32_t width, int32_t height);
  void positionForContent(int32_t x, int32_t y, int32_t width, int32_t height);
  void addFrameSize(FXRectangle& rectangle);

  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onClose(FXObject* sender, uint32_t selector, void* data);
  int32_t onCloseDocument(FXObject* sender, uint32_t selector, void* data);
  int32_t onDelete(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelected(FXObject* sender, uint32_t selector, void* data);
  int32_t onDeselected(FXObject* sender, uint32_t selector, void* data);
  int32_t onStateToTarget(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusSelf(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdMdiClose(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdMdiMaximize(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdMdiMinimize(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdMdiRestore(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdMdiWindow(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdMenuCaption(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdMenuWindow(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDelete(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdClose(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdMaximize(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdMinimize(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdRestore(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdContextMenu(FXObject* sender, uint32_t selector, void* data);

 private:
  void makeButtons(FXIcon* icon, FXPopup* menu);
  void linkIntoClient(FXMDIClient* client);
  void unlinkFromClient();
  void changeColour(FXColorValue& value, uint32_t colour);
  // Records the current geometry as the normal or the minimised one by the state.
  void recordGeometry();
  void layoutClassic();
  void layoutMaximizedFrame(int32_t titleHeight);
  void paintEdges(FXPaintDevice* device);
  void paintTitle(FXPaintDevice* device);
  // The band's new rectangle for the pointer at x, y during a resize or move drag.
  bool dragBandTo(int32_t x, int32_t y, bool moved);
  void beginDrag(uint8_t code, int32_t x, int32_t y);
  void eraseBand();
  void strokeBand(FXPaintDevice& device, const FXRectangle& band);
  // The caption buttons repaint on focus changes under themes that ask so.
  void updateCaptionButtons();
  // Damages what the active state changes: the title bar. An expose is one rectangle around
  // what is damaged, so damage to the border too would repaint the whole content with it.
  void updateTitleBar();
  // The window button's back colour follows the title bar.
  void setWindowButtonBack(const FXColorValue& colour);
  // The next (or previous) frame in the client's list that is shown and allowed input.
  FXMDIChild* availableSibling(bool forwards) const;

  FXUnicodeString title;
  FXMDIWindowButton* windowButton = nullptr;
  FXMDIMinimizeButton* minimizeButton = nullptr;
  FXMDIRestoreButton* restoreButton = nullptr;
  FXMDIMaximizeButton* maximizeButton = nullptr;
  FXMDIDeleteButton* closeButton = nullptr;
  FXFont* font = nullptr;
  FXColorValue baseColor;
  FXColorValue hiliteColor;
  FXColorValue shadowColor;
  FXColorValue borderColor;
  FXColorValue titleColor;
  FXColorValue titleBackColor;
  int32_t minimizedX = 0;
  int32_t minimizedY = 0;
  int32_t minimizedWidth = 0;
  int32_t minimizedHeight = 0;
  int32_t normalX = 0;
  int32_t normalY = 0;
  int32_t normalWidth = 0;
  int32_t normalHeight = 0;
  int32_t grabX = 0;
  int32_t grabY = 0;
  int32_t bandX = 0;
  int32_t bandY = 0;
  int32_t bandWidth = 0;
  int32_t bandHeight = 0;
  uint8_t dragMode = 0;
  int32_t borderWidth = 5;
  FXMDIChild* nextChild = nullptr;
  FXMDIChild* prevChild = nullptr;
};
