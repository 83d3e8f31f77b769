#include "appframe/shell/explorer_toolbar.h"

#include <algorithm>

#include "appframe/browser/browser.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/separator.h"

namespace {

constexpr FXMapEntry explorerToolbarMap[] = {
    fxmapentry<&FXVExplorerToolbar::onRightButtonPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXVExplorerToolbar::onCmdQueryCaption>(MsgCommand, FXWindow::IdGetStringValue),
    fxmapentry<&FXVExplorerToolbar::onUpdToggleShown>(MsgUpdate, FXWindow::IdToggleShown),
};

// Asks its target for updates; enabled.
constexpr uint32_t kToolbarFlags = 0x20000002;

bool isVerticalSeparator(const FXWindow* child) {
  return child->isMemberOf(&FXVerticalSeparator::classSlot);
}

}  // namespace

FX_REGISTER_CLASS(FXVExplorerToolbar, FXToolbar, explorerToolbarMap);

FXVExplorerToolbar::FXVExplorerToolbar() = default;

FXVExplorerToolbar::FXVExplorerToolbar(FXComposite* parent, FXComposite* wetDock,
                                       FXVBrowser* browser, uint32_t options, int32_t x,
                                       int32_t y, int32_t width, int32_t height, int32_t padLeft,
                                       int32_t padRight, int32_t padTop, int32_t padBottom,
                                       int32_t hSpacing, int32_t vSpacing)
    : FXToolbar(parent, wetDock, options, x, y, width, height, padLeft, padRight, padTop,
                padBottom, hSpacing, vSpacing),
      browser(browser) {
  flags |= kToolbarFlags;
}

FXVExplorerToolbar::FXVExplorerToolbar(FXComposite* parent, FXVBrowser* browser,
                                       uint32_t options, int32_t x, int32_t y, int32_t width,
                                       int32_t height, int32_t padLeft, int32_t padRight,
                                       int32_t padTop, int32_t padBottom, int32_t hSpacing,
                                       int32_t vSpacing)
    : FXToolbar(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom,
                hSpacing, vSpacing),
      browser(browser) {
  flags |= kToolbarFlags;
}

FXVExplorerToolbar::~FXVExplorerToolbar() { listen(false); }

void FXVExplorerToolbar::listen(bool on) {
  if (browser == nullptr || on == listening) return;
  listening = on;
  browser->handle(this, fxsel(on ? MsgCreated : MsgDestroyed, 0), nullptr);
}

void FXVExplorerToolbar::create() {
  FXToolbar::create();
  listen(true);
}

void FXVExplorerToolbar::destroy() {
  listen(false);
  FXToolbar::destroy();
}

int32_t FXVExplorerToolbar::buttonWidth() { return maxChildWidth(); }

int32_t FXVExplorerToolbar::childWidth(FXWindow* child, int32_t uniform) {
  return isVerticalSeparator(child) ? child->getDefaultWidth() : uniform;
}

void FXVExplorerToolbar::layout() {
  const int32_t uniform = buttonWidth();
  int32_t x = border + padLeft;
  const int32_t y = padTop + border;
  const int32_t h = height - padTop - padBottom - 2 * border;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    const int32_t w = childWidth(child, uniform);
    child->position(x, y, w, h);
    x += w + hSpacing;
  }
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXVExplorerToolbar::getDefaultWidth() {
  const int32_t uniform = buttonWidth();
  int32_t total = 0;
  bool anyShown = false;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    total += childWidth(child, uniform) + hSpacing;
    anyShown = true;
  }
  if (!anyShown) return 0;
  return total + padLeft + padRight + 2 * border;
}

int32_t FXVExplorerToolbar::getDefaultHeight(int32_t) {
  return maxChildHeight(buttonWidth()) + padTop + padBottom + 2 * border;
}

void FXVExplorerToolbar::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (!(options & ToolbarEdges)) {
    FXToolbar::paintEvent(device, rectangle);
    return;
  }
  if (!(flags & FlagWindowless)) {
    device->setForeColor(backColor.getColor());
    device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  }
  device->setForeColor(hiliteColor.getColor());
  device->strokeLine(0, 0, width - 1, 0);
  device->strokeLine(0, 0, 0, height - 1);
  device->setForeColor(shadowColor.getColor());
  device->strokeLine(width - 1, 1, width - 1, height - 1);
}

int32_t FXVExplorerToolbar::onRightButtonPress(FXObject*, uint32_t selector, void* data) {
  return parent != nullptr ? parent->handle(this, selector, data) : 0;
}

int32_t FXVExplorerToolbar::onCmdQueryCaption(FXObject*, uint32_t, void* data) {
  *static_cast<FXUnicodeString*>(data) = title;
  return 1;
}

int32_t FXVExplorerToolbar::onUpdToggleShown(FXObject* sender, uint32_t selector, void* data) {
  if (options & ToolbarNotInMenu) {
    sender->handle(this, fxsel(MsgCommand, IdHide), nullptr);
    return 1;
  }
  return FXWindow::onUpdToggleShown(sender, selector, data);
}
