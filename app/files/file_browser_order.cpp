// The order of the browser's items: drives, then directories and network places, then files;
// within a group as the folder orders the entries' identifiers.
#include <algorithm>
#include <typeinfo>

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
  for (size_t at = 0; at < items.size(); ++at) {
    OrderSlot& slot = slots[at];
    slot.item = items[at];
    slot.index = uint32_t(at);
    const FXVFileBrowserItem* file = asFileItem(slot.item);
    if (file == nullptr || !file->ordersByKey()) continue;
    // Only items whose keys answer both ways skip compareItems; every other pair is asked, so
    // each comparison answers as compareItems does.
    slot.byKey = true;
    slot.group = int16_t(orderGroup(file->rawKind()));
    slot.prefix = file->orderPrefix();
  }
  std::stable_sort(slots.begin(), slots.end(), [&](const OrderSlot& a, const OrderSlot& b) {
    if (!a.byKey || !b.byKey) return compareItems(a.item, textOf(a), b.item, textOf(b)) < 0;
    return keyedBefore(a.group, a.prefix, *asFileItem(a.item), b.group, b.prefix,
                       *asFileItem(b.item));
  });
  for (size_t at = 0; at < items.size(); ++at) items[at] = slots[at].item;
}
