#pragma once
// The part factory of the shell window: it makes each kind of panel when the window asks. The
// base factory builds the default look; applications derive from it to change single panels,
// and a window may hold several named factories as layout modes. A factory owns nothing it
// makes: every panel belongs to the window tree. GUI thread.

#include <cstdint>

class FXComposite;
class FXIcon;
class FXMenubar;
class FXToolbar;
class FXVBrowser;
class FXVIconList;
class FXVShellWindow;
class FXWindow;

class FXVShellLayout {
 public:
  virtual ~FXVShellLayout() = default;
  virtual void activate() = 0;
  virtual void deactivate() = 0;
  virtual FXComposite* createTopPanel(FXVShellWindow* window) = 0;
  virtual FXComposite* createClientArea(FXVShellWindow* window) = 0;
  virtual FXComposite* createBottomPanel(FXVShellWindow* window) = 0;
  virtual FXWindow* createExplorerColumn(FXComposite* area) = 0;
  virtual FXWindow* createMainFrame(FXComposite* area) = 0;
  virtual FXMenubar* createMenubar(FXComposite* topPanel) = 0;
  virtual FXComposite* createToolbarPanel(FXComposite* topPanel) = 0;
  virtual FXComposite* createToolbar(FXComposite* panel, FXVBrowser* browser) = 0;
  virtual FXComposite* createTaskbar(FXWindow* column) = 0;
  virtual FXVIconList* createCategoryView(FXWindow* mainFrame) = 0;
  virtual FXWindow* createStatusbar(FXComposite* bottomPanel) = 0;
  virtual FXWindow* createPreviewPanel(FXComposite* group, FXVBrowser* browser) = 0;
  virtual uint32_t getCategoryViewOptions() = 0;
};

class FXVShellLayoutBase : public FXVShellLayout {
 public:
  // Message ids the panels send the window.
  static constexpr uint32_t IdToolbarTab = 62;
  static constexpr uint32_t IdMakerLink = 67;
  static constexpr uint32_t IdCategoryView = 20070;
  static constexpr uint32_t IdPreview = 20078;
  // The window's frame-decoration bits; 0x400000 among them gives the status bar its corner.
  static constexpr uint32_t DecorationMask = 0xfe0000;
  static constexpr uint32_t DecorationSizeCorner = 0x400000;

  // The window is not owned; the options are kept for subclasses.
  FXVShellLayoutBase(FXVShellWindow* window, uint32_t options) : window(window), options(options) {}

  void activate() override {}
  void deactivate() override {}
  FXComposite* createTopPanel(FXVShellWindow* window) override;
  FXComposite* createClientArea(FXVShellWindow* window) override;
  FXComposite* createBottomPanel(FXVShellWindow* window) override;
  FXWindow* createExplorerColumn(FXComposite* area) override;
  FXWindow* createMainFrame(FXComposite* area) override;
  FXMenubar* createMenubar(FXComposite* topPanel) override;
  FXComposite* createToolbarPanel(FXComposite* topPanel) override;
  FXComposite* createToolbar(FXComposite* panel, FXVBrowser* browser) override;
  FXComposite* createTaskbar(FXWindow* column) override;
  FXVIconList* createCategoryView(FXWindow* mainFrame) override;
  FXWindow* createStatusbar(FXComposite* bottomPanel) override;
  FXWindow* createPreviewPanel(FXComposite* group, FXVBrowser* browser) override;
  uint32_t getCategoryViewOptions() override { return 0x10000c00; }

  FXVShellWindow* getWindow() const { return window; }
  uint32_t getOptions() const { return options; }

 protected:
  // The maker-link button's frame in the menu row, when its icon loads.
  void addMakerLink(FXComposite* row);

  FXVShellWindow* window;
  uint32_t options;
};
