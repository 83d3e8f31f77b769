#include "toolkit/windows/dummy_content.h"

#include "toolkit/windows/top_window.h"
#include "toolkit/windows/top_window_core.h"

static const FXMapEntry dummyContentMap[] = {
    fxmapentry<&FXDummyContentWindow::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXDummyContentWindow::onFocusOut>(MsgFocusOut, 0),
};
FX_REGISTER_CLASS(FXDummyContentWindow, FXWindow, dummyContentMap);

FXDummyContentWindow::FXDummyContentWindow(FXWindow* parent, uint32_t options, int32_t x, int32_t y,
                                           int32_t width, int32_t height)
    : FXWindow(parent, options, x, y, width, height) {}

FXDummyContentWindow::~FXDummyContentWindow() {
  platformHandle = nullptr;
  if (topWindow == nullptr) return;
  FXTopWindowCore* platformPart = topWindow->topCore();
  if (platformPart->content != this) return;
  platformPart->frame = nullptr;
  platformPart->content = nullptr;
}

void FXDummyContentWindow::destroy() { detach(); }

void FXDummyContentWindow::releasePlatformWindow() {
  platformHandle = nullptr;
  flags &= ~uint32_t(FlagCreated);
}

FXWindow* FXDummyContentWindow::childAtPoint(int32_t x, int32_t y) {
  return topWindow != nullptr ? topWindow->childAtPoint(x, y) : this;
}

int32_t FXDummyContentWindow::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onFocusIn(sender, selector, data);
  if (topWindow != nullptr) topWindow->handle(this, fxsel(MsgFocusIn, 0), nullptr);
  return 0;
}

int32_t FXDummyContentWindow::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  if (topWindow != nullptr) topWindow->handle(this, fxsel(MsgFocusOut, 0), nullptr);
  FXWindow::onFocusOut(sender, selector, data);
  return 0;
}
