// The browser view's life, its update pass, population, sorting, selection and focus.
#include "appframe/browser/browser_view.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/core/message_types.h"
#include "toolkit/menus/menu_pane.h"

namespace {

constexpr uint32_t kViewFlags = 0x20008042;

int32_t sign(int32_t value) { return (value > 0) - (value < 0); }

}  // namespace

FXVBrowserView::FXVBrowserView() = default;

FXVBrowserView::FXVBrowserView(FXComposite* parent, FXVBrowser* model, uint32_t viewOptions)
    : FXVContainerWindow(parent, viewOptions), browser(model) {
  flags |= kViewFlags;
}

FXVBrowserView::~FXVBrowserView() {
  if (browser != nullptr && (flags & FlagCreated))
    browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  delete popupMenu;
  focus = nullptr;
  root.clearElements();
  delete shownFolder;
}

void FXVBrowserView::create() {
  if (flags & FlagCreated) return;
  FXVContainerWindow::create();
  if (browser != nullptr) browser->handle(this, fxsel(MsgCreated, 0), nullptr);
}

void FXVBrowserView::destroy() {
  if ((flags & FlagCreated) && browser != nullptr)
    browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  FXVContainerWindow::destroy();
}

void FXVBrowserView::resize(int32_t newWidth, int32_t newHeight) {
  if (newWidth == width && newHeight == height) return;
  flags |= FlagRecalc;
  FXVContainerWindow::resize(newWidth, newHeight);
}

void FXVBrowserView::position(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  if (newWidth != width || newHeight != height) flags |= FlagRecalc;
  FXVContainerWindow::position(newX, newY, newWidth, newHeight);
}

bool FXVBrowserView::canFocus() const { return true; }

void FXVBrowserView::updateFromTarget(uint32_t mask) { update(mask); }

const FXVBrowserItem* FXVBrowserView::getShownFolder() {
  if ((options & ViewFollowsCurrent) == 0) return browser->getLocation();
  const FXVBrowserItem* current = browser->getCurrentItem();
  if (current == nullptr || current->isContainer()) return current;
  return browser->getRoot(current);
}

bool FXVBrowserView::setShownFolder(const FXVBrowserItem* item) {
  if (item == nullptr && shownFolder == nullptr) return false;
  if (item != nullptr && shownFolder != nullptr && shownFolder->equals(item)) return false;
  replaceShownFolder(item);
  return true;
}

void FXVBrowserView::replaceShownFolder(const FXVBrowserItem* item) {
  FXVBrowserItem* replacement = item != nullptr ? item->clone() : nullptr;
  delete shownFolder;
  shownFolder = replacement;
}

void FXVBrowserView::update(uint32_t mask) {
  const FXVBrowserItem* folder = getShownFolder();
  if (setShownFolder(folder) || (mask & (FXVBrowser::ChangeItems | FXVBrowser::ChangeEnabled))) {
    FXVBrowserItem* remembered = focusItem() != nullptr ? focusItem()->clone() : nullptr;
    clearElements();
    getApp()->beginWaitCursor();
    populate(shownFolder, populatesRecursively());
    if (focus == nullptr && !isEmpty()) {
      Position kept = remembered != nullptr ? positionOfItem(remembered) : Position{};
      focus = kept.element != nullptr ? kept.element : firstPosition().element;
    }
    delete remembered;
    if (flags & FlagCreated) createNewElements();
    if (isSorted()) sort();
    getApp()->endWaitCursor();
    FXWindow::update();
  }
  const FXVBrowserItem* current = browser->getCurrentItem();
  if ((mask & FXVBrowser::ChangeCurrent) && current != nullptr &&
      (focusItem() == nullptr || !focusItem()->equals(current)))
    setFocusItem(current);
  if ((mask & FXVBrowser::ChangeCurrentData) && focus != nullptr) {
    if (auto* viewItem = dynamic_cast<FXVBrowserViewItem*>(focus))
      updateViewItem(viewItem);
    else
      updateGroup(static_cast<FXVBrowserViewGroup*>(focus));
    FXWindow::update();
  }
  // Checks set without a notice per item (a disk's partitions following the disk) show only
  // when the view is painted anew.
  if (mask & FXVBrowser::ChangeChecks) FXWindow::update();
}

void FXVBrowserView::createNewElements() {
  // Groups and items made by a fill were created as they were added; only what else joined the
  // root is left.
  if (!(root.getFlags() & FXVTerminal::FlagCreated)) return root.create();
  for (FXVTerminal* element : root.getElements())
    if (!(element->getFlags() & FXVTerminal::FlagCreated)) element->create();
}

void FXVBrowserView::clearElements() {
  focus = nullptr;
  root.clearElements();
  // With no group left the view shows nothing, whoever else changed the tree meanwhile.
  itemIndex.clear();
  indexedAt = root.count() == 0 ? root.getMembershipChanges() : kIndexStale;
}

void FXVBrowserView::keepIndexAfter(bool wasWhole, uint64_t before, uint64_t changes) {
  const uint64_t now = root.getMembershipChanges();
  indexedAt = wasWhole && now == before + changes ? now : kIndexStale;
}

void FXVBrowserView::populate(const FXVBrowserItem* folder, bool recursive) {
  const bool outermost = !populating;
  if (outermost) {
    // The first group of an id wins, as the walk in findGroup finds it.
    for (FXVBrowserViewGroup* group : groups()) populatingGroups.emplace(group->getId(), group);
    populating = true;
  }
  FXVBrowserIterator* children = browser->createIterator(folder, 1);
  bool added = false;
  for (; children != nullptr && children->isValid(); children->next()) {
    const FXVBrowserItem* child = children->current();
    if (acceptsItem(child)) {
      addItemElement(child->clone());
      added = true;
    }
    if (recursive && child->isContainer() && browser->isVisible(child)) populate(child, true);
  }
  delete children;
  if (!added) emptyFolder(folder);
  if (outermost) {
    populating = false;
    populatingGroups.clear();
    // One request for the whole fill; the layout waits for the next pass anyway.
    if (populatedAny) requestLayout();
    populatedAny = false;
  }
}

void FXVBrowserView::addItemElement(FXVBrowserItem* item) {
  const bool indexed = indexIsWhole();
  const uint64_t before = root.getMembershipChanges();
  int32_t id = groupIdOf(item);
  FXVBrowserViewGroup* group = findGroup(id);
  // A new group and its item join the tree: two changes, one without a new group.
  uint64_t changes = 1;
  if (group == nullptr) {
    group = createGroup(id, item);
    if (populating) populatingGroups.emplace(id, group);
    updateGroup(group);
    if (flags & FlagCreated) group->create();
    changes = 2;
  }
  FXVBrowserViewItem* element = createViewItem(group, item);
  updateViewItem(element);
  if (indexed) itemIndex.add(element);
  keepIndexAfter(indexed, before, changes);
  // Made while its memory is at hand: a later walk over 100,000 rows would touch each again.
  if (flags & FlagCreated) element->create();
  if (populating)
    populatedAny = true;
  else
    requestLayout();
}

bool FXVBrowserView::populatesRecursively() { return false; }
int32_t FXVBrowserView::groupIdOf(const FXVBrowserItem*) { return WholeGroup; }

FXVBrowserViewGroup* FXVBrowserView::createGroup(int32_t id, const FXVBrowserItem* firstItem) {
  const FXVBrowserItem* descriptor = firstItem->getGroupItem();
  return new FXVBrowserViewGroup(this, id, descriptor != nullptr ? descriptor->clone() : nullptr);
}

void FXVBrowserView::emptyFolder(const FXVBrowserItem*) {}

FXVBrowserViewItem* FXVBrowserView::createViewItem(FXVBrowserViewGroup* group,
                                                   FXVBrowserItem* item) {
  return new FXVBrowserViewItem(group, item);
}

void FXVBrowserView::updateViewItem(FXVBrowserViewItem* element) { element->invalidate(); }
void FXVBrowserView::updateGroup(FXVBrowserViewGroup* group) { group->invalidate(); }
bool FXVBrowserView::acceptsItem(const FXVBrowserItem* item) { return browser->isVisible(item); }
int32_t FXVBrowserView::compareElements(const FXVBrowserViewItem*, const FXVBrowserViewItem*,
                                        int32_t) {
  return 0;
}
int32_t FXVBrowserView::compareGroups(const FXVBrowserViewGroup*, const FXVBrowserViewGroup*) {
  return 0;
}
bool FXVBrowserView::isSorted() { return false; }

void FXVBrowserView::setSortColumn(int32_t column, int32_t order) {
  sortColumn = column;
  sortOrder = order;
}

void FXVBrowserView::sort() {
  const bool indexed = indexIsWhole();
  const uint64_t before = root.getMembershipChanges();
  std::vector<FXVBrowserViewGroup*> list = groups();
  std::stable_sort(list.begin(), list.end(), [this](auto* a, auto* b) {
    return sign(compareGroups(a, b)) < 0;
  });
  for (FXVBrowserViewGroup* group : list) root.removeElement(group);
  for (FXVBrowserViewGroup* group : list) root.addElement(group);
  for (FXVBrowserViewGroup* group : list) sortGroup(group);
  // Each group left the root and came back; the view items only changed places.
  keepIndexAfter(indexed, before, 2 * list.size());
  relayout(true);
}

void FXVBrowserView::sortGroup(FXVBrowserViewGroup* group) {
  group->sortElements([this](FXVTerminal* a, FXVTerminal* b) {
    return sortsAhead(compareElements(static_cast<FXVBrowserViewItem*>(a),
                                      static_cast<FXVBrowserViewItem*>(b), sortColumn));
  });
}

bool FXVBrowserView::sortsAhead(int32_t comparison) const {
  return sign(comparison) + sortOrder == 0;
}

void FXVBrowserView::relayout(bool all) {
  requestLayout();
  if (!all) return;
  for (FXVBrowserViewGroup* group : groups()) group->requestLayout();
  flags |= FlagRecalc;
}

bool FXVBrowserView::fillItemMenu(FXMenuPane* pane, const FXVBrowserItem* item, uint32_t) {
  if (item == nullptr) return false;
  return browser->buildItemMenu(pane, const_cast<FXVBrowserItem*>(item));
}

FXMenuPane* FXVBrowserView::buildPopupMenu(const FXVBrowserItem* item) {
  delete popupMenu;
  popupMenu = new FXMenuPane(this, 0);
  if (fillItemMenu(popupMenu, item, 3)) return popupMenu;
  delete popupMenu;
  popupMenu = nullptr;
  return nullptr;
}

bool FXVBrowserView::isItemSelected(const FXVBrowserItem* item) {
  return item != nullptr && browser->isSelected(item);
}

bool FXVBrowserView::isItemEnabled(const FXVBrowserItem* item) {
  return (options & ViewReadOnly) != 0 || browser->isEnabled(item);
}

bool FXVBrowserView::isItemFocused(const FXVBrowserItem* item) {
  return hasFocus() && focus != nullptr && item != nullptr && focusItem() != nullptr &&
         focusItem()->equals(item) && (options & ViewReadOnly) == 0;
}

bool FXVBrowserView::isItemChecked(const FXVBrowserItem* item) {
  return item != nullptr && browser->isChecked(item);
}

void FXVBrowserView::makeElementVisible(FXVTerminal* element) {
  FXVPoint corner{0, 0};
  element->toWindow(corner);
  int32_t visibleW = viewportWidth(), visibleH = viewportHeight();
  int32_t dx = 0, dy = 0;
  if (corner.x + element->getWidth() > visibleW) dx = visibleW - (corner.x + element->getWidth());
  if (corner.x + dx < 0) dx = -corner.x;
  if (corner.y + element->getHeight() > visibleH) dy = visibleH - (corner.y + element->getHeight());
  if (corner.y + dy < 0) dy = -corner.y;
  if (dx != 0 || dy != 0) setPosition(positionX + dx, positionY + dy);
}

void FXVBrowserView::repaintElement(FXVTerminal* element) {
  if (element != nullptr) element->update({0, 0, element->getWidth(), element->getHeight()});
}

void FXVBrowserView::setFocusItem(const FXVBrowserItem* item) {
  repaintElement(focus);
  FXVTerminal* element = elementOfItem(item);
  if (element != nullptr) {
    if (flags & FlagRecalc)
      scrollDeferred |= 1;
    else
      makeElementVisible(element);
    repaintElement(element);
  }
  focus = element;
}

void FXVBrowserView::selectItem(const FXVBrowserItem* item, uint32_t key, uint32_t modifiers) {
  browser->selectItem(item, key, modifiers, true);
  if ((options & ViewNavigates) && item != nullptr && item->isContainer())
    browser->setLocation(item, true);
  const FXVBrowserItem* current = browser->getCurrentItem();
  if (current != nullptr && focusItem() != nullptr && current->equals(focusItem())) return;
  addPendingUpdate(FXVBrowser::ChangeCurrent);
}

void FXVBrowserView::focusElement(FXVTerminal* element, uint32_t key, uint32_t modifiers) {
  auto* group = dynamic_cast<FXVBrowserViewGroup*>(element);
  if (group != nullptr && group->getDescriptor() == nullptr) {
    repaintElement(focus);
    repaintElement(group);
    focus = group;
    return;
  }
  selectItem(itemOfElement(element), key, modifiers);
}
