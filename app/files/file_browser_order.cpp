// The order of the browser's items: drives, then directories and network places, then files;
// within a group as the folder orders the entries' identifiers.
#include <algorithm>
#include <array>
#include <typeinfo>
#include <utility>

#include "app/files/file_browser.h"
#include "files/dir_kind.h"

namespace {

// One item while ordering: what most comparisons need, side by side in one small array.
struct OrderSlot {
  uint64_t prefix = 0;
  FXVBrowserItem* item = nullptr;
  uint32_t index = 0;  // of the item's text
  int16_t group = 0;
  bool byKey = false;
};

// One pass of a stable radix sort of the slots, by the digit that digitOf answers (below
// buckets); a digit that every slot shares leaves them as they are.
template <size_t buckets, class Digit>
void radixPass(std::vector<OrderSlot>& slots, std::vector<OrderSlot>& spare, Digit digitOf) {
  std::array<size_t, buckets> starts{};
  for (const OrderSlot& slot : slots) ++starts[digitOf(slot)];
  if (starts[digitOf(slots.front())] == slots.size()) return;
  size_t next = 0;
  for (size_t& start : starts) next += std::exchange(start, next);
  for (const OrderSlot& slot : slots) spare[starts[digitOf(slot)]++] = slot;
  slots.swap(spare);
}

const FXVFileBrowserItem& fileOf(const OrderSlot& slot) {
  return *static_cast<const FXVFileBrowserItem*>(slot.item);
}

// The order of keyedBefore, equal keys kept in the listing's order, for slots that all order by
// their keys: a stable radix sort by prefix byte and then by group, in time linear in the
// listing, instead of a comparison sort that costs a large folder more than listing it; only
// runs that share group and prefix compare their key texts.
void orderByKeys(std::vector<OrderSlot>& slots) {
  if (slots.size() < 2) return;
  std::vector<OrderSlot> spare(slots.size());
  for (int shift = 0; shift < 64; shift += 8)
    radixPass<256>(slots, spare, [shift](const OrderSlot& slot) {
      return size_t(slot.prefix >> shift) & 0xFF;
    });
  // The higher group first.
  radixPass<3>(slots, spare, [](const OrderSlot& slot) { return size_t(2 - slot.group); });
  for (auto run = slots.begin(); run != slots.end();) {
    auto end = std::find_if(run, slots.end(), [&](const OrderSlot& slot) {
      return slot.group != run->group || slot.prefix != run->prefix;
    });
    if (end - run > 1)
      std::stable_sort(run, end, [](const OrderSlot& a, const OrderSlot& b) {
        int32_t result = 0;
        fileOf(a).compareIdsByKey(fileOf(b), result);
        return result < 0;
      });
    run = end;
  }
}

}  // namespace

const FXVFileBrowserItem* FXVFileBrowser::asFileItem(const FXVBrowserItem* item) {
  if (item != nullptr && typeid(*item) == typeid(FXVFileBrowserItem))
    return static_cast<const FXVFileBrowserItem*>(item);
  return dynamic_cast<const FXVFileBrowserItem*>(item);
}

int32_t FXVFileBrowser::orderGroup(int32_t kind) {
  if (kind >= dk_floppy && kind <= dk_default) return 2;
  if (kind >= et_directory) return 1;
  return 0;
}

int32_t FXVFileBrowser::compareItems(const FXVBrowserItem* a, const FXUnicodeString& textA,
                                     const FXVBrowserItem* b, const FXUnicodeString& textB) {
  const FXVFileBrowserItem* fileA = asFileItem(a);
  const FXVFileBrowserItem* fileB = asFileItem(b);
  if (fileA == nullptr || fileB == nullptr) return FXVBrowser::compareItems(a, textA, b, textB);
  int32_t groups = orderGroup(fileB->rawKind()) - orderGroup(fileA->rawKind());
  if (groups != 0) return groups;
  int32_t byKey = 0;
  if (fileA->compareIdsByKey(*fileB, byKey)) return byKey;
  i_dir* dir = fileA->getParentDir();
  const file_identifier* idA = fileA->identifier();
  const file_identifier* idB = fileB->identifier();
  if (dir != nullptr && idA != nullptr && idB != nullptr) return dir->compare_ids(*idA, *idB);
  return FXVBrowser::compareItems(a, textA, b, textB);
}

bool FXVFileBrowser::keyedBefore(int32_t groupA, uint64_t prefixA, const FXVFileBrowserItem& a,
                                 int32_t groupB, uint64_t prefixB, const FXVFileBrowserItem& b) {
  // As compareItems: the higher group first, then the folder's order of the identifiers, which
  // the key prefixes decide wherever they differ.
  if (groupA != groupB) return groupA > groupB;
  if (prefixA != prefixB) return prefixA < prefixB;
  int32_t result = 0;
  a.compareIdsByKey(b, result);
  return result < 0;
}

void FXVFileBrowser::orderItems(std::vector<FXVBrowserItem*>& items,
                                const std::vector<FXUnicodeString>* texts) {
  static const FXUnicodeString noText;
  auto textOf = [&](const OrderSlot& slot) -> const FXUnicodeString& {
    return texts != nullptr && slot.index < texts->size() ? (*texts)[slot.index] : noText;
  };
  std::vector<OrderSlot> slots(items.size());
  bool allByKey = true;
  for (size_t at = 0; at < items.size(); ++at) {
    OrderSlot& slot = slots[at];
    slot.item = items[at];
    slot.index = uint32_t(at);
    const FXVFileBrowserItem* file = asFileItem(slot.item);
    if (file == nullptr || !file->ordersByKey()) {
      allByKey = false;
      continue;
    }
    // Only items whose keys answer both ways skip compareItems; every other pair is asked, so
    // each comparison answers as compareItems does.
    slot.byKey = true;
    slot.group = int16_t(orderGroup(file->rawKind()));
    slot.prefix = file->orderPrefix();
  }
  if (allByKey) {
    orderByKeys(slots);
  } else {
    std::stable_sort(slots.begin(), slots.end(), [&](const OrderSlot& a, const OrderSlot& b) {
      if (!a.byKey || !b.byKey) return compareItems(a.item, textOf(a), b.item, textOf(b)) < 0;
      return keyedBefore(a.group, a.prefix, *asFileItem(a.item), b.group, b.prefix,
                         *asFileItem(b.item));
    });
  }
  for (size_t at = 0; at < items.size(); ++at) items[at] = slots[at].item;
}
