// Until the item classes are in: no items are built and every value is empty.

#include "diskadmin/da_browser_item_access.h"

namespace diskadmin {

FXVBrowserItem* newComputerItem() { return nullptr; }
FXVBrowserItem* newDiskItem(const FXVBrowserItem*) { return nullptr; }
FXVBrowserItem* newHolderItem(const FXVBrowserItem*) { return nullptr; }
FXVBrowserItem* newExtendedItem(const FXVBrowserItem*) { return nullptr; }
HolderFacts holderFacts(const FXVBrowserItem*) { return {}; }
intptr_t itemDisk(const FXVBrowserItem*) { return 0; }
void selectItemInEngine(const FXVBrowserItem*) {}
FXUnicodeString daItemText(const FXVBrowserItem*) { return FXUnicodeString(); }
FXUnicodeString daItemDescription(const FXVBrowserItem*) { return FXUnicodeString(); }

}  // namespace diskadmin
