// The view's elements: view items, groups, positions and look-ups.
#include <algorithm>
#include "appframe/browser/browser_view.h"

FX_REGISTER_ABSTRACT_CLASS(FXVBrowserViewItem, FXVTerminal, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXVBrowserViewGroup, FXVContainer, nullptr);

FXVBrowserViewItem::FXVBrowserViewItem(FXVContainer* group, FXVBrowserItem* shown)
    : FXVTerminal(group), item(shown) {}

FXVBrowserViewItem::~FXVBrowserViewItem() { delete item; }

void FXVBrowserViewItem::invalidate() {
  if (item != nullptr) item->invalidate();
}

FXVBrowserViewGroup::FXVBrowserViewGroup(FXVContainerWindow* view, int32_t groupId,
                                         FXVBrowserItem* groupDescriptor)
    : FXVContainer(view), id(groupId), descriptor(groupDescriptor) {}

FXVBrowserViewGroup::~FXVBrowserViewGroup() {
  // The elements go first: they may still ask about the group.
  clearElements();
  delete descriptor;
}

void FXVBrowserViewGroup::invalidate() {
  if (descriptor != nullptr) descriptor->invalidate();
}

FXVBrowserView* FXVBrowserViewGroup::hostView() const {
  return dynamic_cast<FXVBrowserView*>(getContainerWindow());
}

FXVTerminal* FXVBrowserViewGroup::nextEnabledElement(const FXVTerminal* after) const {
  FXVBrowserView* view = hostView();
  size_t start = 0;
  if (after != nullptr && after != this) {
    auto found = std::find(elements.begin(), elements.end(), after);
    start = found == elements.end() ? elements.size() : size_t(found - elements.begin()) + 1;
  }
  for (size_t i = start; i < elements.size(); ++i)
    if (view == nullptr || view->isElementEnabled(elements[i])) return elements[i];
  return nullptr;
}

FXVTerminal* FXVBrowserViewGroup::previousEnabledElement(const FXVTerminal* before) const {
  if (before == this) return nullptr;
  FXVBrowserView* view = hostView();
  size_t end = elements.size();
  if (before != nullptr) {
    auto found = std::find(elements.begin(), elements.end(), before);
    end = found == elements.end() ? 0 : size_t(found - elements.begin());
  }
  for (size_t i = end; i-- > 0;)
    if (view == nullptr || view->isElementEnabled(elements[i])) return elements[i];
  return nullptr;
}

FXVBrowserViewItem* FXVBrowserViewGroup::findItemElement(const FXVBrowserItem* item) const {
  if (item == nullptr) return nullptr;
  for (FXVTerminal* element : elements) {
    auto* viewItem = static_cast<FXVBrowserViewItem*>(element);
    if (viewItem->getItem()->equals(item)) return viewItem;
  }
  return nullptr;
}

std::vector<FXVBrowserViewGroup*> FXVBrowserView::groups() const {
  std::vector<FXVBrowserViewGroup*> list;
  for (FXVTerminal* element : root.getElements())
    if (auto* group = dynamic_cast<FXVBrowserViewGroup*>(element)) list.push_back(group);
  return list;
}

FXVBrowserView::Position FXVBrowserView::firstPosition() const {
  for (FXVBrowserViewGroup* group : groups())
    if (group->count() > 0)
      return {group, static_cast<FXVBrowserViewItem*>(group->getElements().front())};
  return {};
}

FXVBrowserView::Position FXVBrowserView::nextPosition(const Position& at) const {
  if (at.element == nullptr) return {};
  bool passed = false;
  for (FXVBrowserViewGroup* group : groups()) {
    if (!passed && group != at.group) continue;
    const auto& elements = group->getElements();
    size_t i = 0;
    if (!passed) {
      i = size_t(std::find(elements.begin(), elements.end(), at.element) - elements.begin()) + 1;
      passed = true;
    }
    if (i < elements.size()) return {group, static_cast<FXVBrowserViewItem*>(elements[i])};
  }
  return {};
}

FXVBrowserView::Position FXVBrowserView::previousPosition(const Position& at) const {
  std::vector<FXVBrowserViewGroup*> list = groups();
  bool passed = at.element == nullptr;
  for (size_t g = list.size(); g-- > 0;) {
    FXVBrowserViewGroup* group = list[g];
    if (!passed && group != at.group) continue;
    const auto& elements = group->getElements();
    size_t i = elements.size();
    if (!passed) {
      i = size_t(std::find(elements.begin(), elements.end(), at.element) - elements.begin());
      passed = true;
    }
    if (i > 0) return {group, static_cast<FXVBrowserViewItem*>(elements[i - 1])};
  }
  return {};
}

FXVBrowserView::Position FXVBrowserView::positionOfItem(const FXVBrowserItem* item) const {
  if (item == nullptr) return {};
  return positionOfElement(firstItemElement(item, item->identityKey()));
}

FXVBrowserViewItem* FXVBrowserView::firstItemElement(const FXVBrowserItem* item,
                                                     uint64_t key) const {
  if (key == 0) {
    for (FXVBrowserViewGroup* group : groups())
      if (FXVBrowserViewItem* element = group->findItemElement(item)) return element;
    return nullptr;
  }
  if (!indexIsWhole()) rebuildIndex();
  FXVBrowserViewItem* first = nullptr;
  itemIndex.visitKey(key, [&](FXVBrowserViewItem* element) {
    if (element->getItem()->equals(item) && (first == nullptr || walksBefore(element, first)))
      first = element;
  });
  return first;
}

// Only when several view items show the same item: a walk over their groups.
bool FXVBrowserView::walksBefore(const FXVTerminal* a, const FXVTerminal* b) const {
  const auto indexIn = [](const std::vector<FXVTerminal*>& list, const FXVTerminal* element) {
    return std::find(list.begin(), list.end(), element) - list.begin();
  };
  if (a->getParent() == b->getParent()) {
    const auto& elements = a->getParent()->getElements();
    return indexIn(elements, a) < indexIn(elements, b);
  }
  return indexIn(root.getElements(), a->getParent()) < indexIn(root.getElements(), b->getParent());
}

void FXVBrowserView::rebuildIndex() const {
  itemIndex.clear();
  for (FXVBrowserViewGroup* group : groups())
    for (FXVTerminal* element : group->getElements())
      itemIndex.add(static_cast<FXVBrowserViewItem*>(element));
  indexedAt = root.getMembershipChanges();
}

void FXVBrowserView::deleteElement(FXVTerminal* element) {
  const bool indexed = indexIsWhole();
  const uint64_t before = root.getMembershipChanges();
  auto* viewItem = dynamic_cast<FXVBrowserViewItem*>(element);
  if (indexed && viewItem != nullptr) itemIndex.remove(viewItem);
  delete element;
  // A group takes its view items with it: the index is built again rather than combed for them.
  keepIndexAfter(indexed && viewItem != nullptr, before, 1);
}

FXVBrowserView::Position FXVBrowserView::positionOfElement(FXVBrowserViewItem* element) const {
  if (element == nullptr) return {};
  return {static_cast<FXVBrowserViewGroup*>(element->getParent()), element};
}

FXVTerminal* FXVBrowserView::elementOfItem(const FXVBrowserItem* item) const {
  if (item == nullptr) return nullptr;
  const uint64_t key = item->identityKey();
  // Items without a key are walked for: the focus and its neighbours are tried first.
  if (key == 0)
    if (FXVBrowserViewItem* near = elementNearFocus(item)) return near;
  if (FXVBrowserViewItem* element = firstItemElement(item, key)) return element;
  for (FXVBrowserViewGroup* group : groups())
    if (group->getDescriptor() != nullptr && group->getDescriptor()->equals(item)) return group;
  return nullptr;
}

// Keys, clicks and the selection notices they cause mostly name the focus item or a neighbour:
// for items without a key, those are tried before the walk over every element, which costs a
// comparison per item.
FXVBrowserViewItem* FXVBrowserView::elementNearFocus(const FXVBrowserItem* item) const {
  auto* focused = dynamic_cast<FXVBrowserViewItem*>(focus);
  if (focused == nullptr) return nullptr;
  if (focused->getItem()->equals(item)) return focused;
  const auto& elements = static_cast<FXVBrowserViewGroup*>(focused->getParent())->getElements();
  const size_t at = size_t(std::find(elements.begin(), elements.end(), focused) - elements.begin());
  // Below at 0, at - 1 wraps past the end and is skipped.
  for (const size_t beside : {at + 1, at - 1}) {
    if (beside >= elements.size()) continue;
    auto* element = static_cast<FXVBrowserViewItem*>(elements[beside]);
    if (element->getItem()->equals(item)) return element;
  }
  return nullptr;
}

FXVBrowserViewGroup* FXVBrowserView::findGroup(int32_t id) const {
  if (populating) {
    auto found = populatingGroups.find(id);
    return found != populatingGroups.end() ? found->second : nullptr;
  }
  for (FXVBrowserViewGroup* group : groups())
    if (group->getId() == id) return group;
  return nullptr;
}

bool FXVBrowserView::isEmpty() const { return firstPosition().element == nullptr; }

int32_t FXVBrowserView::countElements() const {
  int32_t count = 0;
  for (FXVBrowserViewGroup* group : groups()) count += group->count();
  return count;
}

FXVBrowserItem* FXVBrowserView::itemOfElement(const FXVTerminal* element) const {
  if (auto* viewItem = dynamic_cast<const FXVBrowserViewItem*>(element)) return viewItem->getItem();
  if (auto* group = dynamic_cast<const FXVBrowserViewGroup*>(element))
    return group->getDescriptor();
  return nullptr;
}

FXVBrowserViewGroup* FXVBrowserView::focusGroup() const {
  if (auto* group = dynamic_cast<FXVBrowserViewGroup*>(focus)) return group;
  return focus != nullptr ? dynamic_cast<FXVBrowserViewGroup*>(focus->getParent()) : nullptr;
}

FXVTerminal* FXVBrowserView::ownerElement(FXVTerminal* element) const {
  for (; element != nullptr; element = element->getParent())
    if (dynamic_cast<FXVBrowserViewItem*>(element) || dynamic_cast<FXVBrowserViewGroup*>(element))
      return element;
  return nullptr;
}

FXVBrowserItem* FXVBrowserView::itemAt(int32_t x, int32_t y) {
  return itemOfElement(ownerElement(elementAt(x, y)));
}

FXVBrowserView::Position FXVBrowserView::nextEnabledPosition() {
  auto* focused = dynamic_cast<FXVBrowserViewItem*>(focus);
  if (focused == nullptr) return firstPosition();
  for (Position at = nextPosition(positionOfElement(focused)); at.element != nullptr;
       at = nextPosition(at))
    if (isElementEnabled(at.element)) return at;
  return {};
}

FXVBrowserView::Position FXVBrowserView::previousEnabledPosition() {
  auto* focused = dynamic_cast<FXVBrowserViewItem*>(focus);
  if (focused == nullptr) return previousPosition({});
  Position first = firstPosition();
  for (Position at = previousPosition(positionOfElement(focused)); at.element != nullptr;
       at = previousPosition(at))
    if (isElementEnabled(at.element) || at == first) return at;
  return {};
}

FXVBrowserView::Position FXVBrowserView::positionInDirection(int32_t direction) {
  if (isEmpty()) return {};
  auto* focused = dynamic_cast<FXVBrowserViewItem*>(focus);
  if (focused == nullptr) return firstPosition();
  FXVRect rect{0, 0, focused->getWidth(), focused->getHeight()};
  focused->navigationRect(rect, direction);
  FXVNavigation search{rect.x, rect.x + rect.w, rect.y, rect.y + rect.h};
  Position best;
  for (int32_t pass = 0; pass < 2; ++pass)
    for (Position at = firstPosition(); at.element != nullptr; at = nextPosition(at))
      if (at.element != focused && at.element->navigationScore(search, direction, pass))
        best = at;
  return best;
}
