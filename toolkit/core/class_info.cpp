#include "toolkit/core/class_info.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

struct NameOrder {
  bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
using Registry = std::map<const char*, const FXClassSlot*, NameOrder>;

// A pointer, not an object: it must be usable by the first registration of any translation unit,
// whatever the order of their static initialisers.
constinit Registry* registry = nullptr;

void freeRegistry() {
  delete registry;
  registry = nullptr;
}

Registry& theRegistry() {
  if (registry == nullptr) {
    registry = new Registry;
    std::atexit(freeRegistry);
  }
  return *registry;
}

}  // namespace

FXClassInfo::FXClassInfo(const char* name, int32_t nameLength, FXObjectFactory factory,
                         const FXClassSlot* base, const FXMapEntry* map, int32_t entryCount)
    : name(name),
      nameLength(nameLength),
      base(base),
      factory(factory),
      map(map),
      entryCount(entryCount) {}

void FXClassInfo::registerClass(FXClassSlot* slot, const char* name, int32_t nameLength,
                                FXObjectFactory factory, const FXClassSlot* base,
                                const FXMapEntry* map, int32_t entryCount) {
  slot->record = new FXClassInfo(name, nameLength, factory, base, map, entryCount);
  theRegistry().emplace(slot->record->name, slot);
}

void FXClassInfo::releaseClass(FXClassSlot* slot) {
  if (slot->record == nullptr) return;
  // A class that lost its name to an earlier one is not in the registry under it.
  if (registry != nullptr) {
    auto entry = registry->find(slot->record->name);
    if (entry != registry->end() && entry->second == slot) registry->erase(entry);
  }
  delete slot->record;
  slot->record = nullptr;
}

const FXClassSlot* FXClassInfo::findByName(const char* name) {
  if (registry == nullptr || name == nullptr) return nullptr;
  auto entry = registry->find(name);
  return entry == registry->end() ? nullptr : entry->second;
}

bool FXClassInfo::isSubClassOf(const FXClassSlot* slot, const FXClassSlot* other) {
  for (; slot != nullptr; slot = slot->record->base) {
    if (slot == other) return true;
  }
  return false;
}

FXObject* FXClassInfo::makeInstance(const FXClassSlot* slot) {
  FXObjectFactory factory = slot->record->factory;
  return factory != nullptr ? factory() : nullptr;
}

// The base's tree is copied, not consulted at send time, so that a send is one search whatever
// the depth of the hierarchy.
void FXClassInfo::buildTree() {
  if (base != nullptr) {
    FXClassInfo* baseRecord = base->record;
    if (baseRecord->built == 0) baseRecord->buildTree();
    tree = baseRecord->tree;
  }
  for (int32_t i = 0; i < entryCount; ++i) applyEntry(map[i]);
  built = 1;
}

// The entry replaces whatever covered its selectors before: ranges it overlaps keep only their
// parts left and right of it, so later entries win over earlier ones and subclasses over bases.
void FXClassInfo::applyEntry(const FXMapEntry& entry) {
  auto range = std::lower_bound(tree.begin(), tree.end(), entry.low,
                                [](const Range& r, uint32_t s) { return r.high < s; });
  while (range != tree.end() && range->low <= entry.high) {
    if (range->low < entry.low) {
      range = tree.insert(range, Range{range->low, entry.low - 1, range->handler});
      ++range;
    }
    if (range->high > entry.high) {
      range->low = entry.high + 1;
      break;
    }
    range = tree.erase(range);
  }
  tree.insert(range, Range{entry.low, entry.high, entry.handler});
}

FXClassRegistration::FXClassRegistration(FXClassSlot* slot, const char* name, int32_t nameLength,
                                         FXObjectFactory factory, const FXClassSlot* base,
                                         const FXMapEntry* map, int32_t entryCount)
    : slot(slot) {
  FXClassInfo::registerClass(slot, name, nameLength, factory, base, map, entryCount);
}

FXClassRegistration::~FXClassRegistration() { FXClassInfo::releaseClass(slot); }
