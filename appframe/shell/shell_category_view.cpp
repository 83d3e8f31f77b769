#include "appframe/shell/shell_category_view.h"

#include "appframe/shell/shell_browser.h"
#include "appframe/shell/shell_window.h"
#include "appframe/shell/verb_record.h"
#include "widgets/elements/icon_item.h"

FX_REGISTER_CLASS(FXVShellCategoryGroup, FXVIconGroup, nullptr);
FX_REGISTER_CLASS(FXVShellCategoryView, FXVIconList, nullptr);

namespace {

bool showsVerb(const FXVTerminal* element, const std::string& verb, int32_t id) {
  auto* viewItem = dynamic_cast<const FXVBrowserViewItem*>(element);
  if (viewItem == nullptr) return false;
  const FXVShellBrowserItem* item = fxvshellitemof(viewItem->getItem());
  return item != nullptr && item->getRecordId() == id && item->getVerb() == verb;
}

}  // namespace

FXVShellCategoryView::FXVShellCategoryView(FXComposite* parent, FXVShellWindow* window,
                                           uint32_t options)
    : FXVIconList(parent, window->getShellBrowser(), options), window(window) {
  flags |= FlagInitial;
}

void FXVShellCategoryView::update(uint32_t mask) {
  constexpr uint32_t refreshBits = FXVBrowser::ChangeItems | FXVBrowser::ChangeEnabled;
  if (mask & refreshBits) {
    for (FXVBrowserViewGroup* group : groups())
      for (FXVTerminal* element : group->getElements())
        if (auto* viewItem = dynamic_cast<FXVBrowserViewItem*>(element)) updateViewItem(viewItem);
    mask &= ~refreshBits;
    FXWindow::update();
  }
  FXVIconList::update(mask);
}

FXVBrowserViewGroup* FXVShellCategoryView::createGroup(int32_t id, const FXVBrowserItem*) {
  return new FXVShellCategoryGroup(this, id);
}

FXMenuPane* FXVShellCategoryView::buildPopupMenu(const FXVBrowserItem* item) {
  if (item == nullptr) return FXVIconList::buildPopupMenu(item);
  const FXVShellBrowserItem* shellItem = fxvshellitemof(item);
  if (shellItem == nullptr || window == nullptr) return nullptr;
  return window->getVerbMenu(shellItem->getVerb());
}

std::vector<FXVShellCategoryGroup*> FXVShellCategoryView::categoryGroups() const {
  std::vector<FXVShellCategoryGroup*> found;
  for (FXVTerminal* element : root.getElements())
    if (auto* group = dynamic_cast<FXVShellCategoryGroup*>(element)) found.push_back(group);
  return found;
}

FXVShellCategoryGroup* FXVShellCategoryView::findGroup(const std::string& name) const {
  for (FXVShellCategoryGroup* group : categoryGroups())
    if (group->getName() == name) return group;
  return nullptr;
}

FXVShellCategoryGroup* FXVShellCategoryView::addGroup(const std::string& name) {
  FXVShellCategoryGroup* group = findGroup(name);
  if (group == nullptr) {
    group = static_cast<FXVShellCategoryGroup*>(createGroup(root.count(), nullptr));
    updateGroup(group);
    group->setName(name);
    if (flags & FlagCreated) group->create();
  }
  relayout(false);
  return group;
}

FXVIconItem* FXVShellCategoryView::addItem(FXVShellCategoryGroup* group,
                                           const FXVVerbRecord& record) {
  auto* item = new FXVShellBrowserItem(record.getVerb(), record.getId());
  FXVBrowserViewItem* element = createViewItem(group, item);
  updateViewItem(element);
  if (flags & FlagCreated) {
    element->create();
    relayout(false);
  }
  return fxviconitemof(element);
}

FXVIconItem* FXVShellCategoryView::findItemInGroup(const FXVShellCategoryGroup* group,
                                                   const std::string& verb, int32_t id) const {
  if (group == nullptr) return nullptr;
  for (FXVTerminal* element : group->getElements())
    if (showsVerb(element, verb, id)) return fxviconitemof(element);
  return nullptr;
}

FXVIconItem* FXVShellCategoryView::findItem(const std::string& verb, int32_t id) const {
  for (FXVShellCategoryGroup* group : categoryGroups())
    if (FXVIconItem* found = findItemInGroup(group, verb, id)) return found;
  return nullptr;
}

void FXVShellCategoryView::removeItem(FXVShellCategoryGroup* group, const FXVVerbRecord& record) {
  FXVIconItem* element = findItemInGroup(group, record.getVerb(), record.getId());
  if (element == nullptr) return;
  if (focus == element) setFocusItem(nullptr);
  if (hotElement == element) hotElement = nullptr;
  deleteElement(element);
  relayout(false);
}

void FXVShellCategoryView::clearGroup(FXVShellCategoryGroup* group) {
  if (group == nullptr) return;
  if (focus != nullptr && (focus == group || focus->getParent() == group)) setFocusItem(nullptr);
  if (hotElement != nullptr && hotElement->getParent() == group) hotElement = nullptr;
  while (group->count() > 0) deleteElement(group->getElements().back());
  relayout(false);
}

void FXVShellCategoryView::removeEmptyGroups() {
  for (FXVShellCategoryGroup* group : categoryGroups()) {
    if (group->count() != 0) continue;
    if (focus == group) setFocusItem(nullptr);
    deleteElement(group);
  }
  relayout(false);
}
