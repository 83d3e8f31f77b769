// The container element: its list of elements, hit testing, layout requests and translation.
#include "widgets/elements/container.h"

#include <algorithm>
#include <cstdint>

#include "widgets/elements/container_window.h"

FX_REGISTER_CLASS(FXVContainer, FXVTerminal, nullptr);

FXVContainer::FXVContainer(FXVContainer* container) : FXVTerminal(container) {}

FXVContainer::FXVContainer(FXVContainerWindow* window) : FXVTerminal(window), host(window) {}

FXVContainer::~FXVContainer() { clearElements(); }

FXVTerminal* FXVContainer::elementAt(int32_t px, int32_t py) {
  for (FXVTerminal* element : elements) {
    if (!element->contains(px, py)) continue;
    FXVTerminal* deeper = element->elementAt(px - element->x, py - element->y);
    return deeper != nullptr ? deeper : element;
  }
  return nullptr;
}

void FXVContainer::create() {
  flags |= FlagCreated;
  for (FXVTerminal* element : elements) element->create();
}

void FXVContainer::destroy() {
  for (FXVTerminal* element : elements) element->destroy();
  flags &= ~FlagCreated;
}

void FXVContainer::requestLayout() {
  if (!(flags & FlagLayout)) {
    if (parent != nullptr) parent->requestLayout();
    flags |= FlagLayout;
  }
  if (host != nullptr) host->requestLayout();
}

bool FXVContainer::isLeaf() const { return false; }

void FXVContainer::toWindow(FXVPoint& point) const {
  point.x += x;
  point.y += y;
  if (parent != nullptr) {
    parent->toWindow(point);
  } else if (host != nullptr) {
    host->contentToWindow(point);
  }
}

void FXVContainer::fromWindow(FXVPoint& point) const {
  point.x -= x;
  point.y -= y;
  if (parent != nullptr) {
    parent->fromWindow(point);
  } else if (host != nullptr) {
    host->windowToContent(point);
  }
}

void FXVContainer::moveChildren(int32_t dx, int32_t dy) {
  for (FXVTerminal* element : elements) element->move(dx, dy);
}

void FXVContainer::addElement(FXVTerminal* element) {
  elements.push_back(element);
  countMembershipChange();
  requestLayout();
}

void FXVContainer::insertElementAfter(FXVTerminal* after, FXVTerminal* element) {
  auto at = std::find(elements.begin(), elements.end(), after);
  if (at == elements.end()) return;
  elements.insert(std::next(at), element);
  countMembershipChange();
  requestLayout();
}

void FXVContainer::removeElement(FXVTerminal* element) {
  auto at = std::find(elements.begin(), elements.end(), element);
  if (at == elements.end()) return;
  element->update({0, 0, element->width, element->height});
  elements.erase(at);
  countMembershipChange();
  requestLayout();
}

void FXVContainer::clearElements(LookAhead lookAhead) {
  if (elements.empty()) return;
  // Taken out of the list first: unlinking each from the front of an array would move the rest
  // every time. One repaint covers the area all of them took, gathered as they go.
  std::vector<FXVTerminal*> held;
  held.swap(elements);
  countMembershipChange();
  FXVRect area{0, 0, 0, 0};
  for (size_t i = 0; i < held.size(); ++i) {
    if (i + LookAheadFar < held.size()) {
      if (lookAhead != nullptr)
        lookAhead(held[i + LookAheadFar], 0);
      else
        __builtin_prefetch(held[i + LookAheadFar]);
    }
    if (lookAhead != nullptr && i + LookAheadNear < held.size())
      lookAhead(held[i + LookAheadNear], 1);
    FXVTerminal* element = held[i];
    area = unionOf(area, {element->x, element->y, element->width, element->height});
    delete element;
  }
  repaintArea(area);
  requestLayout();
}

void FXVContainer::countMembershipChange() {
  FXVContainer* top = this;
  while (top->parent != nullptr) top = top->parent;
  ++top->membershipChanges;
}

FXVRect FXVContainer::unionOf(const FXVRect& a, const FXVRect& b) {
  if (b.w <= 0 || b.h <= 0) return a;
  if (a.w <= 0 || a.h <= 0) return b;
  const int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int32_t right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

void FXVContainer::repaintArea(const FXVRect& area) const {
  if (area.w <= 0 || area.h <= 0) return;
  FXVContainerWindow* window = getContainerWindow();
  if (window == nullptr) return;
  FXVPoint at{area.x, area.y};
  toWindow(at);
  window->updateRect(at.x, at.y, area.w, area.h);
}

FXVContainerWindow* FXVContainer::getContainerWindow() const {
  for (const FXVContainer* at = this; at != nullptr; at = at->parent)
    if (at->host != nullptr) return at->host;
  return nullptr;
}

void FXVContainer::setAnimating(bool on) {
  flags = on ? (flags | FlagAnimating) : (flags & ~FlagAnimating);
}
