// The directory tree's operations: change records, links, and the remembered file name.
#include "app/browsing/dir_tree_list.h"

#include <memory>

#include "appframe/browser/browser.h"

namespace {

using Item = FXVFileBrowserItem;

enum : int32_t {
  ItemAdded = 1,
  ItemRemoved = 2,
  ItemRenamed = 3,
  ItemChildrenChanged = 4,
  ItemToCollapse = 5,
};

bool isLink(const Item& item) {
  item.kind();
  return item.rawKind() == Item::KindLink || item.rawKind() == Item::KindLinkOther;
}

}  // namespace

int32_t FXVDirTreeList::onBrowserChange(FXObject*, uint32_t, void* data) {
  const auto* record = static_cast<const FXVFileBrowser::ChangeRecord*>(data);
  if (record == nullptr) return 1;
  if (record->change == ItemChildrenChanged && record->item == nullptr) {
    updateFromTarget(0xffffffff);
    return 1;
  }
  if (record->item == nullptr) return 1;
  switch (record->change) {
    case ItemAdded:
      locateChanged(record->item, TreeOpAdd);
      break;
    case ItemRemoved:
      locateChanged(record->item, TreeOpRemove);
      break;
    case ItemRenamed:
      locateChanged(record->item, TreeOpRemove);
      if (record->second != nullptr) locateChanged(record->second, TreeOpAdd);
      break;
    case ItemChildrenChanged:
      locateChanged(record->item, TreeOpRefresh);
      locateChanged(record->item, TreeOpUpdateSelf);
      break;
    case ItemToCollapse:
      locateChanged(record->item, TreeOpCollapse);
      break;
    default:
      break;
  }
  return 1;
}

void FXVDirTreeList::locateChanged(const FXVBrowserItem* item, uint32_t operation) {
  locateItem(nullptr, item, operation, false);
}

void FXVDirTreeList::applyOperation(FXVTreeItem* node, const FXVBrowserItem* target, uint32_t bit,
                                    bool afterFill, bool notify, bool found) {
  switch (bit) {
    case TreeOpRemove:
      if (afterFill) removeNode(node);
      return;
    case TreeOpAdd:
      if (!afterFill && target != nullptr) addChildFor(node, target);
      return;
    case TreeOpCollapse:
      if (afterFill) collapseTree(node, true);
      return;
    case TreeOpMakeCurrent:
      afterFill = prepareMakeCurrent(node, target, afterFill);
      break;
    default:
      break;
  }
  FXVTreeList::applyOperation(node, target, bit, afterFill, notify, found);
}

bool FXVDirTreeList::prepareMakeCurrent(FXVTreeItem* node, const FXVBrowserItem* target,
                                        bool afterFill) {
  const Item* file = fileItemOf(node);
  const Item* sought = FXVFileBrowser::asFileItem(target);
  // Only a file name being sought below a folder still needs that folder's listing.
  if (!afterFill) return file == nullptr || sought == nullptr || sought->targetName().empty();
  if (!node->isExpanded() && file != nullptr && sought != nullptr &&
      (sought->getFlags() & Item::FlagTypedLocation))
    requestTask(node, nullptr, TreeOpExpand, true);
  return true;
}

void FXVDirTreeList::removeNode(FXVTreeItem* node) {
  auto* parentNode = static_cast<FXVTreeItem*>(node->getParent());
  removeItem(node, false);
  if (parentNode != nullptr) parentNode->noteChildNodes();
}

void FXVDirTreeList::addChildFor(FXVTreeItem* node, const FXVBrowserItem* target) {
  FXVTreeItem* child = createItemFor(target->clone());
  appendChild(node, child);
  sortChildItems(node);
  setHasItems(node, true);
}

bool FXVDirTreeList::prepareExpand(FXVTreeItem* node, bool notify) {
  const Item* file = fileItemOf(node);
  if (file == nullptr || !isLink(*file)) return FXVTreeList::prepareExpand(node, notify);
  const Item* target = file->linkTarget();
  if (target == nullptr || !target->isContainer()) return FXVTreeList::prepareExpand(node, notify);
  node->setExpanded(false);
  requestTask(rootItem, target, TreeOpExpandRequest, true);
  selectBrowserItem(target, 0, 0);
  return false;
}

void FXVDirTreeList::selectBrowserItem(const FXVBrowserItem* item, uint32_t code, uint32_t state) {
  const Item* clicked = FXVFileBrowser::asFileItem(item);
  if (clicked == nullptr) {
    FXVTreeList::selectBrowserItem(item, code, state);
    return;
  }
  fileBrowser()->setLocationDir(clicked->getDir(), false);
  if (!carryRememberedName(clicked, code, state)) browser->selectItem(item, code, state, true);
}

bool FXVDirTreeList::carryRememberedName(const Item* clicked, uint32_t code, uint32_t state) {
  const Item* remembered = fileBrowser()->currentFileItem();
  if (code != 0 || clicked->isPlainFile() || remembered == nullptr ||
      remembered->targetName().empty() || !fileBrowser()->isRemembered(remembered) ||
      (remembered->exists() && remembered->isContainer()))
    return false;
  auto moved = std::make_unique<Item>(clicked->targetDir(), remembered->targetName(), false);
  if (!(clicked->getFlags() & Item::FlagInaccessible) && moved->compare(remembered) == 1)
    return false;
  fileBrowser()->setRememberedItem(moved.get());
  browser->selectItem(moved.get(), code, state, true);
  return true;
}
