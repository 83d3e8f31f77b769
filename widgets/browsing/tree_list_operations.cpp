// The operations a delivered task applies, the searches that find a browser item's node, and
// expansion.
#include <algorithm>

#include "appframe/browser/browser.h"
#include "widgets/browsing/tree_list.h"
#include "widgets/browsing/tree_task.h"

void FXVTreeList::applyOperation(FXVTreeItem* node, const FXVBrowserItem* target, uint32_t bit,
                                 bool afterFill, bool notify, bool found) {
  switch (bit) {
    case TreeOpExpand:
      if (!node->isExpanded() && notify) handle(this, fxsel(MsgExpanded, 0), node);
      break;
    case TreeOpExpandRequest:
      requestTask(node, nullptr, TreeOpExpand, notify);
      break;
    case TreeOpSelect:
      if (!node->isSelected() && isBrowserItemSelected(node)) markSelected(node, true);
      break;
    case TreeOpDeselect:
      if (node->isSelected() && !isBrowserItemSelected(node)) markSelected(node, false);
      break;
    case TreeOpMakeCurrent:
      if (!afterFill) requestTask(node, target, TreeOpExpand, true);
      makeNodeCurrent(node);
      break;
    case TreeOpRefreshExpand:
      requestTask(node, nullptr, TreeOpRelist | TreeOpExpand, notify);
      break;
    case TreeOpRefresh:
      if (node->isExpanded()) requestTask(node, nullptr, TreeOpRelist | TreeOpUpdateChildren, notify);
      break;
    case TreeOpUpdateChildren:
      updateChildren(node, notify);
      break;
    case TreeOpUpdateSelf:
      updateSelf(node, target, afterFill);
      break;
    case TreeOpProbe:
      setHasItems(node, found);
      break;
    default:
      break;
  }
}

void FXVTreeList::markSelected(FXVTreeItem* node, bool selected) {
  node->setSelected(selected);
  updateItem(node);
}

void FXVTreeList::updateChildren(FXVTreeItem* node, bool notify) {
  updateHasChildren(node);
  for (FXTreeItem* child = node->getFirst(); child != nullptr; child = child->getNext()) {
    const uint32_t ops = child->isExpanded() ? (TreeOpRefresh | TreeOpUpdateSelf)
                                             : (TreeOpNoList | TreeOpUpdateSelf);
    requestTask(asTreeNode(child), nullptr, ops, notify);
  }
}

void FXVTreeList::updateSelf(FXVTreeItem* node, const FXVBrowserItem* target, bool afterFill) {
  mergedInOrder = nullptr;
  if (afterFill && target != nullptr) replaceBrowserItem(node, target);
  decorateItem(node);
  FXTreeItem* parentNode = node->getParent();
  if (parentNode == nullptr || getSortFunc() == nullptr) return;
  sortChildren(asTreeNode(parentNode));
  if (parentNode->isExpanded()) requestLayout();
}

void FXVTreeList::makeNodeCurrent(FXVTreeItem* node) {
  setCurrentItem(node, false);
  if (isBrowserItemSelected(node)) markSelected(node, true);
  if (flags & FlagRecalc) layout();
  ensureItemVisible(node);
}

void FXVTreeList::showCurrent(const FXVBrowserItem* item) {
  if (auto* current = asTreeNode(currentItem)) {
    current->setFocus(false);
    if (!isBrowserItemSelected(current)) current->setSelected(false);
    updateItem(current);
    currentItem = nullptr;
  }
  locateItem(nullptr, item, TreeOpMakeCurrent, true);
}

// Step 2 of locateItem: the ancestor of the current node that is or contains the item. Answers
// true when the operation was applied there.
bool FXVTreeList::startFromCurrent(const FXVBrowserItem* item, uint32_t operation,
                                   FXVTreeItem*& start) {
  for (FXTreeItem* at = currentItem; at != nullptr; at = at->getParent()) {
    FXVTreeItem* node = asTreeNode(at);
    if (node->browserItem == nullptr) continue;
    const int32_t relation = node->browserItem->relation(item);
    if (relation == FXVBrowserItem::Same) {
      applyOperation(node, item, operation, true, true, false);
      return true;
    }
    if (relation == FXVBrowserItem::Contains) {
      start = node;
      return false;
    }
  }
  return false;
}

// The delegation path of locateItem: the sub-browser's subtree is filled synchronously.
bool FXVTreeList::startFromDelegate(const FXVBrowserItem* item, uint32_t operation,
                                    FXVTreeItem*& start) {
  const FXVDelegationEntry* entry = browser->findDelegate(item);
  if (entry == nullptr || rootItem == nullptr) return false;
  FXVTreeItem* found = findTreeItem(rootItem, entry->anchor, nullptr, true, true, true);
  if (!(entry->flags & DelegateInline) && found != nullptr)
    found = findTreeItem(found, entry->root, nullptr, true, true, true);
  if (found == nullptr) return false;
  if (entry->root->equals(item)) {
    applyOperation(found, item, operation, true, true, false);
    return true;
  }
  start = found;
  return false;
}

void FXVTreeList::locateItem(FXVTreeItem* start, const FXVBrowserItem* item, uint32_t operation,
                             bool allowFill) {
  if (item == nullptr || !acceptsBrowserItem(item)) return;
  if (start == nullptr) {
    if (startFromCurrent(item, operation, start)) return;
    if (start == nullptr && startFromDelegate(item, operation, start)) return;
    if (start == nullptr) start = rootItem;
    if (start == nullptr) return;
  }
  descend(start, item, operation, allowFill);
}

// Step 3 of locateItem: down the expanded nodes towards the item; a collapsed node on the way
// is filled by a task whose delivery goes on from there.
void FXVTreeList::descend(FXVTreeItem* start, const FXVBrowserItem* item, uint32_t operation,
                          bool allowFill) {
  for (;;) {
    if (!start->isExpanded()) {
      if (allowFill) requestTask(start, item, operation | TreeOpExpand, true);
      return;
    }
    FXVTreeItem* related = nullptr;
    int32_t relation = FXVBrowserItem::Unrelated;
    for (FXTreeItem* child = start->getFirst(); child != nullptr; child = child->getNext()) {
      const FXVBrowserItem* shown = asTreeNode(child)->browserItem;
      relation = shown != nullptr ? shown->relation(item) : FXVBrowserItem::Unrelated;
      if (relation != FXVBrowserItem::Unrelated) {
        related = asTreeNode(child);
        break;
      }
    }
    if (related == nullptr) {
      applyOperation(start, item, operation, false, true, false);
      return;
    }
    if (relation == FXVBrowserItem::Same) {
      applyOperation(related, item, operation, true, true, false);
      return;
    }
    start = related;
  }
}

FXVTreeItem* FXVTreeList::findTreeItem(FXVTreeItem* start, const FXVBrowserItem* item,
                                       FXVTreeItem* except, bool exactOnly, bool skipStart,
                                       bool fill) {
  if (item == nullptr || start == nullptr) return nullptr;
  FXVTreeItem* best = rootItem;
  if (fill && !start->isExpanded()) {
    start->setExpanded(true);
    fillNow(start);
  }
  FXTreeItem* at = skipStart ? start->getFirst() : start;
  while (at != nullptr) {
    FXVTreeItem* node = asTreeNode(at);
    const int32_t relation = (node == except || node->browserItem == nullptr)
                                 ? FXVBrowserItem::Unrelated
                                 : node->browserItem->relation(item);
    if (relation == FXVBrowserItem::Same) return node;
    if (relation == FXVBrowserItem::Contains) {
      if (fill && !node->isExpanded()) {
        node->setExpanded(true);
        fillNow(node);
      }
      best = node;
      at = node->getFirst();
      continue;
    }
    at = at->getNext();
  }
  return exactOnly ? nullptr : best;
}

void FXVTreeList::fillNow(FXVTreeItem* node) {
  FXVBrowserIterator* iterator = createIterator(node, TreeIterateStart);
  if (iterator != nullptr) {
    for (; iterator->isValid(); iterator->next()) {
      const FXVBrowserItem* entry = iterator->current();
      if (entry != nullptr && acceptsBrowserItem(entry))
        appendChild(node, createItemFor(iterator->takeCurrent()));
    }
    delete iterator;
  }
  handle(this, fxsel(MsgExpanded, 0), node);
}

int32_t FXVTreeList::onExpanded(FXObject*, uint32_t, void* data) {
  auto* node = static_cast<FXVTreeItem*>(data);
  if (node == nullptr) return 0;
  node->noteChildNodes();
  if (node->getFirst() == nullptr) {
    setHasItems(node, false);
    return 0;
  }
  node->setExpanded(true);
  setHasItems(node, true);
  if (node != mergedInOrder) sortChildren(node);
  requestLayout();
  if (node == currentItem) {
    ensureItemVisible(node->getLast());
    ensureItemVisible(node);
  }
  return 0;
}

int32_t FXVTreeList::onCollapsed(FXObject*, uint32_t, void* data) {
  auto* node = static_cast<FXVTreeItem*>(data);
  if (node != nullptr) removeChildNodes(node, false);
  return notifyTarget(MsgCollapsed, data) != 0 ? 1 : 0;
}

void FXVTreeList::toggleExpansion(FXVTreeItem* node) {
  if (node == nullptr) return;
  if (!browser->isListable(node->browserItem)) {
    node->setExpanded(false);
    browser->setItemState(FXVBrowser::SetUnlistable, node->browserItem, false, false);
    expandTree(node, true);
    return;
  }
  if (isItemExpanded(node))
    collapseTree(node, true);
  else
    expandTree(node, true);
}

namespace {

// The first untaken node in existing (from `first`, the first untaken one) whose browser item
// equals the result, or null. A listing mostly comes in the order of the nodes it refreshes, so
// the first untaken node is tried before the rest.
FXVTreeItem** findExisting(std::vector<FXVTreeItem*>& existing, size_t first,
                           const FXVBrowserItem* result) {
  auto matches = [&](const FXVTreeItem* child) {
    return child != nullptr && child->browserItem != nullptr && child->browserItem->equals(result);
  };
  if (first >= existing.size()) return nullptr;
  if (matches(existing[first])) return &existing[first];
  auto found = std::find_if(existing.begin() + ptrdiff_t(first) + 1, existing.end(), matches);
  return found != existing.end() ? &*found : nullptr;
}

// The listed items were made on the worker and have left this core's caches: the merge asks for
// the item a few places ahead while it makes the node for this one.
constexpr size_t kPrefetchAhead = 8;
constexpr size_t kPrefetchBytes = 256;

void prefetchItem(const FXVBrowserItem* item) {
  const auto* bytes = reinterpret_cast<const char*>(item);
  for (size_t offset = 0; offset < kPrefetchBytes; offset += 64) __builtin_prefetch(bytes + offset);
}

}  // namespace

void FXVTreeList::mergeChildren(FXVTreeItem* node, std::vector<FXVBrowserItem*>& results) {
  std::vector<FXVTreeItem*> existing;  // a taken node leaves a null behind
  for (FXTreeItem* child = node->getFirst(); child != nullptr; child = child->getNext())
    existing.push_back(asTreeNode(child));
  size_t firstUntaken = 0;
  for (size_t index = 0; index < results.size(); ++index) {
    if (index + kPrefetchAhead < results.size()) prefetchItem(results[index + kPrefetchAhead]);
    FXVBrowserItem*& result = results[index];
    if (FXVTreeItem** match = findExisting(existing, firstUntaken, result)) {
      replaceBrowserItem(*match, result);
      *match = nullptr;
      delete result;
      while (firstUntaken < existing.size() && existing[firstUntaken] == nullptr) ++firstUntaken;
    } else {
      appendChild(node, createItemFor(result));
    }
    result = nullptr;
  }
  for (FXVTreeItem* gone : existing) {
    if (gone == nullptr) continue;
    if (holdsCurrent(gone)) moveCurrentAbove();
    removeItem(gone, false);
  }
  node->noteChildNodes();
  sortChildren(node);
  mergedInOrder = node;
}

void FXVTreeList::sortChildren(FXVTreeItem* node) {
  if (getSortFunc() == nullptr || node == nullptr) return;
  if (!childrenInOrder(node))
    sortChildItems(node);
  else if (node->isExpanded())
    requestLayout();
}

void FXVTreeList::orderListing(std::vector<FXVBrowserItem*>&) {}

bool FXVTreeList::childrenInOrder(FXVTreeItem* node) {
  const FXTreeListSortFunc inOrder = getSortFunc();
  for (FXTreeItem* child = node->getFirst(); child != nullptr && child->getNext() != nullptr;
       child = child->getNext())
    if (inOrder(child->getNext(), child) < 0) return false;
  return true;
}

// Whether the current node is the node or lies below it.
bool FXVTreeList::holdsCurrent(FXTreeItem* node) const {
  for (FXTreeItem* at = currentItem; at != nullptr; at = at->getParent())
    if (at == node) return true;
  return false;
}

// Before the current node goes: a search from the root for its item makes the nearest
// surviving ancestor current.
void FXVTreeList::moveCurrentAbove() {
  auto* current = asTreeNode(currentItem);
  if (rootItem != nullptr && current != rootItem)
    requestTask(rootItem, current->browserItem, TreeOpMakeCurrent, true);
}

void FXVTreeList::applyTask(_tagItemTask* task) {
  for (uint32_t bit = 1; bit != 0; bit <<= 1) {
    if (!(task->ops & bit)) continue;
    FXVTreeItem* located = task->located;
    if (located == nullptr || !located->isValid()) {
      applyOperation(task->item, task->target, bit, false, task->notify, task->exact);
      continue;
    }
    if (!task->item->isExpanded()) handle(this, fxsel(MsgExpanded, 0), task->item);
    if (task->exact) {
      // The expand bit only carried the search down here: the item itself is not expanded.
      if (bit != TreeOpExpand) applyOperation(located, task->target, bit, true, task->notify, false);
    } else if (_taskManager* held = acquireManager()) {
      held->enqueue(located, task->target, bit, true);
      held->Release();
    }
  }
}
