// The browser's life, its change delivery, the current and location items and its messages.
#include "appframe/browser/browser.h"

#include "appframe/velmora_app.h"
#include "toolkit/core/message_types.h"
#include "toolkit/windows/window.h"

namespace {

constexpr FXMapEntry kBrowserMap[] = {
    fxmapentry<&FXVBrowser::onSelected>(MsgSelected, 0),
    fxmapentry<&FXVBrowser::onDeselected>(MsgDeselected, 0),
    fxmapentry<&FXVBrowser::onCmdSelectItem>(MsgCommand, FXVBrowser::IdSelectItem),
    fxmapentry<&FXVBrowser::onDeselectItem>(MsgDeselected, FXVBrowser::IdDeselectItem),
    fxmapentry<&FXVBrowser::onQueryLongText>(MsgUpdate, FXVBrowser::IdQueryLongText),
    fxmapentry<&FXVBrowser::onQueryTipText>(MsgUpdate, FXVBrowser::IdQueryTipText),
    fxmapentry<&FXVBrowser::onDeliver>(MsgChore, FXVBrowser::IdDeliver),
    fxmapentry<&FXVBrowser::onSubBrowserChanged>(MsgChanged, FXVDocument::IdNotice),
};

std::set<FXVBrowser*>& liveBrowsers() {
  static std::set<FXVBrowser*> browsers;
  return browsers;
}

// Sends the asker the text as the toolkit's set-text command.
int32_t replyText(FXObject* browser, FXObject* sender, FXUnicodeString text) {
  if (sender != nullptr)
    sender->handle(browser, fxsel(MsgCommand, FXWindow::IdSetStringValue), &text);
  return 1;
}

}  // namespace

FX_REGISTER_CLASS(FXVBrowser, FXVDocument, kBrowserMap);

FXVBrowser::FXVBrowser() {
  for (int32_t set = 0; set < SetCount; ++set) sets[set] = new FXVBrowserItemSet(this, set);
}

FXVBrowser::FXVBrowser(FXVelmoraApp* application) : FXVBrowser() {
  app = application;
  liveBrowsers().insert(this);
}

FXVBrowser::~FXVBrowser() {
  if (app != nullptr) app->removeChores(this, 0);
  liveBrowsers().erase(this);
  for (auto& [key, entry] : delegationMap) {
    delete entry.anchor;
    delete entry.root;
  }
  delete location;
  delete current;
  delete root;
  delete processor;
  for (FXVBrowserItemSet* set : sets) delete set;
}

const std::set<FXVBrowser*>& FXVBrowser::registry() { return liveBrowsers(); }

void FXVBrowser::broadcastChange(uint32_t mask) {
  std::vector<FXVBrowser*> browsers(liveBrowsers().begin(), liveBrowsers().end());
  for (FXVBrowser* browser : browsers) browser->changed(mask);
}

void FXVBrowser::destroySelf() { delete this; }

void FXVBrowser::changed(uint32_t mask) {
  if (app != nullptr) app->addChore(this, IdDeliver, nullptr, nullptr, true);
  pendingMask |= mask;
}

int32_t FXVBrowser::onDeliver(FXObject*, uint32_t, void* data) {
  // Taken before delivery: changes made while listeners handle it go out with the next chore.
  uint32_t mask = pendingMask | uint32_t(reinterpret_cast<uintptr_t>(data));
  pendingMask = 0;
  deliverChanges(mask);
  return 1;
}

void FXVBrowser::deliverChanges(uint32_t mask) {
  if (mask & (ChangeItems | ChangeEnabled)) sets[SetUnlistable]->clear(false);
  if ((mask & ChangeReload) && (mask & ChangeNoReload) == 0) reload();
  notifyListeners(MsgChanged, reinterpret_cast<void*>(uintptr_t(mask)));
  if (app != nullptr) app->refresh(nullptr);
}

void FXVBrowser::refresh() {
  notifyListeners(MsgChanged, reinterpret_cast<void*>(uintptr_t(ChangeRefresh)));
  if (app != nullptr) app->forceRefresh();
}

void FXVBrowser::setTarget(FXObject* object, uint32_t id) {
  target = object;
  messageId = id;
}

void FXVBrowser::tellTarget(FXVBrowserItem* item) {
  if (target != nullptr) target->handle(this, fxsel(MsgChanged, messageId & 0xFFFF), item);
}

void FXVBrowser::setMode(uint32_t newMode) {
  if (newMode == mode) return;
  mode = newMode;
  sets[SetSelected]->clear(false);
  if (current != nullptr) {
    // selectItem compares with the current item: hand it a copy of its own.
    FXVBrowserItem* item = current->clone();
    selectItem(item, 0, 0, true);
    delete item;
  }
}

void FXVBrowser::setProcessor(FXObject* object) {
  if (object == processor) return;
  delete processor;
  processor = object;
}

FXVBrowserItem* FXVBrowser::setCurrentItem(const FXVBrowserItem* item, bool notify) {
  if (item == current) return current;
  if (item != nullptr && current != nullptr && current->equals(item)) return current;
  return changeCurrentItem(item, notify, ChangeCurrent);
}

FXVBrowserItem* FXVBrowser::makeCurrent(const FXVBrowserItem* item, bool notify) {
  bool same = item != nullptr && current != nullptr && current->equals(item);
  return changeCurrentItem(item, notify, same ? ChangeCurrentData : ChangeCurrent);
}

FXVBrowserItem* FXVBrowser::changeCurrentItem(const FXVBrowserItem* item, bool notify,
                                              uint32_t mask) {
  // The item may be the current clone itself.
  FXVBrowserItem* replacement = item != nullptr ? item->clone() : nullptr;
  delete current;
  current = replacement;
  if (!notify) return current;
  lastChange = {current, 5, CurrentChanged};
  tellTarget(current);
  changed(mask);
  return current;
}

void FXVBrowser::setLocation(const FXVBrowserItem* item, bool notify) {
  if (item == nullptr || (location != nullptr && location->equals(item))) return;
  changeLocation(item, notify);
}

void FXVBrowser::changeLocation(const FXVBrowserItem* item, bool notify) {
  FXVBrowserItem* replacement = item->clone();
  delete location;
  location = replacement;
  if (!notify) return;
  lastChange = {current, 5, LocationChanged};
  tellTarget(current);
  changed(ChangeCurrent);
}

int32_t FXVBrowser::onSelected(FXObject*, uint32_t, void* data) {
  auto* item = static_cast<const FXVBrowserItem*>(data);
  setCurrentItem(item, false);
  if (mode & (ModeSelect | ModeExtended)) sets[SetSelected]->add(item, true);
  changed(ChangeCurrent);
  return 0;
}

int32_t FXVBrowser::onDeselected(FXObject*, uint32_t, void* data) {
  // Drops the current item when it is the one deselected.
  auto* item = static_cast<const FXVBrowserItem*>(data);
  if (item != nullptr && current != nullptr && current->equals(item)) {
    changeCurrentItem(nullptr, false, 0);
    changed(ChangeCurrent);
  }
  return 0;
}

int32_t FXVBrowser::onCmdSelectItem(FXObject*, uint32_t, void* data) {
  auto* item = static_cast<FXVBrowserItem*>(data);
  if (item == nullptr || !isEnabled(item)) return 1;
  sets[SetSelected]->add(item, false);
  notifyListeners(MsgSelected, item);
  return 1;
}

int32_t FXVBrowser::onDeselectItem(FXObject*, uint32_t, void* data) {
  auto* item = static_cast<FXVBrowserItem*>(data);
  sets[SetSelected]->remove(item, false);
  notifyListeners(MsgDeselected, item);
  return 1;
}

int32_t FXVBrowser::onQueryLongText(FXObject* sender, uint32_t, void*) {
  if (current == nullptr) return 0;
  return replyText(this, sender, getItemLongText(current));
}

int32_t FXVBrowser::onQueryTipText(FXObject* sender, uint32_t, void*) {
  if (current == nullptr) return 0;
  return replyText(this, sender, getItemTipText(current));
}

int32_t FXVBrowser::onSubBrowserChanged(FXObject*, uint32_t, void* data) {
  changed(uint32_t(reinterpret_cast<uintptr_t>(data)));
  return 1;
}
