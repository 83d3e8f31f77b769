#include "wizards/restore/usable_partitions.h"

#include <memory>

#include "appframe/browser/browser.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"

bool allUsablePartitionsChosen(FXVBrowser* browser, const FXVBrowserItem* disk) {
  if (browser == nullptr) return true;
  std::unique_ptr<FXVBrowserIterator> children(browser->createIterator(disk, 1));
  if (!children) return true;
  for (; children->isValid(); children->next()) {
    FXVBrowserItem* child = children->current();
    auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(child));
    if (holder == nullptr || holder->getKind() < FXVDaBrowserItem::KindPrimary) continue;
    holder->load();
    if (holder->typeByte != FXVDaBrowser::SafeholdType && !browser->isChecked(child)) return false;
  }
  return true;
}
