// The state sets and the rules that change them: selection, checks, enabling, removal.
#include <algorithm>

#include "appframe/browser/browser.h"
#include "appframe/browser/item_index.h"

#include "toolkit/core/message_types.h"

using SetLock = FXVBrowserItemSet::Lock;

FXVBrowserItemSet::~FXVBrowserItemSet() {
  for (FXVBrowserItem* item : items) delete item;
}

FXVBrowserItem* FXVBrowserItemSet::findLocked(const FXVBrowserItem* item) const {
  auto [from, to] = byKey.equal_range(item->identityKey());
  for (auto it = from; it != to; ++it)
    if (it->second->equals(item)) return it->second;
  return nullptr;
}

void FXVBrowserItemSet::unindexLocked(FXVBrowserItem* member) {
  auto [from, to] = byKey.equal_range(member->identityKey());
  for (auto it = from; it != to; ++it)
    if (it->second == member) {
      byKey.erase(it);
      return;
    }
}

bool FXVBrowserItemSet::contains(const FXVBrowserItem* item) const {
  if (item == nullptr || memberCount.load(std::memory_order_acquire) == 0) return false;
  SetLock lock(mutex);
  return findLocked(item) != nullptr;
}

bool FXVBrowserItemSet::isEmpty() const {
  SetLock lock(mutex);
  return items.empty();
}

FXVBrowserItem* FXVBrowserItemSet::first() const {
  SetLock lock(mutex);
  return items.empty() ? nullptr : items.front();
}

std::vector<FXVBrowserItem*> FXVBrowserItemSet::members() const {
  SetLock lock(mutex);
  return items;
}

void FXVBrowserItemSet::announce(FXVBrowserItem* item, int32_t kind) {
  browser->lastChange = {item, index, kind};
  browser->tellTarget(item);
  browser->notifyListeners(kind == FXVBrowser::EnteredSet ? MsgSelected : MsgDeselected, item);
}

bool FXVBrowserItemSet::add(const FXVBrowserItem* item, bool notify) {
  if (item == nullptr) return false;
  FXVBrowserItem* added = nullptr;
  {
    SetLock lock(mutex);
    if (findLocked(item) != nullptr) return false;
    added = item->clone();
    items.push_back(added);
    byKey.emplace(added->identityKey(), added);
    memberCount.store(items.size(), std::memory_order_release);
  }
  if (notify) announce(added, FXVBrowser::EnteredSet);
  return true;
}

bool FXVBrowserItemSet::remove(const FXVBrowserItem* item, bool notify) {
  if (item == nullptr) return false;
  FXVBrowserItem* member = nullptr;
  {
    SetLock lock(mutex);
    member = findLocked(item);
    if (member != nullptr) {
      unindexLocked(member);
      // The first equal member in list order is the one found: the index holds no duplicates.
      items.erase(std::find(items.begin(), items.end(), member));
      memberCount.store(items.size(), std::memory_order_release);
    }
  }
  if (member == nullptr) return false;
  if (notify) announce(member, FXVBrowser::LeftSet);
  delete member;
  return true;
}

void FXVBrowserItemSet::clear(bool notify) {
  std::vector<FXVBrowserItem*> gone;
  {
    SetLock lock(mutex);
    gone.swap(items);
    byKey.clear();
    memberCount.store(0, std::memory_order_release);
  }
  for (FXVBrowserItem* member : gone) {
    if (notify) announce(member, FXVBrowser::LeftSet);
    delete member;
  }
}

void FXVBrowserItemSet::retainOnly(const FXVBrowserItem* item, bool notify) {
  std::vector<FXVBrowserItem*> gone;
  {
    SetLock lock(mutex);
    std::vector<FXVBrowserItem*> kept;
    for (FXVBrowserItem* member : items)
      (item != nullptr && member->equals(item) ? kept : gone).push_back(member);
    items.swap(kept);
    byKey.clear();
    for (FXVBrowserItem* member : items) byKey.emplace(member->identityKey(), member);
    memberCount.store(items.size(), std::memory_order_release);
  }
  for (FXVBrowserItem* member : gone) {
    if (notify) announce(member, FXVBrowser::LeftSet);
    delete member;
  }
}

bool FXVBrowser::isSelected(const FXVBrowserItem* item) { return sets[SetSelected]->contains(item); }
bool FXVBrowser::isEnabled(const FXVBrowserItem* item) { return !sets[SetDisabled]->contains(item); }
bool FXVBrowser::isChecked(const FXVBrowserItem* item) { return sets[SetChecked]->contains(item); }
bool FXVBrowser::isListable(const FXVBrowserItem* item) {
  return !sets[SetUnlistable]->contains(item);
}
bool FXVBrowser::isVisible(const FXVBrowserItem* item) { return !sets[SetHidden]->contains(item); }

uint32_t FXVBrowser::changeItemState(int32_t set, const FXVBrowserItem* item, bool on,
                                     bool notify) {
  if (on)
    sets[set]->add(item, notify);
  else
    sets[set]->remove(item, notify);
  changed(ChangeState);
  return ChangeState;
}

void FXVBrowser::setItemState(int32_t set, const FXVBrowserItem* item, bool on, bool notify) {
  changeItemState(set, item, on, notify);
}

void FXVBrowser::setChildrenState(int32_t set, const FXVBrowserItem* parent, bool on, bool notify,
                                  bool recursive) {
  FXVBrowserIterator* children = createIterator(parent, 1);
  if (children == nullptr) return;
  for (; children->isValid(); children->next()) {
    const FXVBrowserItem* child = children->current();
    setItemState(set, child, on, notify);
    if (recursive && child->isContainer()) setChildrenState(set, child, on, notify, true);
  }
  delete children;
}

void FXVBrowser::setItemEnabled(const FXVBrowserItem* item, bool enabled, bool notify) {
  bool changedAny = false;
  if (enabled) {
    changedAny = sets[SetDisabled]->remove(item, false);
  } else if (!sets[SetDisabled]->contains(item)) {
    sets[SetSelected]->remove(item, notify);
    changedAny = sets[SetDisabled]->add(item, false);
  }
  if (notify && changedAny) changed(ChangeEnabled);
}

FXVBrowserItem* FXVBrowser::getItemInState(int32_t set) const { return sets[set]->first(); }
bool FXVBrowser::isItemStateEmpty(int32_t set) const { return sets[set]->isEmpty(); }

bool FXVBrowser::getItemsInState(int32_t set, std::vector<FXVBrowserItem*>& list) const {
  std::vector<FXVBrowserItem*> members = sets[set]->members();
  if (members.empty()) return false;
  list.insert(list.end(), members.begin(), members.end());
  return true;
}

void FXVBrowser::setItemsInState(int32_t set, const std::vector<FXVBrowserItem*>& list,
                                 bool notify) {
  if (list.empty()) {
    sets[set]->clear(notify);
    return;
  }
  FXVItemIndex listed;
  for (const FXVBrowserItem* item : list) {
    sets[set]->add(item, notify);
    listed.add(item);
  }
  for (FXVBrowserItem* member : sets[set]->members())
    if (listed.find(member) == nullptr) sets[set]->remove(member, notify);
}

void FXVBrowser::clearItemState(int32_t set, bool notify) { sets[set]->clear(notify); }

void FXVBrowser::removeItem(const FXVBrowserItem* item, bool notify) {
  if (item == nullptr) return;
  FXVBrowserItem* gone = item->clone();
  if (notify) notifyListeners(MsgDeleted, gone);
  if (current != nullptr && current->equals(gone)) setCurrentItem(nullptr, notify);
  if (location != nullptr && location->equals(gone)) setLocation(nullptr, notify);
  for (FXVBrowserItemSet* set : sets) set->remove(gone, notify);
  itemRemoved(gone);
  delete gone;
}

bool FXVBrowser::selectItem(const FXVBrowserItem* item, uint32_t key, uint32_t modifiers,
                            bool notify) {
  if (item == nullptr || !isEnabled(item)) return false;
  if (setCurrentItem(item, notify) == nullptr) return false;
  FXVBrowserItemSet& selected = *sets[SetSelected];
  if (mode & ModeToggle) {
    if (key != 0 && key != 32) return true;
    if (selected.contains(item))
      selected.remove(item, notify);
    else
      selected.add(item, notify);
    return true;
  }
  if (mode & ModeExtended) {
    if ((modifiers & 0x5) == 0) selected.retainOnly(item, notify);
  } else if (mode & (ModeSingle | ModeSelect)) {
    selected.retainOnly(item, notify);
  }
  if (mode & ModeSelect) selected.add(item, notify);
  return true;
}

bool FXVBrowser::checkItem(const FXVBrowserItem* item, uint32_t, bool notify) {
  if (item == nullptr || !isEnabled(item)) return false;
  if (isChecked(item)) {
    setItemState(SetChecked, item, false, notify);
  } else {
    if (mode & ModeSingle) sets[SetChecked]->retainOnly(item, notify);
    setItemState(SetChecked, item, true, notify);
  }
  if (notify) changed(ChangeChecks);
  return true;
}

bool FXVBrowser::activateItem(const FXVBrowserItem* item, uint32_t key, uint32_t modifiers,
                              bool notify) {
  if (activationSet == SetChecked) return checkItem(item, 0, notify);
  return selectItem(item, key, modifiers, notify);
}

FXVBrowserItem* FXVBrowser::getActiveItem() const {
  if (current != nullptr && (sets[SetSelected]->contains(current) || (mode & ModeSingle) == 0))
    return current;
  if (FXVBrowserItem* selected = sets[SetSelected]->first()) return selected;
  return (mode & ModeSelect) ? nullptr : current;
}
