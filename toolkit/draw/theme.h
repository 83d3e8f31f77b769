#pragma once
// The theme interface that widgets ask before they paint: a painting hook answers true when it
// painted (the widget then skips its own drawing), a query hook answers true and fills its out
// value when it has an answer. FXTheme itself is the plain look: it answers false everywhere
// except the scroll-bar width, so every widget draws itself. The application core owns the one
// theme in use. GUI thread only.

#include <cstdint>

class FXButton;
class FXDragCorner;
class FXHeader;
class FXMDIChild;
class FXMDIWindowButton;
class FXMenuButton;
class FXMenuTitle;
class FXPaintDevice;
class FXProgressBar;
class FXRegion;
class FXRootMDIClient;
class FXScrollbar;
class FXSlider;
class FXWindow;
struct FXRectangle;

class FXTheme {
 public:
  FXTheme() = default;
  FXTheme(const FXTheme&) = delete;
  FXTheme& operator=(const FXTheme&) = delete;
  virtual ~FXTheme() = default;

  // Made once the display is up; released before the display closes or the theme is replaced.
  virtual void createResources() {}
  virtual void releaseResources() {}
  // The colour of a theme colour index (the packer's border asks index 8).
  virtual bool themeColor(uint32_t& colour, int32_t index);
  virtual bool paintHeader(FXPaintDevice* dc, FXHeader* header);
  virtual bool mdiTitleHeight(FXMDIChild* child, int32_t& height);
  virtual bool mdiBorderWidth(FXMDIChild* child, int32_t& width);
  virtual bool mdiShape(FXMDIChild* child, FXRegion& shape);
  virtual bool paintMDIChild(FXPaintDevice* dc, FXMDIChild* child);
  virtual bool layoutMDIChild(FXMDIChild* child);
  virtual bool mdiButtonWidth(FXButton* button, int32_t& width);
  virtual bool mdiButtonHeight(FXButton* button, int32_t& height);
  // Kind 0 close, 1 maximize, 2 minimize, 3 restore.
  virtual bool paintMDIButton(FXPaintDevice* dc, FXButton* button, int32_t kind);
  virtual bool paintMDIWindowButton(FXPaintDevice* dc, FXMDIWindowButton* button);
  virtual bool markBoxSize(int32_t& size, int32_t flag);
  // Check flag 1 for check buttons, 0 for radio buttons.
  virtual bool paintMark(FXPaintDevice* dc, FXWindow* button, int32_t check, int32_t state);
  // The caller passes its own width in; the plain look keeps 15.
  virtual bool scrollbarWidth(int32_t& width);
  virtual bool paintScrollbar(FXPaintDevice* dc, FXScrollbar* bar);
  virtual bool paintRootBackground(FXPaintDevice* dc, FXRootMDIClient* client);
  virtual bool paintDragCorner(FXPaintDevice* dc, FXDragCorner* corner);
  virtual bool paintProgressBar(FXPaintDevice* dc, FXProgressBar* bar);
  // False makes the bar repaint everything inside its border.
  virtual bool updateProgress(FXProgressBar* bar, uint32_t newValue, uint32_t oldValue);
  virtual bool paintTextFieldFrame(FXPaintDevice* dc, const FXRectangle& area);
  virtual bool paintMenuButton(FXPaintDevice* dc, FXMenuButton* button);
  virtual bool paintComboFrame(FXPaintDevice* dc, FXWindow* window);
  virtual bool paintSlider(FXPaintDevice* dc, const FXRectangle& dirty, FXSlider* slider);
  virtual bool paintEtchedFrame(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h);
  // True makes focus and crossing handlers repaint the whole widget.
  virtual bool repaintOnFocus(void* unused);
  virtual bool paintMenuTitle(FXPaintDevice* dc, FXMenuTitle* title);
  // Only the XP theme's constructor and destructor call these.
  virtual void loadResources() {}
  virtual void freeResources() {}
};

// Which window operation both paint passes call for each window: the widget's own drawing, or
// the one in which themed widgets ask the theme first. Set whenever a theme is chosen.
enum class FXPaintChoice { Paint, PaintEvent };
FXPaintChoice fxpaintchoice();
void fxsetpaintchoice(FXPaintChoice choice);
