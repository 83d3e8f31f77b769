#pragma once
// What the browser needs of the disk-administration items: building them from the engine's
// current objects, and the few values of an item that its icon, texts and iterator read.

#include <cstdint>

#include "appframe/browser/browser_item.h"

namespace diskadmin {

// Each is built from the engine's current objects; the caller owns it.
FXVBrowserItem* newComputerItem();
FXVBrowserItem* newDiskItem(const FXVBrowserItem* parent);
FXVBrowserItem* newHolderItem(const FXVBrowserItem* parent);
FXVBrowserItem* newExtendedItem(const FXVBrowserItem* parent);

struct HolderFacts {
  bool isHolder = false;
  uint8_t typeByte = 0;
  uint32_t flags = 0;
  int32_t problemCode = 0;
};
HolderFacts holderFacts(const FXVBrowserItem* item);
// The disk handle of a disk or extended-partition item; 0 for others.
intptr_t itemDisk(const FXVBrowserItem* item);

}  // namespace diskadmin
