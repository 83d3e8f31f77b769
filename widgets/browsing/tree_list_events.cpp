// Focus, mouse, keys, browser notices and the context menu of the browser tree list. The tree
// hands clicks and keys to the browser and follows the browser's notices.
#include "appframe/browser/browser.h"
#include "appframe/velmora_app.h"
#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/menus/menu_pane.h"
#include "widgets/browsing/tree_list.h"

namespace {

// The chore parameter of the context menu: a copy of the right release's event.
class ContextMenuEvent : public FXVelmoraApp::choreParam {
 public:
  explicit ContextMenuEvent(const FXEvent& event) : event(event) {}
  FXEvent event;
};

bool isNavigationKey(uint32_t code) {
  return (code >= 0xff50 && code <= 0xff57) || (code >= 0x7f95 && code <= 0x7f9c);
}

}  // namespace

int32_t FXVTreeList::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  if (currentItem == nullptr) currentItem = firstRoot;
  FXWindow::onFocusIn(sender, selector, data);
  if (currentItem != nullptr) {
    currentItem->setFocus(true);
    updateItem(currentItem);
  }
  return 1;
}

int32_t FXVTreeList::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  return FXWindow::onUpdate(sender, selector, data);
}

int32_t FXVTreeList::onIgnored(FXObject*, uint32_t, void*) { return 0; }

// The click's check handling, shared by the left press and the right release.
void FXVTreeList::clickChecks(FXVTreeItem* node) {
  if (!(browser->getMode() & FXVBrowser::ModeClickChecks)) return;
  if (options & TreeListCheckBoxes && checkImage != nullptr) {
    if (isCheckable(node->browserItem)) toggleCheck(node, nullptr);
  } else {
    browser->checkItem(node->browserItem, 0, true);
  }
}

int32_t FXVTreeList::onLeftBtnPress(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  flags &= ~FlagTip;
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 1;
  FXVTreeItem* node = asTreeNode(getItemAt(event->winX, event->winY));
  if (node == nullptr) return 1;
  if (hitTestItem(node, event->winX, event->winY) == 3) {
    toggleExpansion(node);
    return 1;
  }
  if (event->clickCount == 2) return handle(this, fxsel(MsgDoubleClicked, 0), node);
  if (!handle(this, fxsel(MsgClicked, 0), node)) {
    clickChecks(node);
    selectBrowserItem(node->browserItem, 0, event->state);
  }
  return 1;
}

int32_t FXVTreeList::onRightBtnRelease(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  flags &= ~FlagTip;
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  FXVTreeItem* node = asTreeNode(getItemAt(event->winX, event->winY));
  if (node == nullptr || hitTestItem(node, event->winX, event->winY) == 3) return 0;
  clickChecks(node);
  selectBrowserItem(node->browserItem, event->code, event->state);
  if (FXVelmoraApp* app = velmoraApp())
    app->addChore(this, IdContextMenuChore, new ContextMenuEvent(*event), nullptr, true);
  return 0;
}

int32_t FXVTreeList::onContextMenuChore(FXObject*, uint32_t, void* data) {
  const auto* param = static_cast<const ContextMenuEvent*>(data);
  if (contextMenu != nullptr) {
    contextMenu->destroy();
    delete contextMenu;
  }
  FXVTreeItem* node = param != nullptr
                          ? asTreeNode(getItemAt(param->event.winX, param->event.winY))
                          : asTreeNode(currentItem);
  contextMenu = new FXMenuPane(this, 0);
  if (!fillContextMenu(contextMenu, node)) return 1;
  contextMenu->create();
  int16_t x = 0;
  int16_t y = 0;
  if (param != nullptr) {
    x = param->event.rootX;
    y = param->event.rootY;
  } else if (node != nullptr) {
    x = int16_t(node->getX() + getXPosition());
    y = int16_t(node->getY() + getYPosition());
    translateToScreen(x, y);
  }
  contextMenu->popup(nullptr, x, y, 0, 0);
  return 1;
}

int32_t FXVTreeList::onClicked(FXObject*, uint32_t, void* data) {
  return notifyTarget(MsgClicked, data) != 0 ? 1 : 0;
}

int32_t FXVTreeList::onDoubleClicked(FXObject*, uint32_t, void* data) {
  if (getTarget() != nullptr) return notifyTarget(MsgDoubleClicked, data);
  if (data == nullptr) return 1;
  toggleExpansion(static_cast<FXVTreeItem*>(data));
  return 0;
}

int32_t FXVTreeList::onBrowserSelection(FXObject*, uint32_t, void* data) {
  const auto* item = static_cast<const FXVBrowserItem*>(data);
  if (item == nullptr) return 0;
  pendingSelection.push_back(item->clone());
  if (!selectionChore) selectionChore = getApp()->addChore(this, IdSelectionChore);
  return 0;
}

int32_t FXVTreeList::onSelectionChore(FXObject*, uint32_t, void*) {
  selectionChore = {};
  std::vector<FXVBrowserItem*> pending;
  pending.swap(pendingSelection);
  for (FXVBrowserItem* clone : pending) {
    if (browser->isSelected(clone))
      locateItem(nullptr, clone, TreeOpSelect, true);
    else
      locateItem(nullptr, clone, TreeOpDeselect, false);
    delete clone;
  }
  return 0;
}

int32_t FXVTreeList::onKeyPress(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  flags &= ~FlagTip;
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyPress, data)) return 1;
  FXVTreeItem* node = asTreeNode(currentItem != nullptr ? currentItem : firstRoot);
  bool handled = false;
  FXVTreeItem* destination = keyDestination(node, event->code, handled);
  if (destination != nullptr && destination != currentItem)
    selectBrowserItem(destination->browserItem, event->code, event->state);
  return handled ? 1 : 0;
}

int32_t FXVTreeList::onKeyRelease(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyRelease, data)) return 1;
  switch (event->code) {
    case 0xff0d:
    case 0x7f8d:
      return currentItem != nullptr && currentItem->isExpanded() ? 1 : 0;
    case 0x7faa:
    case 0x7fab:
    case 0x7fad:
      return 1;
    default:
      return isNavigationKey(event->code) ? 1 : 0;
  }
}

// What a key does on the node (the current one, else the first top-level node): the node a
// moving key goes to, or null; other keys act here.
FXVTreeItem* FXVTreeList::keyDestination(FXVTreeItem* node, uint32_t code, bool& handled) {
  handled = true;
  switch (code) {
    case 0xff52:
    case 0x7f97:
      return node != nullptr ? previousVisible(node) : nullptr;
    case 0xff54:
    case 0x7f99:
      return node != nullptr ? nextVisible(node, true) : nullptr;
    case 0xff51:
    case 0x7f96:
      return leftKey(node);
    case 0xff53:
    case 0x7f98:
      return rightKey(node);
    case 0xff50:
    case 0x7f95:
      return asTreeNode(firstRoot);
    case 0xff57:
    case 0x7f9c:
      return lastVisible();
    case 0xff55:
    case 0x7f9a:
      setPosition(getXPosition(), getYPosition() + pageHeight());
      return nullptr;
    case 0xff56:
    case 0x7f9b:
      setPosition(getXPosition(), getYPosition() - pageHeight());
      return nullptr;
    case 0xff0d:
    case 0x7f8d:
      handled = returnPressed();
      return nullptr;
    case 0x20:
    case 0x7f80:
      if (node != nullptr && showsCheckBoxes() && isCheckable(node->browserItem))
        toggleCheck(node, nullptr);
      return nullptr;
    case 0x7faa:
      handle(this, fxsel(MsgTripleClicked, 0), currentItem);
      return nullptr;
    case 0x7fab:
      if (currentItem != nullptr && !currentItem->isExpanded())
        handle(this, fxsel(MsgDoubleClicked, 0), currentItem);
      return nullptr;
    case 0x7fad:
      if (currentItem != nullptr && currentItem->isExpanded())
        handle(this, fxsel(MsgDoubleClicked, 0), currentItem);
      return nullptr;
    default:
      handled = false;
      return nullptr;
  }
}

int32_t FXVTreeList::pageHeight() const {
  const int32_t page = getViewportHeight();
  return page > 0 ? page : 1;
}

bool FXVTreeList::returnPressed() {
  handle(this, fxsel(MsgDoubleClicked, 0), currentItem);
  if (currentItem == nullptr || !currentItem->isEnabled()) return false;
  handle(this, fxsel(MsgCommand, 0), currentItem);
  return true;
}

FXVTreeItem* FXVTreeList::leftKey(FXVTreeItem* node) {
  if (node == nullptr) return nullptr;
  if (!(options & TreeListAutoSelect) && node->isExpanded() &&
      (node->getFirst() != nullptr || node->hasItems())) {
    collapseTree(node, true);
    return nullptr;
  }
  if (node->getParent() != nullptr) return asTreeNode(node->getParent());
  return asTreeNode(node->getPrev());
}

FXVTreeItem* FXVTreeList::rightKey(FXVTreeItem* node) {
  if (node == nullptr) return nullptr;
  if (!node->isExpanded() && (node->hasItems() || node->getFirst() != nullptr)) {
    expandTree(node, true);
    return nullptr;
  }
  if (node->getFirst() != nullptr) return asTreeNode(node->getFirst());
  return nextVisible(node, false);
}

FXVTreeItem* FXVTreeList::previousVisible(FXVTreeItem* node) const {
  FXTreeItem* previous = node->getPrev();
  if (previous == nullptr) return asTreeNode(node->getParent());
  while (previous->getLast() != nullptr && showsChildren(previous)) previous = previous->getLast();
  return asTreeNode(previous);
}

FXVTreeItem* FXVTreeList::nextVisible(FXVTreeItem* node, bool intoChildren) const {
  if (intoChildren && node->getFirst() != nullptr && showsChildren(node))
    return asTreeNode(node->getFirst());
  for (FXTreeItem* at = node; at != nullptr; at = at->getParent())
    if (at->getNext() != nullptr) return asTreeNode(at->getNext());
  return nullptr;
}

FXVTreeItem* FXVTreeList::lastVisible() const {
  FXTreeItem* last = lastRoot;
  while (last != nullptr && last->getLast() != nullptr && showsChildren(last))
    last = last->getLast();
  return asTreeNode(last);
}

bool FXVTreeList::showsChildren(const FXTreeItem* node) const {
  return node->isExpanded() || (options & TreeListAutoSelect);
}
