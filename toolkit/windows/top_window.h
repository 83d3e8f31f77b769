#pragma once
// The titled top-level window that every dialog and main window derives from. There is no window
// manager: once created, the window lives as the content of a frame (an FXTopMDIChild in the root
// window's MDI client) that draws the title bar, border and caption buttons and does the moving,
// resizing, maximising and minimising. The window's x, y, width and height are those of its
// content; the frame is placed around them. The window owns its accelerator table; icons are the
// caller's. GUI thread only.

#include <cstdint>

#include "toolkit/text/unicode_string.h"
#include "toolkit/windows/shell.h"

class FXTopMDIChild;
class FXTopWindowCore;

// Normal, maximised or minimised with the frame's normal (restored) geometry, decorations
// included. Kept in 16 bits as the registry entries are.
struct FXTopWindowState {
  static constexpr int32_t StateNone = -1;
  static constexpr int32_t StateNormal = 0;
  static constexpr int32_t StateMaximized = 6;
  static constexpr int32_t StateMinimized = 7;

  int32_t state = StateNone;
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;
};

class FXTopWindow : public FXShell {
  FX_CLASS(FXTopWindow)
  friend class FXTopMDIChild;

 public:
  static constexpr uint32_t IdMinimize = FXShell::IdLast;
  static constexpr uint32_t IdRestore = IdMinimize + 1;
  static constexpr uint32_t IdMaximize = IdRestore + 1;
  static constexpr uint32_t IdLast = IdMaximize + 1;

  // Where showPlaced and place put the window; 1 keeps the geometry like 0.
  enum : int32_t {
    PlaceAsIs = 0,
    PlaceOnScreen = 2,
    PlaceNearCursor = 3,
    PlaceOverOwner = 4,
    PlaceScreenCentre = 5,
    PlaceFullScreen = 6,
  };

  // The option bits handed to the frame: its decorations (DecorMask) and MdiNormalFont.
  static constexpr uint32_t FrameOptionMask = 0x1FE0000;

  // Hot keys: Alt+Space and the Menu key open the window menu, F1 asks for help.
  static constexpr uint32_t HotKeyAltSpace = 0x80020;
  static constexpr uint32_t HotKeyHelp = 0xFFBE;
  static constexpr uint32_t HotKeyMenu = 0xFF67;

  // Object loading, through derived classes' factories.
  FXTopWindow();
  // A window of the application, without owner.
  FXTopWindow(FXApp* application, const FXUnicodeString& title, FXIcon* icon, FXIcon* miniIcon,
              uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
              int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom,
              int32_t hSpacing, int32_t vSpacing);
  // A window that belongs to `owner`; the Menu key also opens its window menu.
  FXTopWindow(FXWindow* owner, const FXUnicodeString& title, FXIcon* icon, FXIcon* miniIcon,
              uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
              int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom,
              int32_t hSpacing, int32_t vSpacing);
  ~FXTopWindow() override;

  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // Frames the window: reads its settings, makes the frame and the placeholder content and takes
  // the content's graphics-layer window as its own.
  void create() override;
  void detach() override;
  // Writes the settings while the frame exists, then deletes the frame.
  void destroy() override;
  // Not below getMinWidth x getMinHeight once created, 1 x 1 before.
  void resize(int32_t width, int32_t height) override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  // One top-level window holds the application's focus at a time.
  void setFocus() override;
  void killFocus() override;
  void raise() override;
  void lower() override;
  void move(int32_t x, int32_t y) override;
  void position(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // showPlaced(PlaceOverOwner).
  void show() override;
  void hide() override;
  void setPopupOpen(bool open) override;
  void writeSettings() override;
  bool readSettings() override;
  void onCreateHook() override;

  // The frame's outer size for a content rectangle, unless the frame is minimised or maximised as
  // an ordinary child.
  virtual void addFrameSize(int16_t& x, int16_t& y, int16_t& width, int16_t& height);
  // Shows the frame and the window; a kept state is applied instead of the placement.
  virtual void showPlaced(int32_t placement);
  virtual void maximize();
  virtual void minimize();
  virtual void restore();
  virtual void getWindowState(FXTopWindowState& record);
  // Applies the record when shown or `apply`; otherwise keeps it for the first showPlaced.
  virtual void setWindowState(const FXTopWindowState& record, bool apply);
  virtual int32_t getMinWidth();
  virtual int32_t getMinHeight();

  void setTitle(const FXUnicodeString& text);
  const FXUnicodeString& getTitle() const { return title; }
  void setIcon(FXIcon* newIcon);
  FXIcon* getIcon() const { return icon; }
  void setMiniIcon(FXIcon* newIcon);
  FXIcon* getMiniIcon() const { return miniIcon; }
  void setDecorations(uint32_t bits);
  uint32_t getDecorations() const;
  void setPackingHints(uint32_t bits);
  uint32_t getPackingHints() const;
  void setPadTop(int32_t pad);
  void setPadBottom(int32_t pad);
  void setPadLeft(int32_t pad);
  void setPadRight(int32_t pad);
  void setHSpacing(int32_t spacing);
  void setVSpacing(int32_t spacing);
  int32_t getPadTop() const { return padTop; }
  int32_t getPadBottom() const { return padBottom; }
  int32_t getPadLeft() const { return padLeft; }
  int32_t getPadRight() const { return padRight; }
  int32_t getHSpacing() const { return hSpacing; }
  int32_t getVSpacing() const { return vSpacing; }
  bool isMaximized() const;
  bool isMinimized() const;
  // Moves and sizes the window by placement code.
  void place(int32_t placement);

  // The frame around the window, none while not created.
  FXTopMDIChild* getFrame() const;
  FXTopWindowCore* topCore() const;

  int32_t onClose(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusUp(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusLeft(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusRight(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdMinimize(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdRestore(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdMaximize(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdContextMenu(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXUnicodeString title;
  FXIcon* icon = nullptr;
  FXIcon* miniIcon = nullptr;
  int32_t padTop = 0;
  int32_t padBottom = 0;
  int32_t padLeft = 0;
  int32_t padRight = 0;
  int32_t hSpacing = 0;
  int32_t vSpacing = 0;
  FXTopWindowState kept;

 private:
  void initialise(const FXUnicodeString& text, FXIcon* largeIcon, FXIcon* smallIcon, int32_t x,
                  int32_t y, int32_t w, int32_t h, int32_t pl, int32_t pr, int32_t pt, int32_t pb,
                  int32_t hs, int32_t vs);
  void makeFrame();
  void finishCreate();
  void deleteFrame();
  void changeSpacing(int32_t& field, int32_t value);
  // Moves the frame around a content rectangle into the root window and gives back the content
  // rectangle of the result.
  void clampFrameToRoot(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
  void requestRootLayout();
  // The window's minimum size: getMinWidth x getMinHeight once created, else 1 x 1.
  void raiseToMinimum(int32_t& w, int32_t& h);
  // Applies the kept state, its frame rectangle moved into the root window first.
  void applyKeptState();
  // Takes the content's rectangle after the frame laid itself out (moved, resized, maximised or
  // restored by the user or by the client), and lays out again when its size changed.
  void followFrame();
};
