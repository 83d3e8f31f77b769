#include "toolkit/layout/scroll_window.h"

#include "toolkit/app/event.h"
#include "toolkit/layout/scroll_corner.h"
#include "toolkit/layout/scrollbar.h"

static const FXMapEntry scrollWindowMap[] = {
    fxmapentry<&FXScrollWindow::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXScrollWindow::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXScrollWindow::onFocusSelf>(MsgFocusSelf, 0),
};
FX_REGISTER_CLASS(FXScrollWindow, FXScrollArea, scrollWindowMap);

namespace {

// The main keyboard's and the keypad's Page Up and Page Down.
enum class PageKey { None, Up, Down };

PageKey pageKeyOf(void* data) {
  switch (static_cast<const FXEvent*>(data)->code) {
    case 0xFF55:
    case 0x7F9A:
      return PageKey::Up;
    case 0xFF56:
    case 0x7F9B:
      return PageKey::Down;
    default:
      return PageKey::None;
  }
}

}  // namespace

FXScrollWindow::FXScrollWindow() = default;

FXScrollWindow::FXScrollWindow(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                               int32_t width, int32_t height)
    : FXScrollArea(parent, options, x, y, width, height) {}

FXScrollWindow::~FXScrollWindow() = default;

FXWindow* FXScrollWindow::contentWindow() const {
  return corner != nullptr ? corner->getNext() : nullptr;
}

void FXScrollWindow::layout() {
  FXScrollArea::layout();
  if (FXWindow* content = contentWindow()) {
    content->position(positionX, positionY, fullWidth, fullHeight);
    content->lower();
  }
  flags &= ~FlagNeedsLayout;
}

int32_t FXScrollWindow::getDefaultWidth() {
  FXWindow* content = contentWindow();
  return content != nullptr ? content->getDefaultWidth() : 1;
}

int32_t FXScrollWindow::getDefaultHeight(int32_t width) {
  FXWindow* content = contentWindow();
  return content != nullptr ? content->getDefaultHeight(width) : 1;
}

int32_t FXScrollWindow::contentWidth() {
  FXWindow* content = contentWindow();
  return content != nullptr ? content->getDefaultWidth() : 1;
}

int32_t FXScrollWindow::contentHeight() {
  FXWindow* content = contentWindow();
  return content != nullptr ? content->getDefaultHeight(content->getDefaultWidth()) : 1;
}

void FXScrollWindow::shiftContents(int32_t x, int32_t y) {
  if (FXWindow* content = contentWindow()) content->moveKeepingPixels(x, y);
  positionX = x;
  positionY = y;
}

int32_t FXScrollWindow::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  if (FXComposite::onKeyPress(sender, selector, data)) return 1;
  switch (pageKeyOf(data)) {
    case PageKey::Up:
      setPosition(positionX, positionY + vertical->getPage());
      return 1;
    case PageKey::Down:
      setPosition(positionX, positionY - vertical->getPage());
      return 1;
    default:
      return 0;
  }
}

int32_t FXScrollWindow::onKeyRelease(FXObject* sender, uint32_t selector, void* data) {
  if (FXComposite::onKeyRelease(sender, selector, data)) return 1;
  return pageKeyOf(data) != PageKey::None ? 1 : 0;
}

int32_t FXScrollWindow::onFocusSelf(FXObject* sender, uint32_t selector, void* data) {
  FXWindow* content = contentWindow();
  if (content != nullptr && content->isEnabled() && content->canFocus()) {
    content->handle(this, fxsel(MsgFocusSelf, 0), data);
    return 1;
  }
  if (content != nullptr && content->routesKeys() && content->handle(this, selector, data))
    return 1;
  return FXWindow::onFocusSelf(sender, selector, data);
}
