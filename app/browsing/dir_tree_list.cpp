// The directory tree's life, its messages and the coalesced rebuild.
#include "app/browsing/dir_tree_list.h"

#include <cstdint>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/draw/image.h"
#include "toolkit/core/message_types.h"

namespace {

constexpr uint32_t kRefreshKey = 0xffc2;  // F5
constexpr uint32_t kRebuildMask = 0x11;
constexpr uint32_t kCurrentMask = 0x420;
constexpr uint32_t kBrowserChangeRecord = 33;
constexpr uint32_t kBrowserNoticeId = 60;

const FXMapEntry dirTreeListMap[] = {
    fxmapentry<&FXVDirTreeList::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXVDirTreeList::onExpanded>(MsgExpanded, 0),
    fxmapentry<&FXVDirTreeList::onCollapsed>(MsgCollapsed, 0),
    fxmapentry<&FXVDirTreeList::onBrowserChange>(kBrowserChangeRecord, kBrowserNoticeId),
    fxmapentry<&FXVDirTreeList::onInitChore>(MsgChore, FXVDirTreeList::IdInitChore),
    fxmapentry<&FXVDirTreeList::onResetChore>(MsgChore, FXVDirTreeList::IdResetChore),
    fxmapentry<&FXVDirTreeList::onDoubleClicked>(MsgDoubleClicked, 0),
};

}  // namespace

FX_REGISTER_CLASS(FXVDirTreeList, FXVTreeList, dirTreeListMap);

FXVDirTreeList::FXVDirTreeList() { flags |= ListFlags; }

FXVDirTreeList::FXVDirTreeList(FXComposite* parent, FXVFileBrowser* browser, uint32_t options,
                               int32_t x, int32_t y, int32_t width, int32_t height)
    : FXVTreeList(parent, browser, options, x, y, width, height) {
  setSortFunc(&FXVDirTreeList::sortNodes);
  flags |= ListFlags;
}

FXVDirTreeList::~FXVDirTreeList() {
  FXApp* application = getApp();
  if (resetChore) {
    application->endWaitCursor();
    application->removeChore(resetChore);
  }
  if (initChore) application->removeChore(initChore);
  pendingInit.clear();
  // The worker calls this class's hooks: it ends before the nodes go, and the nodes go while
  // this class can still drop their watches.
  endManager();
  clearItems(false);
}

void FXVDirTreeList::destroy() {
  if (initChore) getApp()->removeChore(initChore);
  initChore = {};
  FXVTreeList::destroy();
}

int32_t FXVDirTreeList::sortNodes(const FXTreeItem* a, const FXTreeItem* b) {
  return compareNodes(a, b, static_cast<const FXVDirTreeItem*>(a)->getOrderBrowser());
}

int32_t FXVDirTreeList::compareNodes(const FXTreeItem* a, const FXTreeItem* b,
                                     FXVBrowser* browser) {
  const auto* nodeA = static_cast<const FXVTreeItem*>(a);
  const auto* nodeB = static_cast<const FXVTreeItem*>(b);
  return browser->compareItems(nodeA->browserItem, nodeA->getText(), nodeB->browserItem,
                               nodeB->getText());
}

bool FXVDirTreeList::goesBefore(const FXTreeItem* b, const FXTreeItem* a, FXVBrowser* browser) {
  const FXVFileBrowserItem* fileA = fileItemOf(static_cast<const FXVTreeItem*>(a));
  const FXVFileBrowserItem* fileB = fileItemOf(static_cast<const FXVTreeItem*>(b));
  if (fileA == nullptr || fileB == nullptr || !fileA->ordersByKey() || !fileB->ordersByKey())
    return compareNodes(b, a, browser) < 0;
  return FXVFileBrowser::keyedBefore(FXVFileBrowser::orderGroup(fileB->rawKind()),
                                     fileB->orderPrefix(), *fileB,
                                     FXVFileBrowser::orderGroup(fileA->rawKind()),
                                     fileA->orderPrefix(), *fileA);
}

void FXVDirTreeList::orderListing(std::vector<FXVBrowserItem*>& items) {
  fileBrowser()->orderItems(items);
}

bool FXVDirTreeList::childrenInOrder(FXVTreeItem* node) {
  FXVBrowser* order = fileBrowser();
  for (FXTreeItem* child = node->getFirst(); child != nullptr && child->getNext() != nullptr;
       child = child->getNext())
    if (goesBefore(child->getNext(), child, order)) return false;
  return true;
}

int32_t FXVDirTreeList::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  if (event == nullptr || event->code != kRefreshKey || !isEnabled())
    return FXVTreeList::onKeyPress(sender, selector, data);
  handle(this, fxsel(MsgChanged, 0), reinterpret_cast<void*>(intptr_t(-1)));
  return 1;
}

int32_t FXVDirTreeList::onExpanded(FXObject* sender, uint32_t selector, void* data) {
  auto* node = static_cast<FXVTreeItem*>(data);
  if (node != nullptr && node->getFirst() != nullptr) watchItem(node);
  return FXVTreeList::onExpanded(sender, selector, data);
}

int32_t FXVDirTreeList::onCollapsed(FXObject* sender, uint32_t selector, void* data) {
  if (auto* node = static_cast<FXVTreeItem*>(data)) unwatchItem(node);
  return FXVTreeList::onCollapsed(sender, selector, data);
}

int32_t FXVDirTreeList::onDoubleClicked(FXObject* sender, uint32_t selector, void* data) {
  auto* node = static_cast<FXVTreeItem*>(data);
  auto* file = node != nullptr ? dynamic_cast<FXVFileBrowserItem*>(node->browserItem) : nullptr;
  if (file != nullptr) file->setInaccessible(false);
  return FXVTreeList::onDoubleClicked(sender, selector, data);
}

void FXVDirTreeList::updateFromTarget(uint32_t mask) {
  if (resetChore) {
    pendingMask |= mask;
    return;
  }
  if (mask & kRebuildMask) {
    getApp()->beginWaitCursor();
    resetChore = getApp()->addChore(this, IdResetChore);
    pendingMask |= mask;
    return;
  }
  FXVTreeList::updateFromTarget(mask);
  if (mask & kCurrentMask) refreshCurrentNode();
}

void FXVDirTreeList::refreshCurrentNode() {
  const FXVFileBrowserItem* current = fileBrowser()->currentFileItem();
  auto* node = static_cast<FXVTreeItem*>(currentItem);
  if (current == nullptr || node == nullptr || node->browserItem == nullptr ||
      !node->browserItem->equals(current))
    return;
  if (!node->isExpanded() && (current->getFlags() & FXVFileBrowserItem::FlagTypedLocation))
    requestTask(node, nullptr, TreeOpExpand, true);
  replaceBrowserItem(node, current);
}

int32_t FXVDirTreeList::onResetChore(FXObject*, uint32_t, void*) {
  resetChore = {};
  const uint32_t mask = pendingMask;
  pendingMask = 0;
  FXVTreeList::updateFromTarget(mask);
  getApp()->endWaitCursor();
  return 1;
}

void FXVDirTreeList::queueInitChore() {
  if (!initChore) initChore = getApp()->addChore(this, IdInitChore);
}

int32_t FXVDirTreeList::onInitChore(FXObject*, uint32_t, void*) {
  initChore = {};
  if (pendingInit.empty()) return 0;
  FXVTreeItem* node = pendingInit.front();
  pendingInit.pop_front();
  decorateItem(node);
  updateItem(node, true);
  if (!pendingInit.empty()) queueInitChore();
  return 0;
}

void FXVDirTreeList::forgetPending(FXVTreeItem* node) {
  std::erase(pendingInit, node);
}
