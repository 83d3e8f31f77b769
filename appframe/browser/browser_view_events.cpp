// The browser view's messages: pointer, focus, context menu, texts and the browser's notices.
#include "appframe/browser/browser_view.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/message_types.h"
#include "toolkit/menus/menu_pane.h"

namespace {

constexpr FXMapEntry kBrowserViewMap[] = {
    fxmapentry<&FXVBrowserView::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXVBrowserView::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXVBrowserView::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXVBrowserView::onRightButtonRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXVBrowserView::onCmdSelectElement>(MsgCommand, FXVBrowserView::IdSelectElement),
    fxmapentry<&FXVBrowserView::onCmdGroupClicked>(MsgCommand, FXVBrowserView::IdGroupClicked),
    fxmapentry<&FXVBrowserView::onCmdContextMenu>(MsgCommand, FXWindow::IdContextMenu),
    fxmapentry<&FXVBrowserView::onClicked>(MsgClicked, 0),
    fxmapentry<&FXVBrowserView::onDoubleClicked>(MsgDoubleClicked, 0),
    fxmapentry<&FXVBrowserView::onCmdToggleCheck>(MsgCommand, FXVBrowserView::IdToggleCheck),
    fxmapentry<&FXVBrowserView::onCmdToggleGroupCheck>(MsgCommand,
                                                       FXVBrowserView::IdToggleGroupCheck),
    fxmaprange<&FXVBrowserView::onCmdCheckChanged>(MsgCommand, FXVBrowserView::IdItemChecked,
                                                      FXVBrowserView::IdGroupUnchecked),
    fxmapentry<&FXVBrowserView::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXVBrowserView::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
    fxmapentry<&FXVBrowserView::onItemEntered>(MsgSelected, FXVDocument::IdNotice),
    fxmapentry<&FXVBrowserView::onItemLeft>(MsgDeselected, FXVDocument::IdNotice),
    fxmapentry<&FXVBrowserView::onItemRemoved>(MsgDeleted, FXVDocument::IdNotice),
    fxmapentry<&FXVBrowserView::onItemInserted>(MsgInserted, FXVDocument::IdNotice),
    fxmapentry<&FXVBrowserView::onItemChanged>(MsgVerify, FXVDocument::IdNotice),
};

}  // namespace

FX_REGISTER_CLASS(FXVBrowserView, FXVContainerWindow, kBrowserViewMap);

int32_t FXVBrowserView::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  if (focus == nullptr && !isEmpty()) focus = firstPosition().element;
  repaintElement(focus);
  return FXWindow::onFocusIn(sender, selector, data);
}

int32_t FXVBrowserView::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  repaintElement(focus);
  return FXWindow::onFocusOut(sender, selector, data);
}

int32_t FXVBrowserView::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  auto* event = static_cast<FXEvent*>(data);
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled() || (options & ViewReadOnly)) return 1;
  FXVTerminal* element = ownerElement(elementAt(event->winX, event->winY));
  if (auto* viewItem = dynamic_cast<FXVBrowserViewItem*>(element))
    handle(this, fxsel(MsgCommand, IdSelectElement), viewItem->getItem());
  else if (auto* group = dynamic_cast<FXVBrowserViewGroup*>(element))
    handle(this, fxsel(MsgCommand, IdGroupClicked), group);
  else if (focus != nullptr)
    browser->setItemState(FXVBrowser::SetSelected, focusItem(), false, true);
  return 1;
}

int32_t FXVBrowserView::onRightButtonRelease(FXObject*, uint32_t, void* data) {
  auto* event = static_cast<FXEvent*>(data);
  // The window's press took the grab; the release gives it back as the window's own would.
  if (grabbed()) ungrab();
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  if (FXVBrowserItem* item = itemAt(event->winX, event->winY)) {
    if (options & ViewReadOnly) return 0;
    if (browser->isEnabled(item))
      selectItem(item, 0, 0);
    else
      setFocusItem(item);
  }
  return handle(this, fxsel(MsgCommand, IdContextMenu), data);
}

int32_t FXVBrowserView::onCmdSelectElement(FXObject*, uint32_t, void* data) {
  auto* item = static_cast<FXVBrowserItem*>(data);
  const FXEvent* event = getApp()->getCurrentEvent();
  selectItem(item, 0, event != nullptr ? event->state : 0);
  bool twice = event != nullptr && event->clickCount == 2;
  return handle(this, fxsel(twice ? MsgDoubleClicked : MsgClicked, 0), item);
}

int32_t FXVBrowserView::onCmdGroupClicked(FXObject*, uint32_t, void* data) {
  auto* group = static_cast<FXVBrowserViewGroup*>(data);
  if (group == nullptr || group->getDescriptor() == nullptr) return 0;
  return handle(this, fxsel(MsgCommand, IdSelectElement), group->getDescriptor());
}

int32_t FXVBrowserView::onCmdContextMenu(FXObject*, uint32_t, void* data) {
  auto* event = static_cast<FXEvent*>(data);
  FXVBrowserItem* item = nullptr;
  int32_t x = 0, y = 0;
  if (event != nullptr) {
    item = itemAt(event->winX, event->winY);
    x = event->rootX;
    y = event->rootY;
  } else if (focus != nullptr) {
    item = focusItem();
    FXVPoint corner{0, 0};
    focus->toWindow(corner);
    int16_t screenX = int16_t(corner.x), screenY = int16_t(corner.y);
    translateToScreen(screenX, screenY);
    x = screenX;
    y = screenY;
  }
  if (FXMenuPane* menu = buildPopupMenu(item)) {
    menu->create();
    menu->handle(this, fxsel(MsgUpdate, 0), reinterpret_cast<void*>(intptr_t(-1)));
    menu->popup(nullptr, x, y, 0, 0);
    return 1;
  }
  return browser->showItemMenu(item, this, x, y) ? 1 : 0;
}

int32_t FXVBrowserView::onClicked(FXObject*, uint32_t, void* data) {
  int32_t handled = 0;
  if (FXObject* object = getTarget()) handled = object->handle(this, fxsel(MsgClicked, message), data);
  if (handled == 0 && (browser->getMode() & FXVBrowser::ModeClickChecks))
    handled = handle(this, fxsel(MsgCommand, IdToggleCheck), data);
  return handled;
}

int32_t FXVBrowserView::onDoubleClicked(FXObject*, uint32_t, void* data) {
  FXObject* object = getTarget();
  if (object == nullptr) return 1;
  return object->handle(this, fxsel(MsgDoubleClicked, message), data);
}

int32_t FXVBrowserView::onCmdToggleCheck(FXObject*, uint32_t, void* data) {
  return browser->checkItem(static_cast<FXVBrowserItem*>(data), 0, true) ? 1 : 0;
}

int32_t FXVBrowserView::onCmdToggleGroupCheck(FXObject*, uint32_t, void* data) {
  auto* group = static_cast<FXVBrowserViewGroup*>(data);
  if (group == nullptr || group->getDescriptor() == nullptr) return 0;
  return browser->checkItem(group->getDescriptor(), 0, true) ? 1 : 0;
}

int32_t FXVBrowserView::onCmdCheckChanged(FXObject*, uint32_t, void* data) {
  repaintElement(static_cast<FXVTerminal*>(data));
  return 1;
}

int32_t FXVBrowserView::onQueryTip(FXObject* sender, uint32_t, void* data) {
  auto* event = static_cast<FXEvent*>(data);
  if (event == nullptr || sender == nullptr) return 0;
  FXVBrowserItem* item = itemAt(event->winX, event->winY);
  if (item == nullptr) return 0;
  FXUnicodeString tip = browser->getItemTipText(item);
  sender->handle(this, fxsel(MsgCommand, IdSetStringValue), &tip);
  return 1;
}

int32_t FXVBrowserView::onQueryHelp(FXObject* sender, uint32_t, void* data) {
  return browser->handle(sender, fxsel(MsgUpdate, FXVBrowser::IdQueryLongText), data);
}

void FXVBrowserView::stateNotice(const FXVBrowserItem* item, bool entered) {
  FXVTerminal* element = elementOfItem(item);
  if (element == nullptr) return;
  if (browser->getLastChange().set != FXVBrowser::SetChecked) {
    repaintElement(element);
    return;
  }
  bool isGroup = dynamic_cast<FXVBrowserViewGroup*>(element) != nullptr;
  uint32_t id = isGroup ? (entered ? IdGroupChecked : IdGroupUnchecked)
                        : (entered ? IdItemChecked : IdItemUnchecked);
  handle(this, fxsel(MsgCommand, id), element);
}

int32_t FXVBrowserView::onItemEntered(FXObject*, uint32_t, void* data) {
  stateNotice(static_cast<FXVBrowserItem*>(data), true);
  return 1;
}

int32_t FXVBrowserView::onItemLeft(FXObject*, uint32_t, void* data) {
  stateNotice(static_cast<FXVBrowserItem*>(data), false);
  return 1;
}

int32_t FXVBrowserView::onItemRemoved(FXObject*, uint32_t, void* data) {
  auto* item = static_cast<FXVBrowserItem*>(data);
  if (shownFolder != nullptr && shownFolder->equals(item)) {
    addPendingUpdate(FXVBrowser::ChangeItems | FXVBrowser::ChangeEnabled);
    return 1;
  }
  FXVTerminal* element = elementOfItem(item);
  if (element == nullptr) return 1;
  if (focus == element) focus = nullptr;
  deleteElement(element);
  return 1;
}

int32_t FXVBrowserView::onItemInserted(FXObject*, uint32_t, void* data) {
  auto* item = static_cast<FXVBrowserItem*>(data);
  if (item == nullptr || !acceptsItem(item) || elementOfItem(item) != nullptr) return 1;
  addItemElement(item->clone());
  if (isSorted()) sort();
  if (flags & FlagCreated) createNewElements();
  return 1;
}

int32_t FXVBrowserView::onItemChanged(FXObject*, uint32_t, void* data) {
  FXVTerminal* element = elementOfItem(static_cast<FXVBrowserItem*>(data));
  if (auto* viewItem = dynamic_cast<FXVBrowserViewItem*>(element))
    updateViewItem(viewItem);
  else if (auto* group = dynamic_cast<FXVBrowserViewGroup*>(element))
    updateGroup(group);
  repaintElement(element);
  return 1;
}
