#pragma once
// A tool bar of the explorer tool-bar panel, bound to a browser: it listens to the browser, so
// every change notice makes its buttons ask their targets for their state at the next update
// pass. Its title names it in the panel's show/hide menu. Its buttons take the width of the
// widest one. The browser is not owned; the parent owns the tool bar. GUI thread only.

#include <cstdint>

#include "toolkit/layout/toolbar.h"
#include "toolkit/text/unicode_string.h"

class FXVBrowser;

class FXVExplorerToolbar : public FXToolbar {
  FX_CLASS(FXVExplorerToolbar)

 public:
  // Option: the tool bar is left out of the panel's show/hide menu.
  static constexpr uint32_t ToolbarNotInMenu = 0x1000000;
  // Option: the tool bar draws its own edges, light at the top and left, dark at the right.
  static constexpr uint32_t ToolbarEdges = 0x4000;

  FXVExplorerToolbar();
  // Two sites, as the plain tool bar: it docks in its parent and floats in `wetDock`.
  FXVExplorerToolbar(FXComposite* parent, FXComposite* wetDock, FXVBrowser* browser,
                     uint32_t options, int32_t x = 0, int32_t y = 0, int32_t width = 0,
                     int32_t height = 0, int32_t padLeft = 0, int32_t padRight = 0,
                     int32_t padTop = 0, int32_t padBottom = 0, int32_t hSpacing = 0,
                     int32_t vSpacing = 0);
  // One site: its parent.
  FXVExplorerToolbar(FXComposite* parent, FXVBrowser* browser, uint32_t options, int32_t x = 0,
                     int32_t y = 0, int32_t width = 0, int32_t height = 0, int32_t padLeft = 0,
                     int32_t padRight = 0, int32_t padTop = 0, int32_t padBottom = 0,
                     int32_t hSpacing = 0, int32_t vSpacing = 0);
  // Leaves the browser when still listening.
  ~FXVExplorerToolbar() override;

  // Starts listening to the browser.
  void create() override;
  // Stops listening, then destroys.
  void destroy() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  void setTitle(const FXUnicodeString& text) { title = text; }
  const FXUnicodeString& getTitle() const { return title; }
  FXVBrowser* getBrowser() const { return browser; }

  int32_t onRightButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdQueryCaption(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdToggleShown(FXObject* sender, uint32_t selector, void* data);

 private:
  // The width every child but a vertical separator gets.
  int32_t buttonWidth();
  // A child's width in the row.
  int32_t childWidth(FXWindow* child, int32_t uniform);
  void listen(bool on);

  FXUnicodeString title;
  FXVBrowser* browser = nullptr;
  bool listening = false;
};
