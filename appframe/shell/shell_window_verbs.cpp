#include "appframe/shell/shell_window.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "appframe/shell/shell_browser.h"
#include "appframe/shell/shell_category_view.h"
#include "toolkit/app/app.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/icon.h"
#include "toolkit/menus/menu_pane.h"
#include "widgets/elements/icon_item.h"

namespace {

constexpr uint32_t kVerbIconOptions = 0x208;
constexpr uint32_t kVerbIconColour = 0xff000000;

const char* const kIconProperties[] = {"icon_small", "icon_medium", "icon_large", "icon_extra"};
const char* const kOverlayProperties[] = {"overlay_small", "overlay_medium", "overlay_large",
                                          "overlay_extra"};

const char* sizedProperty(const char* const (&names)[4], int32_t sizeIndex) {
  return sizeIndex >= 0 && sizeIndex < 4 ? names[sizeIndex] : nullptr;
}

}  // namespace

// The registry.

int32_t FXVShellWindow::getVerbId(const std::string& verb) {
  if (auto found = verbIds.find(verb); found != verbIds.end()) return found->second;
  // Ids set by setVerbId may sit in the way; past the last verb id a name would alias the fixed
  // commands, so it gets none.
  int32_t id = IdFirstVerb + int32_t(verbIds.size());
  while (verbNames.count(id) != 0) ++id;
  if (id > int32_t(IdLastVerb)) return 0;
  verbIds[verb] = id;
  verbNames[id] = verb;
  return id;
}

void FXVShellWindow::setVerbId(const std::string& verb, int32_t id) {
  if (auto old = verbIds.find(verb); old != verbIds.end() && old->second != id) {
    auto owner = verbNames.find(old->second);
    if (owner != verbNames.end() && owner->second == verb) verbNames.erase(owner);
  }
  verbIds[verb] = id;
  verbNames[id] = verb;
}

void FXVShellWindow::addVerb(const std::string& verb, FXVVerbHandler* handler) {
  const int32_t id = getVerbId(verb);
  if (id == 0) {
    delete handler;
    return;
  }
  handlers[id].reset(handler);
}

void FXVShellWindow::addVerbTarget(const std::string& verb, FXObject* target, uint16_t messageId) {
  if (const int32_t id = getVerbId(verb)) targetForwards[id] = {target, messageId};
}

void FXVShellWindow::addVerbWindow(const std::string& verb, WindowSlot slot, uint16_t messageId) {
  if (const int32_t id = getVerbId(verb)) windowForwards[id] = {slot, messageId};
}

bool FXVShellWindow::isVerbForwarded(int32_t id) const {
  return targetForwards.count(id) != 0 || windowForwards.count(id) != 0;
}

bool FXVShellWindow::hasVerb(int32_t id) const { return verbNames.count(id) != 0; }

int32_t FXVShellWindow::findVerbId(const std::string& verb) const {
  auto found = verbIds.find(verb);
  return found == verbIds.end() ? 0 : found->second;
}

const std::string* FXVShellWindow::findVerbName(int32_t id) const {
  auto found = verbNames.find(id);
  return found == verbNames.end() ? nullptr : &found->second;
}

int32_t FXVShellWindow::executeVerb(const std::string& verb) {
  const int32_t id = findVerbId(verb);
  if (id == 0) return 0;
  return handle(this, fxsel(MsgCommand, uint32_t(id)), nullptr);
}

int32_t FXVShellWindow::onCmdVerb(FXObject* sender, uint32_t selector, void* data) {
  const int32_t id = int32_t(fxselid(selector));
  int32_t result = 0;
  if (auto handler = handlers.find(id); handler != handlers.end()) {
    result = handler->second->execute(data);
  } else if (auto forward = targetForwards.find(id); forward != targetForwards.end()) {
    if (forward->second.target != nullptr)
      result = forward->second.target->handle(sender, fxsel(MsgCommand, forward->second.messageId),
                                              data);
  } else if (auto window = windowForwards.find(id); window != windowForwards.end()) {
    if (FXWindow* panel = *window->second.slot)
      result = panel->handle(sender, fxsel(MsgCommand, window->second.messageId), data);
  }
  if (result == 0) return 0;
  if (shellBrowser != nullptr) shellBrowser->changed(FXVBrowser::ChangeCurrentData);
  return 1;
}

int32_t FXVShellWindow::onUpdVerb(FXObject* sender, uint32_t selector, void* data) {
  const int32_t id = int32_t(fxselid(selector));
  if (auto handler = handlers.find(id); handler != handlers.end()) {
    handler->second->update(sender, data);
    return 1;
  }
  if (auto forward = targetForwards.find(id); forward != targetForwards.end()) {
    if (forward->second.target != nullptr)
      return forward->second.target->handle(sender, fxsel(MsgUpdate, forward->second.messageId),
                                            data);
  } else if (auto window = windowForwards.find(id); window != windowForwards.end()) {
    if (FXWindow* panel = *window->second.slot)
      return panel->handle(sender, fxsel(MsgUpdate, window->second.messageId), data);
  }
  if (sender != nullptr) sender->handle(this, fxsel(MsgCommand, IdDisable), nullptr);
  return 0;
}

// Verb queries.

FXUnicodeString FXVShellWindow::getVerbHelp(const std::string& verb, int32_t id) {
  FXVVerbRecord* record = findVerbRecord(verb, id);
  return record != nullptr ? record->getProperty("help") : FXUnicodeString();
}

FXUnicodeString FXVShellWindow::getVerbDescription(const std::string& verb, int32_t id) {
  FXVVerbRecord* record = findVerbRecord(verb, id);
  return record != nullptr ? record->getProperty("desc") : FXUnicodeString();
}

FXUnicodeString FXVShellWindow::getVerbTitle(const std::string& verb, int32_t id) {
  const FXUnicodeString untitled = FXUnicodeString::fromUtf16(u"Untitled");
  FXVVerbRecord* record = findVerbRecord(verb, id);
  return record != nullptr ? record->getProperty("title", untitled) : untitled;
}

FXIcon* FXVShellWindow::getVerbIcon(const std::string& verb, int32_t id, int32_t sizeIndex) {
  FXVVerbRecord* record = findVerbRecord(verb, id);
  if (record == nullptr) return nullptr;
  const char* property = sizedProperty(kIconProperties, sizeIndex);
  return loadVerbIcon(property != nullptr ? record->getProperty(property) : FXUnicodeString());
}

FXIcon* FXVShellWindow::getVerbAltIcon(const std::string& verb, int32_t id, int32_t sizeIndex) {
  return getVerbIcon(verb, id, sizeIndex);
}

FXIcon* FXVShellWindow::getVerbOverlay(const std::string& verb, int32_t id, int32_t sizeIndex) {
  FXVVerbRecord* record = findVerbRecord(verb, id);
  if (record == nullptr) return nullptr;
  const char* property = sizedProperty(kOverlayProperties, sizeIndex);
  return loadVerbIcon(property != nullptr ? record->getProperty(property) : FXUnicodeString());
}

FXIcon* FXVShellWindow::loadVerbIcon(const FXUnicodeString& name) {
  if (name.empty()) return defaultVerbIcon;
  const std::u16string key(name.array(), size_t(name.length()));
  if (auto cached = iconCache.find(key); cached != iconCache.end()) return cached->second;
  std::string bytes(size_t(name.length()), '\0');
  for (int32_t i = 0; i < name.length(); ++i) {
    const char16_t unit = name.unitAt(i);
    // A resource name is ASCII; anything else names no resource.
    if (unit == 0 || unit > 0x7f) return nullptr;
    bytes[size_t(i)] = char(unit);
  }
  FXIcon* icon = getApp()->loadIconShared(reinterpret_cast<const uint8_t*>(bytes.c_str()), 0,
                                          kVerbIconOptions, kVerbIconColour, 0);
  if (icon == nullptr) return nullptr;
  iconCache[key] = icon;
  if (flags & FlagCreated) icon->create();
  return icon;
}

// Records.

FXVVerbRecord* FXVShellWindow::createVerbRecord(const std::string& verb, int32_t id) {
  return new FXVVerbRecord(verb, id);
}

FXVVerbRecord* FXVShellWindow::findVerbRecord(const std::string& verb, int32_t id) const {
  auto found = records.find({verb, id});
  return found == records.end() ? nullptr : found->second.get();
}

FXVVerbRecord* FXVShellWindow::getVerbRecord(const std::string& verb, int32_t id) const {
  return findVerbRecord(verb, id);
}

FXVVerbRecord* FXVShellWindow::getVerbRecordOfItem(FXObject* object) const {
  auto* element = dynamic_cast<FXVIconItem*>(object);
  if (element == nullptr) return nullptr;
  const FXVShellBrowserItem* item = fxvshellitemof(element->getItem());
  return item != nullptr ? findVerbRecord(item->getVerb(), item->getRecordId()) : nullptr;
}

bool FXVShellWindow::hasRecordOfVerb(const std::string& verb) const {
  auto found = records.lower_bound({verb, INT32_MIN});
  return found != records.end() && found->first.first == verb;
}

FXObject* FXVShellWindow::insertVerbRecord(FXVShellCategoryGroup* group, FXVVerbRecord* record) {
  const RecordKey key{record->getVerb(), record->getId()};
  auto found = records.find(key);
  if (found == records.end()) {
    records.emplace(key, record);
  } else if (found->second.get() != record) {
    eraseVerbRecord(found->second.get());
    records.emplace(key, record);
  }
  if (shellBrowser != nullptr && shellBrowser->getCurrentItem() == nullptr) {
    FXVShellBrowserItem item(record->getVerb(), record->getId());
    shellBrowser->setCurrentItem(&item, false);
    shellBrowser->setItemState(FXVBrowser::SetSelected, &item, true, false);
  }
  largestRecordId = std::max(largestRecordId, record->getId());
  FXVShellCategoryView* view = getShellCategoryView();
  if (group == nullptr || view == nullptr) return nullptr;
  if (FXVIconItem* shown = view->findItemInGroup(group, record->getVerb(), record->getId()))
    return shown;
  return view->addItem(group, *record);
}

FXObject* FXVShellWindow::addVerbToGroup(FXVShellCategoryGroup* group, FXVVerbRecord* record) {
  if (record->getVerb().empty()) {
    delete record;
    return nullptr;
  }
  return insertVerbRecord(group, record);
}

void FXVShellWindow::removeVerbRecord(FXVVerbRecord* record) {
  FXVShellCategoryView* view = getShellCategoryView();
  FXVIconItem* shown = view != nullptr ? view->findItem(record->getVerb(), record->getId())
                                       : nullptr;
  const FXVShellBrowserItem* current =
      shellBrowser != nullptr ? fxvshellitemof(shellBrowser->getCurrentItem()) : nullptr;
  if (current != nullptr && current->getVerb() == record->getVerb() &&
      current->getRecordId() == record->getId())
    shellBrowser->setCurrentItem(nullptr, true);
  if (shown != nullptr)
    view->removeItem(static_cast<FXVShellCategoryGroup*>(shown->getParent()), *record);
  eraseVerbRecord(record);
}

void FXVShellWindow::eraseVerbRecord(FXVVerbRecord* record) {
  delegateLinks.erase(record);
  auto found = records.find({record->getVerb(), record->getId()});
  if (found != records.end() && found->second.get() == record) records.erase(found);
}

int32_t FXVShellWindow::nextRecordId() { return ++largestRecordId; }

FXVVerbRecord* FXVShellWindow::getCurrentVerbRecord() const {
  const FXVShellBrowserItem* current =
      shellBrowser != nullptr ? fxvshellitemof(shellBrowser->getCurrentItem()) : nullptr;
  return current != nullptr ? findVerbRecord(current->getVerb(), current->getRecordId())
                            : nullptr;
}

std::string FXVShellWindow::getCurrentVerbName() const {
  const FXVShellBrowserItem* current =
      shellBrowser != nullptr ? fxvshellitemof(shellBrowser->getCurrentItem()) : nullptr;
  return current != nullptr ? current->getVerb() : std::string();
}

void FXVShellWindow::selectVerbRecord(FXVVerbRecord* record) {
  if (shellBrowser == nullptr) return;
  if (record == nullptr) {
    shellBrowser->setCurrentItem(nullptr, true);
    return;
  }
  FXVShellBrowserItem item(record->getVerb(), record->getId());
  shellBrowser->selectItem(&item, 0, 0, true);
}

void FXVShellWindow::refreshCategoryView() {
  if (FXVShellCategoryView* view = getShellCategoryView()) view->removeEmptyGroups();
}

// Context menus.

void FXVShellWindow::attachPane(FXMenuPane* pane) {
  if (shellBrowser != nullptr) shellBrowser->handle(pane, fxsel(MsgCreated, 0), nullptr);
  attachedPanes.push_back(pane);
}

void FXVShellWindow::detachPanes() {
  for (FXMenuPane* pane : attachedPanes)
    if (shellBrowser != nullptr) shellBrowser->handle(pane, fxsel(MsgDestroyed, 0), nullptr);
  attachedPanes.clear();
}

void FXVShellWindow::dropPane(FXMenuPane* pane) {
  if (pane == nullptr) return;
  auto attached = std::find(attachedPanes.begin(), attachedPanes.end(), pane);
  if (attached != attachedPanes.end()) {
    if (shellBrowser != nullptr) shellBrowser->handle(pane, fxsel(MsgDestroyed, 0), nullptr);
    attachedPanes.erase(attached);
  }
  pane->destroy();
  delete pane;
}

FXMenuPane* FXVShellWindow::newMenuPane(FXWindow* owner) {
  auto* pane = new FXMenuPane(owner, 0);
  pane->enableTargetUpdate();
  attachPane(pane);
  return pane;
}

FXMenuPane* FXVShellWindow::createDefaultMenu() {
  dropPane(defaultPane);
  defaultPane = newMenuPane(this);
  return defaultPane;
}

FXMenuPane* FXVShellWindow::createVerbMenu(const std::string& verb) {
  const int32_t id = getVerbId(verb);
  if (auto old = verbPanes.find(id); old != verbPanes.end()) {
    dropPane(old->second);
    verbPanes.erase(old);
  }
  FXMenuPane* pane = newMenuPane(this);
  verbPanes[id] = pane;
  return pane;
}

FXMenuPane* FXVShellWindow::getVerbMenu(const std::string& verb) {
  auto found = verbPanes.find(getVerbId(verb));
  return found != verbPanes.end() ? found->second : defaultPane;
}

// The delegate browser.

FXVBrowser* FXVShellWindow::getDelegateBrowser() {
  if (delegateBrowser == nullptr) delegateBrowser = createDelegateBrowser();
  return delegateBrowser;
}

FXVBrowserItem* FXVShellWindow::getDelegateLink(FXVVerbRecord* record) const {
  auto found = delegateLinks.find(record);
  return found == delegateLinks.end() ? nullptr : found->second.get();
}

bool FXVShellWindow::hasDelegateLink(FXVVerbRecord* record) const {
  return delegateLinks.count(record) != 0;
}

void FXVShellWindow::setDelegateLink(FXVVerbRecord* record, FXVBrowserItem* linked) {
  delegateLinks[record].reset(linked);
}

void FXVShellWindow::clearDelegateLinks() { delegateLinks.clear(); }

void FXVShellWindow::collectLinkedRecords(std::vector<FXVVerbRecord*>& found) const {
  for (const auto& [record, linked] : delegateLinks) found.push_back(record);
}

FXVVerbRecord* FXVShellWindow::findRecordForDelegateItem(const std::string& verb,
                                                         const FXUnicodeString& guid,
                                                         const FXUnicodeString& group) const {
  const auto same = [](const FXUnicodeString& a, const FXUnicodeString& b) {
    return a.length() == b.length() &&
           std::u16string_view(a.array(), size_t(a.length())) ==
               std::u16string_view(b.array(), size_t(b.length()));
  };
  for (const auto& [key, record] : records) {
    if (key.first != verb || !same(record->getProperty("guid"), guid)) continue;
    const FXUnicodeString recordGroup = record->getProperty("group");
    if (recordGroup.empty() || same(recordGroup, group)) return record.get();
  }
  return nullptr;
}
