// The leaf element: geometry, repaints, translation and its placeholder look.
#include "widgets/elements/element.h"

#include <algorithm>
#include <functional>

#include "toolkit/draw/dc.h"
#include "widgets/elements/container.h"
#include "widgets/elements/container_window.h"

FX_REGISTER_CLASS(FXVTerminal, FXObject, nullptr);

FXVRect fxvintersection(const FXVRect& a, const FXVRect& b) {
  const int32_t left = std::max(a.x, b.x);
  const int32_t top = std::max(a.y, b.y);
  return {left, top, std::min(a.x + a.w, b.x + b.w) - left, std::min(a.y + a.h, b.y + b.h) - top};
}

FXVTerminal::FXVTerminal() = default;

FXVTerminal::FXVTerminal(FXVContainer* container) : parent(container) {
  container->addElement(this);
}

FXVTerminal::FXVTerminal(FXVContainerWindow* window) : FXVTerminal(&window->getRootContainer()) {}

FXVTerminal::~FXVTerminal() {
  if (parent != nullptr) parent->removeElement(this);
}

FXVTerminal* FXVTerminal::elementAt(int32_t, int32_t) { return nullptr; }

void FXVTerminal::create() { flags |= FlagCreated; }

void FXVTerminal::destroy() {}

int32_t FXVTerminal::getDefaultWidth() { return 1; }

int32_t FXVTerminal::getDefaultHeight(int32_t) { return 1; }

void FXVTerminal::position(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  const bool sizeChanged = newWidth != width || newHeight != height;
  if (sizeChanged || newX != x || newY != y) {
    update({0, 0, width, height});
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    update({0, 0, width, height});
  }
  if (sizeChanged || (flags & FlagLayout)) layout();
}

void FXVTerminal::move(int32_t dx, int32_t dy) {
  update({0, 0, width, height});
  x += dx;
  y += dy;
  update({0, 0, width, height});
}

void FXVTerminal::requestLayout() {
  if (flags & FlagLayout) return;
  if (parent != nullptr) parent->requestLayout();
  flags |= FlagLayout;
}

void FXVTerminal::layout() {}

bool FXVTerminal::isLeaf() const { return true; }

void FXVTerminal::toWindow(FXVPoint& point) const {
  if (parent == nullptr) return;
  point.x += x;
  point.y += y;
  parent->toWindow(point);
}

void FXVTerminal::fromWindow(FXVPoint& point) const {
  if (parent == nullptr) return;
  point.x -= x;
  point.y -= y;
  parent->fromWindow(point);
}

bool FXVTerminal::precedes(const FXVTerminal* other) const {
  return std::less<const void*>()(this, other);
}

bool FXVTerminal::follows(const FXVTerminal* other) const {
  return std::less<const void*>()(other, this);
}

void FXVTerminal::paint(FXDC* dc, const FXVRect& rect, FXRegion&) {
  dc->setForeColor(0xff0000ff);
  dc->paintRect(rect.x, rect.y, rect.w, rect.h);
  dc->setForeColor(0xff00ff00);
  dc->strokeRect(0, 0, width - 1, height - 1);
}

void FXVTerminal::paintListBackground(FXDC* dc, const FXVRect& rect) {
  FXVContainerWindow* window = parent != nullptr ? parent->getContainerWindow() : nullptr;
  if (window == nullptr || !window->hasBackgroundImage()) return;
  FXVPoint at;
  toWindow(at);
  dc->moveOrigin(-at.x, -at.y);
  window->paintWindowBackground(dc, {rect.x + at.x, rect.y + at.y, rect.w, rect.h});
  dc->moveOrigin(at.x, at.y);
}

void FXVTerminal::update(const FXVRect& rect) {
  // An empty area repaints nothing; new rows ask for one while they have no size yet.
  if (parent == nullptr || rect.empty()) return;
  FXVContainerWindow* window = parent->getContainerWindow();
  if (window == nullptr) return;
  FXVPoint at{rect.x, rect.y};
  toWindow(at);
  window->updateRect(at.x, at.y, rect.w, rect.h);
}
