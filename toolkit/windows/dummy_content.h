#pragma once
// The placeholder content of a top-level window's frame: it holds the frame's content area and
// its graphics-layer window, which the top-level window takes over, and passes its focus changes
// on to that window. Owned by the frame. GUI thread only.

#include "toolkit/windows/window.h"

class FXTopWindow;

class FXDummyContentWindow : public FXWindow {
  FX_CLASS(FXDummyContentWindow)

 public:
  FXDummyContentWindow() = default;
  FXDummyContentWindow(FXWindow* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                       int32_t height);
  // Never deletes the platform window, which the top-level window took over; a top-level window
  // still framed here forgets its frame.
  ~FXDummyContentWindow() override;

  // Only detaches: the graphics-layer window belongs to the top-level window.
  void destroy() override;

  FXTopWindow* getTopWindow() const { return topWindow; }
  void setTopWindow(FXTopWindow* window) { topWindow = window; }
  // Called by the top-level window when its platform window goes before the frame does.
  void releasePlatformWindow();
  // The framed window's own window at the point: it shares this window's platform window and
  // origin, so a search coming down through the frame goes on into it, not stopping here.
  FXWindow* childAtPoint(int32_t x, int32_t y) override;

  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);

 private:
  FXTopWindow* topWindow = nullptr;
};
