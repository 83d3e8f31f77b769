// Check marks. The browser's checked set holds the highest fully checked items: when every child
// of a checkable parent is marked, the parent's entry stands for them all. The marks of existing
// child nodes follow their parent's; a node made later reads its mark from the set (initItem).
#include "appframe/browser/browser.h"
#include "widgets/browsing/tree_list.h"

namespace {

// Whether every child of the parent but one carries a check mark.
bool othersChecked(FXTreeItem* parentNode, FXTreeItem* except) {
  for (FXTreeItem* child = parentNode->getFirst(); child != nullptr; child = child->getNext())
    if (child != except && !child->isChecked()) return false;
  return true;
}

}  // namespace

void FXVTreeList::checkInBrowser(FXVTreeItem* node, bool syncSelection) {
  browser->checkItem(node->browserItem, 0, true);
  if (syncSelection && (options & TreeListSyncsSelection))
    browser->setItemState(FXVBrowser::SetSelected, node->browserItem, node->isSelected(), false);
}

// Takes an entry out of the checked set (and, syncing, out of the selection) without notice.
void FXVTreeList::dropCheckEntry(const FXVBrowserItem* item) {
  browser->setItemState(FXVBrowser::SetChecked, item, false, false);
  if (options & TreeListSyncsSelection)
    browser->setItemState(FXVBrowser::SetSelected, item, false, false);
}

void FXVTreeList::toggleCheck(FXVTreeItem* node, FXVTreeItem* from) {
  if (node->isChecked())
    uncheckNode(node, from);
  else
    checkNode(node, from);
}

void FXVTreeList::checkNode(FXVTreeItem* node, FXVTreeItem* from) {
  node->setChecked(1);
  if (checkPropagation & PropagateToChildren) checkChildren(node, from, true);
  auto* parentNode = asTreeNode(node->getParent());
  if ((checkPropagation & PropagateToParent) && parentNode != nullptr &&
      isCheckable(parentNode->browserItem) && othersChecked(parentNode, node)) {
    toggleCheck(parentNode, node);
  } else {
    checkInBrowser(node, !node->isSelected());
  }
  updateItem(node);
}

void FXVTreeList::uncheckNode(FXVTreeItem* node, FXVTreeItem* from) {
  node->setChecked(0);
  if (browser->isChecked(node->browserItem)) checkInBrowser(node, node->isSelected());
  updateItem(node);
  if (from == nullptr && node->hasItems()) checkChildren(node, nullptr, false);
  auto* parentNode = asTreeNode(node->getParent());
  if (parentNode == nullptr || !isCheckable(parentNode->browserItem) || !parentNode->isChecked())
    return;
  toggleCheck(parentNode, node);
  // The parent's entry stood for its children: the ones still marked get their own.
  for (FXTreeItem* child = parentNode->getFirst(); child != nullptr; child = child->getNext()) {
    if (child == node || !child->isChecked()) continue;
    checkInBrowser(asTreeNode(child), true);
    child->setChecked(1);
  }
}

void FXVTreeList::checkChildren(FXVTreeItem* node, FXVTreeItem* except, bool check) {
  if (check && !node->hasItems()) dropListedCheckEntries(node);
  for (FXTreeItem* at = node->getFirst(); at != nullptr; at = at->getNext()) {
    FXVTreeItem* child = asTreeNode(at);
    if (child == except || !isCheckable(child->browserItem)) continue;
    if (check) {
      if (child->isChecked() && browser->isChecked(child->browserItem))
        dropCheckEntry(child->browserItem);
      child->setChecked(1);
      updateItem(child);
    } else if (child->isChecked()) {
      child->setChecked(0);
      updateItem(child);
    }
    checkChildren(child, nullptr, check);
  }
}

// The node's browser children that are not nodes yet lose their own entries.
void FXVTreeList::dropListedCheckEntries(FXVTreeItem* node) {
  FXVBrowserIterator* iterator = createIterator(node, TreeIterateStart);
  if (iterator == nullptr) return;
  for (; iterator->isValid(); iterator->next()) {
    const FXVBrowserItem* entry = iterator->current();
    if (entry != nullptr && acceptsBrowserItem(entry) && isCheckable(entry)) dropCheckEntry(entry);
  }
  delete iterator;
}
