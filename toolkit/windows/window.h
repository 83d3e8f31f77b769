#pragma once
// The base of every window and widget: a node of the one window tree under the root window, with
// its place in the parent, size, state flags, options, target and message, the settings section
// its geometry is kept under and, once created, a graphics-layer window that stands for it on the
// screen. A parent owns its children (a composite deletes them); the other links own nothing.
// GUI thread only.

#include <cstdint>

#include "toolkit/core/weak_handle.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/drawable.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/region.h"
#include "toolkit/fwd.h"
#include "toolkit/text/unicode_string.h"

class FXAccelTable;
class FXPaintDevice;
class FXWindow;
class GrWindow;

// The platform half of a window: contexts over its graphics-layer window and whether its
// settings were read.
class FXWindowCore : public FXDrawableCore {
 public:
  // Bit of `state`: readSettings has run for the window.
  static constexpr uint8_t SettingsRead = 0x1;
  // Bits of the window's waiting geometry: the hidden platform window still waits for the
  // window's position or shape.
  static constexpr uint8_t PlacePending = 0x2;
  static constexpr uint8_t ShapePending = 0x4;

  using FXDrawableCore::FXDrawableCore;

  // A context over the window's graphics-layer window; none while it has none.
  GrContext* acquireContext() override;
  void releaseContext(GrContext* context) override;
  // The same with the children's areas included.
  GrContext* acquireContextWithChildren() override;
  void releaseContextWithChildren(GrContext* context) override;

  FXWindow* getWindow() const;
  uint8_t state = 0;
  // Index in the list of windows whose platform geometry waits; -1 when not listed.
  int32_t geometrySlot = -1;
};

class FXWindow : public FXDrawable {
  FX_CLASS(FXWindow)

 public:
  // State flags, shared by every window class.
  enum : uint32_t {
    FlagShown = 0x1,
    FlagEnabled = 0x2,
    FlagUpdate = 0x4,
    FlagDropTarget = 0x8,
    FlagFocused = 0x10,
    FlagNeedsLayout = 0x20,
    FlagRecalc = 0x40,
    FlagTip = 0x80,
    FlagHelp = 0x100,
    FlagDefault = 0x200,
    FlagInitial = 0x400,
    FlagShell = 0x800,
    FlagActive = 0x1000,
    FlagPressed = 0x2000,
    FlagCaret = 0x4000,
    FlagChanged = 0x8000,
    FlagPopup = 0x200000,
    FlagPopupOpen = 0x400000,
    FlagWindowless = 0x800000,
    FlagDoubleBuffered = 0x1000000,
    FlagWindowlessSubtree = 0x2000000,
    FlagHasWindowlessChildren = 0x4000000,
    FlagHiddenWithOwner = 0x8000000,
    FlagAncestorHidden = 0x10000000,
    FlagUpdateOnDemand = 0x20000000,
    FlagCreated = 0x40000000,
  };

  // The option bits that are layout hints.
  static constexpr uint32_t LayoutHintMask = 0x0FBF;
  // Flags of the constructor forms.
  static constexpr uint32_t ChildFlags = 0x66;
  static constexpr uint32_t TopLevelFlags = 0x866;
  static constexpr uint32_t RootFlags = 0x867;

  // Message identifiers; subclasses number theirs from IdLast.
  enum : uint32_t {
    IdNone = 0,
    IdHide,
    IdShow,
    IdToggleShown,
    IdLower,
    IdRaise,
    IdDelete,
    IdDisable,
    IdEnable,
    IdUncheck,
    IdCheck,
    IdUncheckRadio,
    IdCheckRadio,
    IdSetIndeterminate,
    IdRedraw,
    IdAutoScroll,
    IdBlink,
    IdHScrolled,
    IdVScrolled,
    IdSetValue,
    IdSetIntValue,
    IdSetRealValue,
    IdSetStringValue,
    IdSetIntRange,
    IdSetRealRange,
    IdGetIntValue,
    IdGetRealValue,
    IdGetStringValue,
    IdGetIntRange,
    IdGetRealRange,
    IdQueryTip,
    IdQueryHelp,
    IdQueryHelpTopic,
    IdQueryShellValue,
    IdContextMenu = 35,
    IdContextHelp,
    IdHotKey,
    IdAccelerator,
    IdUnpost,
    IdPost,
    IdMdiTileHorizontal,
    IdMdiTileVertical,
    IdMdiCascade,
    IdMdiMaximize,
    IdMdiMinimize,
    IdMdiRestore,
    IdMdiClose,
    IdMdiWindow,
    IdMdiMenuWindow,
    IdMdiMenuMinimize,
    IdMdiMenuRestore,
    IdMdiMenuClose,
    IdMdiNext,
    IdMdiPrev,
    IdMdiCloseDocument = 56,
    IdMdiCloseAll,
    IdOwnedWindows = 59,
    IdPendingUpdate,
    IdAncestorShown,
    IdLast,
  };

  // Default form, for object loading: the links hold the deleted-window mark, flags 0x66.
  FXWindow();
  // Root form: no links, shown, a shell, 1 x 1 with the layout-keeping options.
  FXWindow(FXApp* application, FXVisual* visual);
  // Top-level form: a child of the application's root window, owned by `owner`, not shown.
  FXWindow(FXApp* application, FXWindow* owner, uint32_t options, int32_t x, int32_t y,
           int32_t width, int32_t height);
  // Child form: linked last under `parent`, which also owns it; not shown.
  FXWindow(FXWindow* parent, uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height);
  // Unlinks from the parent and tells the application; neither destroys the platform window nor
  // deletes children.
  ~FXWindow() override;
  FXWindow(const FXWindow&) = delete;
  FXWindow& operator=(const FXWindow&) = delete;

  // The virtual operations of the window family, in their fixed order.

  // The drawable's part, then the links, cursors, table and target as references, then message,
  // x, y, back colour, options and sibling number. Flags are not saved.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void create() override;
  void detach() override;
  void destroy() override;
  void resize(int32_t width, int32_t height) override;
  virtual bool isPopupKind() const;
  virtual void layout();
  // Paints the rectangle now, on `device` or on a device of its own.
  virtual void paintTree(const FXRectangle& rectangle, FXPaintDevice* device = nullptr);
  // Drops the back buffer and schedules a repaint of the whole window.
  virtual void invalidate();
  virtual int32_t getDefaultWidth();
  virtual int32_t getDefaultHeight(int32_t width);
  virtual int32_t defaultWidthForHeight(int32_t height);
  virtual bool canFocus() const;
  virtual void setFocus();
  virtual void killFocus();
  // 1: become the shell's default window; 0: stop being it; 2: only refresh the default's look.
  virtual void setDefault(int32_t mode);
  virtual void paint(FXPaintDevice* device, const FXRectangle& rectangle);
  virtual void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle);
  virtual void enable();
  virtual void disable();
  virtual void raise();
  virtual void lower();
  virtual void move(int32_t x, int32_t y);
  // A move of content under a viewport: what stays in view is copied on the screen and only
  // what came into view repaints. Where that cannot be done, a plain `move`.
  void moveKeepingPixels(int32_t x, int32_t y);
  virtual void position(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void requestLayout();
  virtual void updateFromTarget(uint32_t mask);
  virtual void reparent(FXWindow* newParent);
  virtual void repaintRect(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void repaint();
  virtual void show();
  virtual void hide();
  virtual bool routesKeys() const;
  // Whether the point, in the parent's coordinates, lies inside (left and top edges inside).
  virtual bool contains(int32_t x, int32_t y) const;
  virtual void setBackColor(const FXColorValue& colour);
  virtual bool allowsInputWhenModal() const;
  virtual void getShapeRegion(FXRegion& region);
  virtual FXWindow* getFocusWindow() const;
  virtual void setPopupOpen(bool open);
  virtual void writeSettings();
  virtual bool readSettings();
  // The window that takes a point in this window's coordinates: itself here.
  virtual FXWindow* childAtPoint(int32_t x, int32_t y);
  // The window's value in its shell's map; the parent answers here, 0 without one.
  virtual int32_t lookupShellValue(FXWindow* window);

  // The tree.
  FXWindow* getParent() const { return parent; }
  FXWindow* getOwner() const { return owner; }
  FXWindow* getFirst() const { return first; }
  FXWindow* getLast() const { return last; }
  FXWindow* getNext() const { return next; }
  FXWindow* getPrev() const { return prev; }
  FXWindow* getFocus() const { return focus; }
  int32_t getSiblingNumber() const { return siblingNumber; }
  FXWindow* getShell() const;
  FXWindow* getRoot() const;
  bool isShell() const { return (flags & FlagShell) != 0; }
  bool containsChild(const FXWindow* window) const;
  bool isChildOf(const FXWindow* window) const;
  static FXWindow* commonAncestor(FXWindow* a, FXWindow* b);
  int32_t numChildren() const;
  int32_t indexOfChild(const FXWindow* child) const;
  FXWindow* childAtIndex(int32_t index) const;
  FXWindow* getActiveChild() const;
  FXWindow* getChildAt(int32_t x, int32_t y) const;
  void linkBefore(FXWindow* sibling);
  void linkAfter(FXWindow* sibling);

  // Coordinates.
  void translateToScreen(int16_t& x, int16_t& y) const;
  void translateFromScreen(int16_t& x, int16_t& y) const;
  // Up to `ancestor`, the parent when none.
  void translateToAncestor(int16_t& x, int16_t& y, const FXWindow* ancestor = nullptr) const;
  void translateFromAncestor(int16_t& x, int16_t& y, const FXWindow* ancestor = nullptr) const;
  bool getCursorPosition(int32_t& x, int32_t& y, uint32_t& buttons) const;

  // Geometry and state.
  int32_t getX() const { return xpos; }
  int32_t getY() const { return ypos; }
  void setX(int32_t x);
  void setY(int32_t y);
  void setWidth(int32_t width);
  void setHeight(int32_t height);
  void setLayoutHints(uint32_t hints);
  uint32_t getLayoutHints() const { return options & LayoutHintMask; }
  uint32_t getOptions() const { return options; }
  uint32_t getFlags() const { return flags; }
  // For containers that keep state bits of other windows (a shell hiding its owned windows).
  void setFlagBits(uint32_t bits, bool on) { flags = on ? (flags | bits) : (flags & ~bits); }
  bool isShown() const { return (flags & FlagShown) != 0; }
  bool isEnabled() const {
    return (flags & (FlagEnabled | FlagShown)) == (FlagEnabled | FlagShown);
  }
  bool isActive() const { return (flags & FlagActive) != 0; }
  bool isDefault() const { return (flags & FlagDefault) != 0; }
  bool isInitial() const { return (flags & FlagInitial) != 0; }
  void dropEnable() { flags |= FlagDropTarget; }
  void dropDisable() { flags &= ~uint32_t(FlagDropTarget); }
  bool isDropEnabled() const { return (flags & FlagDropTarget) != 0; }
  void enableTargetUpdate() { flags |= FlagUpdateOnDemand; }
  // MsgUpdate to this window and every descendant.
  void forceRefresh();
  // For the update walk: a window shown before its first layout appears once it is laid out.
  void showAfterLayout();
  bool hasPlatformWindow() const { return platformHandle != nullptr; }
  // Hidden platform windows take their geometry late: any look at one applies what waits.
  GrWindow* platformWindow() const {
    if (pendingGeometryCount != 0) applyPendingGeometry();
    return grWindow();
  }
  // Gives every hidden platform window the position and shape its window waits to give it.
  static void applyPendingGeometry();
  void makeWindowless();
  void invalidateTree();
  const FXColorValue& getBackColor() const { return backColor; }
  const char16_t* getSettingsName() const { return settingsName; }
  // The settings section; set by the code that builds the window.
  void setSettingsName(const char16_t* name) { settingsName = name; }
  uint32_t getPendingUpdate() const { return pendingUpdate; }
  void addPendingUpdate(uint32_t bits) { pendingUpdate |= bits; }
  void clearPendingUpdate(uint32_t bits) { pendingUpdate &= ~bits; }

  // Target and message.
  FXObject* getTarget() const { return target.get(); }
  void setTarget(FXObject* object) { target = FXWeakHandle(object); }
  uint32_t getSelector() const { return message; }
  void setSelector(uint32_t identifier) { message = identifier; }
  FXAccelTable* getAccelTable() const { return accelTable; }
  void setAccelTable(FXAccelTable* table) { accelTable = table; }

  // Focus, default and initial windows.
  bool hasFocus() const { return (flags & FlagFocused) != 0; }
  FXWindow* findDefault();
  void setInitial(bool enable);
  FXWindow* findInitial();

  // Grabs and cursors.
  void grab();
  void ungrab();
  bool grabbed() const;
  void grabKeyboard();
  void ungrabKeyboard();
  bool grabbedKeyboard() const;
  void setDefaultCursor(FXCursor* cursor);
  void setDragCursor(FXCursor* cursor);
  FXCursor* getDefaultCursor() const { return defaultCursor; }
  FXCursor* getDragCursor() const { return dragCursor; }
  bool underCursor() const;

  // Hot keys in the nearest accelerator table up the parents.
  uint32_t addHotKey(uint32_t code);
  void removeHotKey(uint32_t code);

  // Data exchange through the selection, the clipboard and drag-and-drop (window_exchange.cpp,
  // window_drag.cpp). Channels: FXChannelSelection, FXChannelClipboard, FXChannelDrag. Every
  // block handed out (type lists, data) belongs to the receiver, who frees it with fxfree.
  // The drag type of plain UTF-16 text; the others are registered by the classes that use them.
  static constexpr uint32_t dragTypeString = 1;
  static uint32_t dragTypeDelete;
  static uint32_t dragTypeText;
  static uint32_t dragTypeColor;
  static uint32_t dragTypeUriList;
  // Their type names.
  static const FXUnicodeString deleteTypeName;
  static const FXUnicodeString textTypeName;
  static const FXUnicodeString colorTypeName;
  static const FXUnicodeString uriListTypeName;
  bool acquireSelection(const uint32_t* types, uint32_t count);
  bool releaseSelection();
  bool hasSelection() const;
  bool acquireClipboard(const uint32_t* types, uint32_t count);
  bool releaseClipboard();
  bool ownsClipboard() const;
  bool getDNDTypes(uint32_t channel, uint32_t*& types, uint32_t& count) const;
  bool offeredDNDType(uint32_t channel, uint32_t type) const;
  bool getDNDData(uint32_t channel, uint32_t type, uint8_t*& data, uint32_t& size) const;
  // Takes `data` (an fxmalloc block) over; for the owner while it answers a request.
  bool setDNDData(uint32_t channel, uint32_t type, uint8_t* data, uint32_t size) const;
  bool getDNDText(uint32_t channel, uint32_t type, FXUnicodeString& text) const;
  bool setDNDText(uint32_t channel, uint32_t type, const FXUnicodeString& text) const;
  // The source's side of a drag; actions 2 copy, 3 move, 4 and 5 further actions.
  bool beginDrag(const uint32_t* types, uint32_t count);
  bool handleDrag(int32_t x, int32_t y, uint32_t action);
  bool endDrag(bool drop);
  bool isDragging() const;
  uint32_t didAccept() const;
  // The target's side: 0 refuses, 1 accepts the requested action, others accept that action.
  bool isDropTarget() const;
  uint32_t getDragAction() const;
  void acceptDrop(uint32_t action) const;
  void setDragRectangle(int32_t x, int32_t y, int32_t width, int32_t height) const;
  void clearDragRectangle() const;

  // Repaint scheduling.
  void updateRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void update();
  void scroll(int32_t x, int32_t y, int32_t width, int32_t height, int32_t dx, int32_t dy);
  FXImage* getBackBuffer() const { return backBuffer; }
  const FXRegion& getValidRegion() const { return validRegion; }

  // Message handlers.
  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onAnswerZero(FXObject* sender, uint32_t selector, void* data);
  int32_t onToTarget(FXObject* sender, uint32_t selector, void* data);
  int32_t onMouseWheel(FXObject* sender, uint32_t selector, void* data);
  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onDestroyed(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusSelf(FXObject* sender, uint32_t selector, void* data);
  int32_t onButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdToggleShown(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdDelete(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdShow(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHide(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdToggleShown(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdRaise(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdLower(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdEnable(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDisable(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdRedraw(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDelete(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdContextHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdQueryShellValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAncestorShown(FXObject* sender, uint32_t selector, void* data);
  int32_t onChgPendingUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onScreenChange(FXObject* sender, uint32_t selector, void* data);
  int32_t onChangeList(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyboardLayout(FXObject* sender, uint32_t selector, void* data);
  // Selection and clipboard lost and gained: to the target, answering 1.
  int32_t onOwnershipChange(FXObject* sender, uint32_t selector, void* data);

 protected:
  // The all-ones pointer value that marks the links of a deleted or loading window.
  static FXWindow* deletedMark() { return reinterpret_cast<FXWindow*>(~uintptr_t(0)); }
  // Sends the target `type` with the window's message and `data`; 0 without a target.
  int32_t notifyTarget(uint32_t type, void* data);
  // The platform window's screen position, or the parent's plus x, y for a window without one.
  void screenOrigin(int32_t& x, int32_t& y) const;
  // Stops the program unless the window is created, naming the operation.
  void requireCreated(const char* operation) const;
  // Moves the platform window to x, y in the parent's platform window.
  void movePlatformWindow();
  void platformOrigin(int32_t& x, int32_t& y) const;
  // Gives the platform window the shape of getShapeRegion.
  void reshapePlatformWindow();
  // Reshapes and moves the platform window as `pending` (`FXWindowCore::ShapePending`,
  // `PlacePending`) asks: to the place asked for before the reshape, whose report at the old
  // place may rewrite the window's own, unless a layout during that report placed it anew.
  void givePlatformGeometry(uint8_t pending);
  // A hidden platform window shows nothing to damage and a single-buffered one keeps no valid
  // region: a layout of a tree not yet shown skips the graphics layer's region work.
  bool damageGoesNowhere() const;
  // Whether the platform window already stands at x, y with nothing of it waiting.
  bool platformWindowInPlace() const;
  // `position` of a created or windowless window: the screen and the layout follow.
  void positionShown(int32_t x, int32_t y, int32_t newWidth, int32_t newHeight);
  // Defers the move or reshape (`FXWindowCore::PlacePending`, `ShapePending`) of a hidden
  // platform window to its show or the next look at it; false when it is shown and must follow
  // now. A layout of a hidden tree then touches each platform window once, not once a move.
  bool deferPlatformGeometry(uint8_t pending) {
    // Listed already, so hidden: its show applies the waiting geometry first.
    if (geometryPending == 0) return listPendingGeometry(pending);
    geometryPending |= pending;
    return true;
  }
  // deferPlatformGeometry of a window not listed yet.
  bool listPendingGeometry(uint8_t pending);
  // Forgets what waits, for a platform window that goes away.
  void dropPendingGeometry();
  // The platform window as it stands, with no pending geometry applied.
  GrWindow* grWindow() const { return static_cast<GrWindow*>(platformHandle); }
  // Whether the graphics layer shows the platform window; true without one and for windowless.
  bool platformWindowVisible() const;
  void linkLastUnder(FXWindow* newParent);
  void unlink();

  // What a layout reads and writes of each child sits first, beside the drawable's size, vtable
  // and core: a pass over a thousand children then touches two cache lines of each, not four.
  FXWindow* next;
  int32_t xpos;
  int32_t ypos;
  uint32_t flags;
  uint32_t options;

 public:
  // What the horizontal frame allots to this child during its layout pass.
  int16_t allotX = 0;
  int16_t allotWidth = 0;
  // The default height for the allotted width, as the frame's default height last asked it.
  int32_t allotHeight = 0;

 private:
  // What the hidden platform window waits for (`FXWindowCore::PlacePending`, `ShapePending`);
  // non-zero exactly while the window is listed, which only a hidden platform window is. Kept
  // beside the layout's fields: a layout of a hidden tree then reads neither the platform window
  // nor the core of each window it places.
  uint8_t geometryPending = 0;

 protected:
  FXWindow* parent;
  FXWindow* owner;
  FXWindow* first;
  FXWindow* last;
  FXWindow* prev;
  FXWindow* focus;
  int32_t siblingNumber;
  FXCursor* defaultCursor;
  FXCursor* dragCursor;
  FXAccelTable* accelTable;
  // Weak: a deleted target reads as gone and is reported, never called.
  FXWeakHandle target;
  uint32_t message;
  FXColorValue backColor;
  const char16_t* settingsName;
  FXImage* backBuffer;
  FXRegion validRegion;
  uint32_t pendingUpdate;

 private:
  void initialiseFields(FXWindow* parentLink, FXWindow* ownerLink, uint32_t initialFlags,
                        uint32_t initialOptions, int32_t x, int32_t y);
  FXWindowCore* windowCore() const { return static_cast<FXWindowCore*>(core); }
  // Windows listed by deferPlatformGeometry (GUI thread only).
  static inline int32_t pendingGeometryCount = 0;
  // Set while onUpdate hands the pending-update mask to updateFromTarget with
  // FlagUpdateOnDemand cleared: the window's own ask still reaches the target.
  bool askingOnDemand = false;
};
