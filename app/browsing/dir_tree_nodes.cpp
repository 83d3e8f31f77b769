// The directory tree's nodes: which file items become nodes, their look, their watches.
#include "app/browsing/dir_tree_list.h"

#include <memory>

#include "app/files/quiet_logon.h"
#include "appframe/browser/browser.h"
#include "core/scoped_mutex.h"

namespace {

constexpr int32_t kDocumentIcon = 4;

}  // namespace

const FXVFileBrowserItem* FXVDirTreeList::fileItemOf(const FXVTreeItem* node) {
  return node != nullptr ? FXVFileBrowser::asFileItem(node->browserItem) : nullptr;
}

FXVTreeItem* FXVDirTreeList::newTreeItem(FXVBrowserItem* item) {
  return new FXVDirTreeItem(item, fileBrowser());
}

void FXVDirTreeList::initItem(FXVTreeItem* node) {
  const FXVBrowserItem* item = node->browserItem;
  const FXVFileBrowserItem* file = fileItemOf(node);
  if (file != nullptr && !file->isContainerKind()) {
    node->setClosedIcon(fileBrowser()->sharedIcon(kDocumentIcon));
    node->setOpenIcon(fileBrowser()->sharedIcon(kDocumentIcon));
  } else {
    node->setClosedIcon(browser->getItemIcon(item, 0));
    node->setOpenIcon(browser->getItemOpenIcon(item, 0));
    if (browser->getItemOverlayCount(item) > 0)
      node->setOverlayIcon(browser->getItemOverlayIcon(item, 0, 0));
    const bool container = file != nullptr ? file->isContainerKind() : item->isContainer();
    if (container) node->setHasItemsFlag(true);
  }
  node->setText(browser->getItemText(item));
  queueInitChore();
  const FXVBrowserItem* current = browser->getCurrentItem();
  if (current != nullptr && current->equals(item)) showCurrent(current);
  if (file != nullptr) pendingInit.push_back(node);
  node->setEnabled(browser->isEnabled(item));
  node->setSelected(browser->isSelected(item));
}

void FXVDirTreeList::decorateItem(FXVTreeItem* node) {
  bool probe = false;
  {
    // The browser's answers fill the item's caches, and a worker may be cloning the item to list
    // it: both under the node's lock. The probe is queued after it (the task lock stands alone).
    ScopedMutex hold(node->GetMutex());
    const FXVBrowserItem* item = node->browserItem;
    const FXVFileBrowserItem* file = fileItemOf(node);
    const bool container = file != nullptr ? file->isContainerKind() : item->isContainer();
    if (container && file != nullptr && file->isDriveEntry()) node->setHasItemsFlag(true);
    probe = container && (file == nullptr || !file->isDriveEntry());
    node->setClosedIcon(browser->getItemIcon(item, 0));
    node->setOpenIcon(browser->getItemOpenIcon(item, 0));
    node->setText(browser->getItemText(item));
  }
  if (probe) requestTask(node, nullptr, TreeOpProbe, false);
}

bool FXVDirTreeList::acceptsBrowserItem(const FXVBrowserItem* item) {
  const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(item);
  if (file == nullptr) return FXVTreeList::acceptsBrowserItem(item);
  if (!(options & DirTreeShowsFiles) && !file->isContainer()) return false;
  if (!(options & DirTreeShowsHidden) && (file->getFlags() & FXVFileBrowserItem::FlagHidden))
    return false;
  return fileBrowser()->acceptItem(item);
}

FXVBrowserIterator* FXVDirTreeList::createIterator(FXVTreeItem* node, uint32_t mode) {
  if (!(mode & TreeIterateQuiet) || (node != nullptr && fileItemOf(node) == nullptr))
    return FXVTreeList::createIterator(node, mode);
  QuietLogon quiet;
  return FXVTreeList::createIterator(node, mode);
}

void FXVDirTreeList::replaceBrowserItem(FXVTreeItem* node, const FXVBrowserItem* item) {
  auto* dirNode = static_cast<FXVDirTreeItem*>(node);
  if (!dirNode->watching) {
    FXVTreeList::replaceBrowserItem(node, item);
    return;
  }
  unwatchItem(node);
  FXVTreeList::replaceBrowserItem(node, item);
  if (FXVFileBrowser::asFileItem(item) == nullptr) return;
  ScopedMutex hold(node->GetMutex());
  dirNode->watching = fileBrowser()->watch(node->browserItem);
}

void FXVDirTreeList::deleteItem(FXTreeItem* item) {
  auto* node = static_cast<FXVTreeItem*>(item);
  unwatchItem(node);
  forgetPending(node);
  FXVTreeList::deleteItem(item);
}

void FXVDirTreeList::watchItem(FXVTreeItem* node) {
  auto* dirNode = static_cast<FXVDirTreeItem*>(node);
  if (dirNode->watching || fileItemOf(node) == nullptr) return;
  // The watch opens the item's directory objects, which a worker may be using to list it.
  ScopedMutex hold(node->GetMutex());
  dirNode->watching = fileBrowser()->watch(node->browserItem);
}

void FXVDirTreeList::unwatchItem(FXVTreeItem* node) {
  auto* dirNode = static_cast<FXVDirTreeItem*>(node);
  if (!dirNode->watching) return;
  ScopedMutex hold(node->GetMutex());
  fileBrowser()->unwatch(node->browserItem);
  dirNode->watching = false;
}

bool FXVDirTreeList::fillContextMenu(FXMenuPane* pane, FXVTreeItem* node) {
  if (fileItemOf(node) == nullptr) return FXVTreeList::fillContextMenu(pane, node);
  // File items have the browser's own menu, placed at the node.
  int16_t x = int16_t(node->getX() + getXPosition());
  int16_t y = int16_t(node->getY() + getYPosition());
  translateToScreen(x, y);
  browser->showItemMenu(node->browserItem, this, x, y);
  return false;
}
