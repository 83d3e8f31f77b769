#include "toolkit/windows/composite.h"

#include <algorithm>

#include "graphics/window.h"

static const FXMapEntry compositeMap[] = {
    fxmapentry<&FXComposite::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXComposite::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXComposite::onFocusNext>(MsgFocusNext, 0),
    fxmapentry<&FXComposite::onFocusPrev>(MsgFocusPrev, 0),
    fxmapentry<&FXComposite::onFocusNext>(MsgFocusDown, 0),
    fxmapentry<&FXComposite::onFocusPrev>(MsgFocusUp, 0),
    fxmapentry<&FXComposite::onFocusNext>(MsgFocusRight, 0),
    fxmapentry<&FXComposite::onFocusPrev>(MsgFocusLeft, 0),
    fxmapentry<&FXComposite::onCmdRedraw>(MsgCommand, FXWindow::IdRedraw),
    fxmapentry<&FXComposite::onCmdAncestorShown>(MsgCommand, FXWindow::IdAncestorShown),
    fxmapentry<&FXComposite::onCmdContextMenu>(MsgCommand, FXWindow::IdContextMenu),
};
FX_REGISTER_CLASS(FXComposite, FXWindow, compositeMap);

FXComposite::FXComposite() = default;

FXComposite::FXComposite(FXApp* application, FXVisual* visual) : FXWindow(application, visual) {}

FXComposite::FXComposite(FXApp* application, FXWindow* owner, uint32_t options, int32_t x,
                         int32_t y, int32_t width, int32_t height)
    : FXWindow(application, owner, options, x, y, width, height) {}

FXComposite::FXComposite(FXWindow* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                         int32_t height)
    : FXWindow(parent, options, x, y, width, height) {}

FXComposite::~FXComposite() {
  // A composite made for loading holds the deleted-window mark until it is loaded: no children.
  if (first == deletedMark()) return;
  while (FXWindow* child = getFirst()) delete child;
}

void FXComposite::create() {
  FXWindow::create();
  if (flags & (FlagWindowless | FlagWindowlessSubtree)) {
    for (FXWindow* child = getFirst(); child; child = child->getNext()) {
      child->makeWindowless();
      child->create();
    }
    return;
  }
  for (FXWindow* child = getFirst(); child; child = child->getNext()) child->create();
}

void FXComposite::detach() {
  for (FXWindow* child = getFirst(); child; child = child->getNext()) child->detach();
  FXWindow::detach();
}

void FXComposite::destroy() {
  for (FXWindow* child = getFirst(); child; child = child->getNext()) child->destroy();
  FXWindow::destroy();
}

void FXComposite::layout() {
  // Positioning each child where it stands lets a child with a pending layout do it now.
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (child->isShown())
      child->position(child->getX(), child->getY(), child->getWidth(), child->getHeight());
  }
  flags &= ~FlagNeedsLayout;
}

int32_t FXComposite::getDefaultWidth() {
  int32_t extent = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (child->isShown()) extent = std::max(extent, child->getX() + child->getWidth());
  }
  return extent;
}

int32_t FXComposite::getDefaultHeight(int32_t) {
  int32_t extent = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (child->isShown()) extent = std::max(extent, child->getY() + child->getHeight());
  }
  return extent;
}

int32_t FXComposite::maxChildWidth() {
  int32_t widest = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    int32_t width =
        (child->getLayoutHints() & KeepWidthHint) ? child->getWidth() : child->getDefaultWidth();
    widest = std::max(widest, width);
  }
  return widest;
}

int32_t FXComposite::maxChildHeight(int32_t width) {
  int32_t tallest = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    int32_t height = (child->getLayoutHints() & KeepHeightHint) ? child->getHeight()
                                                                : child->getDefaultHeight(width);
    tallest = std::max(tallest, height);
  }
  return tallest;
}

void FXComposite::updateFromTarget(uint32_t mask) {
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    child->updateFromTarget(mask);
    child->clearPendingUpdate(mask);
  }
}

void FXComposite::show() {
  if (flags & FlagShown) return;
  FXWindow::show();
  for (FXWindow* child = getFirst(); child; child = child->getNext())
    child->handle(this, fxsel(MsgCommand, IdAncestorShown), reinterpret_cast<void*>(1));
}

void FXComposite::hide() {
  if (!(flags & FlagShown)) return;
  FXWindow::hide();
  for (FXWindow* child = getFirst(); child; child = child->getNext())
    child->handle(this, fxsel(MsgCommand, IdAncestorShown), nullptr);
}

bool FXComposite::routesKeys() const {
  return (flags & FlagShown) && !(flags & FlagAncestorHidden);
}

FXWindow* FXComposite::childAtPoint(int32_t x, int32_t y) {
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (child->isShown() && child->contains(x, y))
      return child->childAtPoint(x - child->getX(), y - child->getY());
  }
  return this;
}

int32_t FXComposite::onCmdRedraw(FXObject* sender, uint32_t selector, void* data) {
  // The whole tree leaves the valid region in one walk: the updates below then find it damaged
  // already, instead of each child cutting its area out past all its siblings.
  if (GrWindow* platform = grWindow(); platform != nullptr && platform->shadow() == nullptr)
    platform->damageWithChildren();
  update();
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (child->isShown()) child->handle(sender, selector, data);
  }
  return 1;
}

int32_t FXComposite::onCmdAncestorShown(FXObject* sender, uint32_t selector, void* data) {
  if (!(flags & FlagShown)) return 0;
  if (data)
    flags &= ~FlagAncestorHidden;
  else
    flags |= FlagAncestorHidden;
  for (FXWindow* child = getFirst(); child; child = child->getNext())
    child->handle(sender, selector, data);
  return 1;
}

int32_t FXComposite::onCmdContextMenu(FXObject* sender, uint32_t selector, void* data) {
  FXWindow* focusChild = getFocus();
  return focusChild ? focusChild->handle(sender, selector, data) : 0;
}
