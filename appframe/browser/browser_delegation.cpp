// Children, delegated subtrees, look-ups, reload and the per-item answers a subclass refines.
#include <string>

#include "appframe/browser/browser.h"
#include "appframe/browser/item_index.h"
#include "appframe/processor.h"
#include "appframe/velmora_app.h"
#include "core/message_catalogue.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"

namespace {

constexpr uint32_t kPropertiesOperation = 62;
constexpr int kPropertiesText = 405;

}  // namespace

FXVBrowserIterator* FXVBrowser::createIterator(const FXVBrowserItem* parent, uint32_t flags) {
  if (parent == nullptr) parent = root;
  if (parent == nullptr || !isListable(parent)) return nullptr;
  const FXVDelegationEntry* entry = findDelegate(parent);
  if (entry != nullptr && entry->browser != this)
    return entry->browser->createIterator(parent, flags);
  FXVBrowserIterator* children = createOwnIterator(parent, &delegationMap, flags);
  if (children == nullptr) {
    sets[SetUnlistable]->add(parent, false);
    return nullptr;
  }
  // Without own children the walk starts on the delegated entries.
  if ((flags & 1) && !children->first()) children->FXVBrowserIterator::next();
  return children;
}

FXVBrowserIterator* FXVBrowser::createOwnIterator(const FXVBrowserItem*, const FXVDelegationMap*,
                                                  uint32_t) {
  return nullptr;
}

uint32_t FXVBrowser::attachBrowser(const FXVBrowserItem* anchor, const FXVBrowserItem* delegated,
                                   FXVBrowser* subBrowser, uint32_t flags) {
  uint32_t key = uint32_t(delegationMap.size()) + 1;
  FXVDelegationEntry entry{anchor->clone(), delegated->clone(),
                           subBrowser != nullptr ? subBrowser : this, flags};
  entry.root->key = key;
  delegationMap[key] = entry;
  return key;
}

const FXVDelegationEntry* FXVBrowser::findDelegate(const FXVBrowserItem* item) const {
  if (item == nullptr) return nullptr;
  if (item->key != 0) {
    auto found = delegationMap.find(item->key);
    return found == delegationMap.end() ? nullptr : &found->second;
  }
  for (const auto& [key, entry] : delegationMap)
    if (entry.root->relation(item) != FXVBrowserItem::Unrelated) return &entry;
  return nullptr;
}

bool FXVBrowser::isDelegated(const FXVBrowserItem* item) const {
  for (const auto& [key, entry] : delegationMap)
    if (entry.root->relation(item) != FXVBrowserItem::Unrelated) return true;
  return false;
}

FXVBrowser* FXVBrowser::forwardee(const FXVBrowserItem* item) const {
  const FXVDelegationEntry* entry = findDelegate(item);
  return entry != nullptr && entry->browser != this ? entry->browser : nullptr;
}

FXVBrowserItem* FXVBrowser::lookupItem(const FXVBrowserItem* item, void* reference) {
  FXVBrowser* owner = this;
  while (FXVBrowser* next = owner->forwardee(item)) owner = next;
  return owner->resolveItem(item, reference);
}

FXVBrowserItem* FXVBrowser::resolveItem(const FXVBrowserItem*, void*) { return nullptr; }
FXVBrowserItem* FXVBrowser::itemFromPath(const FXVBrowserItem*, const FXUnicodeString&) {
  return nullptr;
}
FXVBrowserItem* FXVBrowser::itemFromName(const FXVBrowserItem*, const FXUnicodeString&) {
  return nullptr;
}
void FXVBrowser::itemRemoved(const FXVBrowserItem*) {}
const FXVBrowserItem* FXVBrowser::getRoot(const FXVBrowserItem*) { return root; }
bool FXVBrowser::prepareItem(const FXVBrowserItem*) { return true; }
bool FXVBrowser::showItemMenu(const FXVBrowserItem*, FXWindow*, int32_t, int32_t) {
  return false;
}

FXVBrowserItem* FXVBrowser::lookOwn(FXVBrowser* browser, const FXVBrowserItem* start,
                                    const FXUnicodeString& text, bool byPath) {
  return byPath ? browser->itemFromPath(start, text) : browser->itemFromName(start, text);
}

FXVBrowserItem* FXVBrowser::searchItem(const FXVBrowserItem* parent, const FXUnicodeString& text,
                                       bool byPath, bool fromRoot) {
  const FXVBrowserItem* start = fromRoot ? root : parent;
  bool ownLookUp = fromRoot || (parent != nullptr && root != nullptr &&
                                root->relation(parent) != FXVBrowserItem::Unrelated);
  if (ownLookUp)
    if (FXVBrowserItem* found = lookOwn(this, start, text, byPath)) return found;
  for (const auto& [key, entry] : delegationMap) {
    const FXVBrowserItem* entryStart = entry.root;
    if (!fromRoot) {
      if (parent == nullptr || entry.root->relation(parent) == FXVBrowserItem::Unrelated) continue;
      entryStart = parent;
    }
    if (FXVBrowserItem* found = lookOwn(entry.browser, entryStart, text, byPath)) {
      found->key = key;
      return found;
    }
  }
  return fromRoot ? nullptr : searchItem(nullptr, text, byPath, true);
}

FXVBrowserItem* FXVBrowser::findItemByPath(const FXVBrowserItem* parent,
                                           const FXUnicodeString& path) {
  return searchItem(parent, path, true, false);
}

FXVBrowserItem* FXVBrowser::findItemByName(const FXVBrowserItem* parent,
                                           const FXUnicodeString& name) {
  return searchItem(parent, name, false, false);
}

bool FXVBrowser::walkItems(void* object, WalkCallback callback, void* context,
                           const FXVBrowserItem* parent, bool recursive) {
  FXVBrowserIterator* children = createIterator(parent, 1);
  if (children == nullptr) return true;
  bool going = true;
  for (; going && children->isValid(); children->next()) {
    const FXVBrowserItem* child = children->current();
    going = callback(object, child, context);
    if (going && recursive && child->isContainer())
      going = walkItems(object, callback, context, child, true);
  }
  delete children;
  return going;
}

namespace {

// The clones of every item a walk reaches, each once.
struct Reachable {
  std::vector<FXVBrowserItem*> items;
  FXVItemIndex index;
};

}  // namespace

void FXVBrowser::reload() {
  Reachable reachable;
  auto collect = [](void* object, const FXVBrowserItem* child, void*) {
    auto& found = *static_cast<Reachable*>(object);
    if (found.index.find(child) != nullptr) return true;
    found.items.push_back(child->clone());
    found.index.add(found.items.back());
    return true;
  };
  walkItems(&reachable, collect, nullptr, nullptr, true);
  if (current != nullptr && reachable.index.find(current) == nullptr)
    setCurrentItem(nullptr, true);
  for (FXVBrowserItemSet* set : sets)
    for (FXVBrowserItem* member : set->members())
      if (reachable.index.find(member) == nullptr) set->remove(member, true);
  for (FXVBrowserItem* item : reachable.items) delete item;
}

FXIcon* FXVBrowser::getItemIcon(const FXVBrowserItem* item, int32_t sizeKind) {
  FXVBrowser* owner = forwardee(item);
  return owner != nullptr ? owner->getItemIcon(item, sizeKind) : nullptr;
}

FXIcon* FXVBrowser::getItemOpenIcon(const FXVBrowserItem* item, int32_t sizeKind) {
  FXVBrowser* owner = forwardee(item);
  return owner != nullptr ? owner->getItemOpenIcon(item, sizeKind) : nullptr;
}

int32_t FXVBrowser::getItemOverlayCount(const FXVBrowserItem* item) {
  FXVBrowser* owner = forwardee(item);
  return owner != nullptr ? owner->getItemOverlayCount(item) : 0;
}

FXIcon* FXVBrowser::getItemOverlayIcon(const FXVBrowserItem* item, int32_t index,
                                       int32_t sizeKind) {
  FXVBrowser* owner = forwardee(item);
  return owner != nullptr ? owner->getItemOverlayIcon(item, index, sizeKind) : nullptr;
}

FXUnicodeString FXVBrowser::getItemText(const FXVBrowserItem* item) {
  FXVBrowser* owner = forwardee(item);
  return owner != nullptr ? owner->getItemText(item) : FXUnicodeString();
}

FXUnicodeString FXVBrowser::getItemLongText(const FXVBrowserItem* item) {
  FXVBrowser* owner = forwardee(item);
  return owner != nullptr ? owner->getItemLongText(item) : FXUnicodeString();
}

FXUnicodeString FXVBrowser::getItemDescription(const FXVBrowserItem* item) {
  FXVBrowser* owner = forwardee(item);
  return owner != nullptr ? owner->getItemDescription(item) : FXUnicodeString();
}

FXUnicodeString FXVBrowser::getItemTipText(const FXVBrowserItem* item) {
  FXVBrowser* owner = forwardee(item);
  return owner != nullptr ? owner->getItemTipText(item) : getItemLongText(item);
}

int32_t FXVBrowser::compareItems(const FXVBrowserItem* a, const FXUnicodeString& textA,
                                 const FXVBrowserItem* b, const FXUnicodeString& textB) {
  FXVBrowser* owner = forwardee(a);
  if (owner == nullptr) owner = forwardee(b);
  if (owner != nullptr) return owner->compareItems(a, textA, b, textB);
  return textA.caseCompare(textB);
}

FXIcon* FXVBrowser::loadItemIcon(const char* baseName, int32_t sizeKind) {
  static const char* const kSuffixes[] = {"_16.png", "_32.png", "_48.png"};
  if (app == nullptr || sizeKind < 0 || sizeKind > 2) return nullptr;
  std::string name = std::string(baseName) + kSuffixes[sizeKind];
  return app->loadIconShared(reinterpret_cast<const uint8_t*>(name.c_str()), 0, 0x210,
                             0xff000000, 0);
}

bool FXVBrowser::buildItemMenu(FXMenuPane* pane, void* data) {
  auto* operations = dynamic_cast<FXVProcessor*>(processor);
  if (operations == nullptr || !operations->hasOperation(kPropertiesOperation)) return false;
  const char16_t* text = CatalogText(kPropertiesText);
  auto* command = new FXMenuCommand(pane, FXUnicodeString::fromUtf16(text != nullptr ? text : u""),
                                    loadItemIcon("icon_operation_show_properties", 0), processor,
                                    kPropertiesOperation, 0x4000000);
  command->enableTargetUpdate();
  command->setUserData(data);
  return true;
}
