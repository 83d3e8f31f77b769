#pragma once
// Items by identity key, for finding relation-equal items among many without a walk over all.
// Holds pointers only; not locked.

#include <cstdint>
#include <unordered_map>

#include "appframe/browser/browser_item.h"

class FXVItemIndex {
 public:
  void add(const FXVBrowserItem* item) { byKey.emplace(item->identityKey(), item); }
  // An indexed item equal to the given one (asked as indexed->equals(item)), or null.
  const FXVBrowserItem* find(const FXVBrowserItem* item) const {
    auto [from, to] = byKey.equal_range(item->identityKey());
    for (auto it = from; it != to; ++it)
      if (it->second->equals(item)) return it->second;
    return nullptr;
  }

 private:
  std::unordered_multimap<uint64_t, const FXVBrowserItem*> byKey;
};
