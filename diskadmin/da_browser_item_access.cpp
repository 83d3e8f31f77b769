#include "diskadmin/da_browser_item_access.h"

#include "diskadmin/da_items.h"

namespace diskadmin {
namespace {

const FXVDaBrowserItem* daItem(const FXVBrowserItem* item) {
  return daItemAs<FXVDaBrowserItem>(item);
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
  const auto* holder = daItemAs<FXVDaHolder>(item);
  if (holder == nullptr) return {};
  return {true, holder->typeByte, holder->flags, holder->problemCode};
}

intptr_t itemDisk(const FXVBrowserItem* item) {
  if (const auto* disk = daItemAs<FXVDaDisk>(item)) return disk->disk;
  if (const auto* extended = daItemAs<FXVDaExtended>(item)) return extended->disk;
  return 0;
}

}  // namespace diskadmin
