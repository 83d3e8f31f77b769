#include "diskadmin/da_browser_item_access.h"

#include "diskadmin/da_items.h"

namespace diskadmin {
namespace {

const FXVDaBrowserItem* daItem(const FXVBrowserItem* item) {
  return dynamic_cast<const FXVDaBrowserItem*>(item);
}

}  // namespace

FXVBrowserItem* newComputerItem() { return new FXVDaComputer(nullptr); }
FXVBrowserItem* newDiskItem(const FXVBrowserItem* parent) { return new FXVDaDisk(daItem(parent)); }
FXVBrowserItem* newHolderItem(const FXVBrowserItem* parent) {
  return new FXVDaHolder(daItem(parent));
}
FXVBrowserItem* newExtendedItem(const FXVBrowserItem* parent) {
  return new FXVDaExtended(daItem(parent));
}

HolderFacts holderFacts(const FXVBrowserItem* item) {
  const auto* holder = dynamic_cast<const FXVDaHolder*>(item);
  if (holder == nullptr) return {};
  return {true, holder->typeByte, holder->flags, holder->problemCode};
}

intptr_t itemDisk(const FXVBrowserItem* item) {
  if (const auto* disk = dynamic_cast<const FXVDaDisk*>(item)) return disk->disk;
  if (const auto* extended = dynamic_cast<const FXVDaExtended*>(item)) return extended->disk;
  return 0;
}

}  // namespace diskadmin
