#include "widgets/browsing/tree_list.h"

#include <algorithm>

#include "appframe/browser/browser.h"
#include "appframe/velmora_app.h"
#include "core/mutex.h"
#include "core/scoped_mutex.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/menus/menu_pane.h"
#include "widgets/browsing/tree_task.h"

extern const FXEmbeddedArt fxart_tree_list_boxes;
extern const FXEmbeddedArt fxart_tree_list_checks;

namespace {

const FXMapEntry treeListMap[] = {
    fxmapentry<&FXVTreeList::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXVTreeList::onUpdate>(MsgUpdate, 0),
    fxmapentry<&FXVTreeList::onExpanded>(MsgExpanded, 0),
    fxmapentry<&FXVTreeList::onCollapsed>(MsgCollapsed, 0),
    fxmapentry<&FXVTreeList::onIgnored>(MsgSelected, 0),
    fxmapentry<&FXVTreeList::onIgnored>(MsgDeselected, 0),
    fxmapentry<&FXVTreeList::onLeftBtnPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXVTreeList::onIgnored>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXVTreeList::onIgnored>(MsgRightButtonPress, 0),
    fxmapentry<&FXVTreeList::onRightBtnRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXVTreeList::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXVTreeList::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXVTreeList::onBrowserSelection>(MsgSelected, 60),
    fxmapentry<&FXVTreeList::onBrowserSelection>(MsgDeselected, 60),
    fxmapentry<&FXVTreeList::onClicked>(MsgClicked, 0),
    fxmapentry<&FXVTreeList::onDoubleClicked>(MsgDoubleClicked, 0),
    fxmapentry<&FXVTreeList::onContextMenuChore>(MsgChore, FXVTreeList::IdContextMenuChore),
    fxmapentry<&FXVTreeList::onSelectionChore>(MsgChore, FXVTreeList::IdSelectionChore),
};

}  // namespace

FX_REGISTER_CLASS(FXVTreeList, FXTreeList, treeListMap);

FXVTreeList::FXVTreeList() : managerLock(new Mutex) { flags |= ListFlags; }

FXVTreeList::FXVTreeList(FXComposite* parent, FXVBrowser* browser, uint32_t options, int32_t x,
                         int32_t y, int32_t width, int32_t height)
    : FXTreeList(parent, 0, nullptr, 0, (options & ~TreeListSelectMask) | TreeListSyncsSelection,
                 x, y, width, height),
      browser(browser),
      managerLock(new Mutex) {
  if (browser != nullptr) browser->AddRef();
  manager = new _taskManager(this);
  flags |= ListFlags;
}

FXVTreeList::~FXVTreeList() {
  endManager();
  clearItems(false);
  rootItem = nullptr;
  if (selectionChore) getApp()->removeChore(selectionChore);
  selectionChore = {};
  for (FXVBrowserItem* clone : pendingSelection) delete clone;
  pendingSelection.clear();
  delete contextMenu;
  contextMenu = nullptr;
  if (browser != nullptr) browser->Release();
  browser = nullptr;
  delete managerLock;
}

void FXVTreeList::create() {
  if (browser != nullptr) browser->handle(this, fxsel(MsgCreated, 0), nullptr);
  makeBuiltInImages(fxart_tree_list_boxes, fxart_tree_list_checks);
  FXTreeList::create();
}

void FXVTreeList::destroy() {
  if (contextMenu != nullptr) {
    contextMenu->destroy();
    delete contextMenu;
    contextMenu = nullptr;
  }
  endManager();
  FXTreeList::destroy();
  if (browser != nullptr) browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
}

// After this no chore of the manager is queued and none can be posted: the chores go before the
// proxy is cleared and again inside its lock (the release hook).
void FXVTreeList::endManager() {
  ScopedMutex hold(managerLock);
  if (manager == nullptr) return;
  if (auto* app = velmoraApp()) app->removeChores(manager, 0);
  _taskManager* ending = manager;
  manager = nullptr;
  ending->ReleaseObject();
  ending->requestStop();
  ending->Release();
}

FXVelmoraApp* FXVTreeList::velmoraApp() const { return dynamic_cast<FXVelmoraApp*>(getApp()); }

int32_t FXVTreeList::getDefaultWidth() { return std::max(FXTreeList::getDefaultWidth(), 200); }

void FXVTreeList::updateFromTarget(uint32_t mask) {
  if (browser == nullptr) return;
  if (mask & 0x11) rebuildFromBrowser();
  if (mask & 0x20) followBrowserCurrent();
}

void FXVTreeList::rebuildFromBrowser() {
  if (_taskManager* held = acquireManager()) {
    held->clearTasks();
    held->Release();
    clearBusyMarks();
  }
  if (rootItem == nullptr) {
    const FXVBrowserItem* root = browser->getRootItem();
    if (root == nullptr) return;
    rootItem = createItemFor(root->clone());
    addItemLast(nullptr, rootItem, false);
    requestTask(rootItem, nullptr, TreeOpExpand, true);
  } else {
    requestTask(rootItem, nullptr, TreeOpRefresh, true);
  }
}

void FXVTreeList::followBrowserCurrent() {
  const FXVBrowserItem* current = browser->getCurrentItem();
  if (current == nullptr) {
    setCurrentItem(nullptr, false);
    return;
  }
  auto* node = static_cast<FXVTreeItem*>(currentItem);
  if (node != nullptr && node->browserItem != nullptr && node->browserItem->equals(current)) return;
  showCurrent(current);
}

// The dropped tasks' nodes would otherwise show the hourglass until some later delivery.
void FXVTreeList::clearBusyMarks() {
  for (FXTreeItem* item = firstRoot; item != nullptr; item = item->getBelow()) {
    if (!item->isBusy()) continue;
    item->setBusy(false);
    updateItem(item, true);
  }
}

FXTreeItem* FXVTreeList::createItem(const FXUnicodeString&, FXIcon*, FXIcon*, void*) {
  return nullptr;
}

void FXVTreeList::deleteItem(FXTreeItem* item) {
  auto* node = static_cast<FXVTreeItem*>(item);
  if (node == rootItem) rootItem = nullptr;
  node->valid.store(false, std::memory_order_release);
  node->Release();
}

bool FXVTreeList::canExpand(FXTreeItem* item, bool notify) {
  return prepareExpand(static_cast<FXVTreeItem*>(item), notify);
}

bool FXVTreeList::prepareExpand(FXVTreeItem* node, bool notify) {
  requestTask(node, nullptr, TreeOpExpand, notify);
  return false;
}

FXVTreeItem* FXVTreeList::createItemFor(FXVBrowserItem* item) {
  FXVTreeItem* node = newTreeItem(item);
  initItem(node);
  return node;
}

void FXVTreeList::decorateItem(FXVTreeItem*) {}

bool FXVTreeList::acceptsBrowserItem(const FXVBrowserItem* item) {
  return item != nullptr && (item->isContainer() || (options & TreeListAllItems));
}

void FXVTreeList::selectBrowserItem(const FXVBrowserItem* item, uint32_t code, uint32_t state) {
  browser->selectItem(item, code, state, true);
}

bool FXVTreeList::fillContextMenu(FXMenuPane* pane, FXVTreeItem* node) {
  if (node == nullptr) return false;
  return browser->buildItemMenu(pane, node->browserItem);
}

void FXVTreeList::updateHasChildren(FXVTreeItem* node) {
  setHasItems(node, node->getFirst() != nullptr);
}

// Sets or clears flag 0x20 and repaints the row with its box when it changed.
void FXVTreeList::setHasItems(FXVTreeItem* node, bool hasItems) {
  if (node->setHasItemsFlag(hasItems)) updateItem(node, true);
}

void FXVTreeList::replaceBrowserItem(FXVTreeItem* node, const FXVBrowserItem* item) {
  mergedInOrder = nullptr;
  FXVBrowserItem* copy = item->clone();
  ScopedMutex hold(node->GetMutex());
  delete node->browserItem;
  node->browserItem = copy;
}

bool FXVTreeList::isBrowserItemSelected(FXVTreeItem* node) {
  return browser->isSelected(node->browserItem);
}

bool FXVTreeList::isBrowserItemEnabled(FXVTreeItem* node) {
  return browser->isEnabled(node->browserItem);
}

bool FXVTreeList::isBrowserItemCurrent(FXVTreeItem* node) {
  const FXVBrowserItem* current = browser->getCurrentItem();
  return current != nullptr && node->browserItem != nullptr && current->equals(node->browserItem);
}

bool FXVTreeList::isBrowserItemChecked(FXVTreeItem* node) {
  return browser->isChecked(node->browserItem);
}

bool FXVTreeList::isCheckable(const FXVBrowserItem*) { return true; }

FXVTreeItem* FXVTreeList::newTreeItem(FXVBrowserItem* item) { return new FXVTreeItem(item); }

void FXVTreeList::initItem(FXVTreeItem* node) {
  decorateItem(node);
  const FXVBrowserItem* item = node->browserItem;
  node->setClosedIcon(browser->getItemIcon(item, 0));
  node->setOpenIcon(browser->getItemOpenIcon(item, 0));
  if (browser->getItemOverlayCount(item) > 0)
    node->setOverlayIcon(browser->getItemOverlayIcon(item, 0, 0));
  node->setText(browser->getItemText(item));
  if (item != nullptr && item->isContainer()) node->setHasItemsFlag(true);
  node->setEnabled(isBrowserItemEnabled(node));
  node->setSelected(isBrowserItemCurrent(node) || isBrowserItemSelected(node));
  if (showsCheckBoxes()) node->setChecked(isBrowserItemChecked(node) ? 1 : 0);
}

FXVBrowserIterator* FXVTreeList::createIterator(FXVTreeItem* node, uint32_t mode) {
  const FXVBrowserItem* item = node != nullptr ? node->browserItem : nullptr;
  return browser->createIterator(item, mode & (TreeIterateStart | TreeIterateQuiet));
}

bool FXVTreeList::showsCheckBoxes() const {
  return (options & TreeListCheckBoxes) && checkImage != nullptr;
}

void FXVTreeList::requestTask(FXVTreeItem* node, const FXVBrowserItem* target,
                              uint32_t operations, bool notify) {
  _taskManager* held = acquireManager();
  if (held == nullptr) return;
  if (FXApp* app = getApp()) setDefaultCursor(app->getCursor(BusyCursor));
  if (node != nullptr && !node->isBusy()) {
    node->setBusy(true);
    updateItem(node, true);
  }
  held->enqueue(node, target, operations, notify);
  held->Release();
}

FXVTreeList::_taskManager* FXVTreeList::acquireManager() {
  ScopedMutex hold(managerLock);
  if (manager != nullptr) manager->AddRef();
  return manager;
}

void FXVTreeList::removeChildNodes(FXVTreeItem* node, bool notify) {
  mergedInOrder = nullptr;
  if (currentItem != node && holdsCurrent(node)) moveCurrentAbove();
  while (FXTreeItem* child = node->getFirst()) removeItem(child, notify);
  node->noteChildNodes();
}

void FXVTreeList::appendChild(FXVTreeItem* parentNode, FXVTreeItem* node) {
  mergedInOrder = nullptr;
  addItemLast(parentNode, node, false);
  if (parentNode != nullptr) parentNode->noteChildNodes();
}

