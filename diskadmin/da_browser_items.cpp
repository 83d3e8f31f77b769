// The browser's parts that build and read its items: the item for engine handles, the icons and
// texts of an item, and the iterator that walks the engine's cursors.

#include "diskadmin/da_browser.h"
#include "diskadmin/da_browser_item_access.h"
#include "disk/da_ids.h"
#include "operations/engine_seam.h"
#include "toolkit/core/message_types.h"

namespace {

using DaProcessor::Engine;

enum : int32_t {
  KindComputer = 1,
  KindDisk = 2,
  KindLayoutDisk = 4,
  KindContainerDisk = 5,
  KindExtended = 6,
  KindUnallocated = 9,
  KindPrimary = 10,
  KindVolume = 12,
};
enum : uint32_t { HolderActive = 0x20, HolderHidden = 0x80 };
constexpr uint8_t kSafeholdType = 0xBC;

// The engine's selection saved behind a marker; the filter only when one is in use.
void openBracket(std::initializer_list<int> settings) {
  Engine().Command(da_cmd::kPushValue, kStackMarker);
  if (Engine().Query(da_qry::kIsArchiveComputer) != 0)
    Engine().Command(da_cmd::kPushValue, da_cmd::kSetBackupSetFilter);
  for (int setting : settings) Engine().Command(da_cmd::kPushValue, setting);
}

void closeBracket() { Engine().Command(da_cmd::kPopValue, kStackMarker); }

int32_t iconGroup(const FXVBrowserItem* item) {
  const int32_t kind = item->getKind();
  if (kind == KindComputer) return 0;
  if (kind >= KindDisk && kind <= KindLayoutDisk) return 1;
  if (kind == KindContainerDisk) return 2;
  if (kind == KindExtended) return 9;
  if (kind < 7 || kind > KindVolume) return 0;
  if (kind == KindUnallocated) return 8;
  const diskadmin::HolderFacts facts = diskadmin::holderFacts(item);
  if (facts.typeByte == kSafeholdType) return 10;
  const bool hidden = (facts.flags & HolderHidden) != 0;
  if (kind == KindPrimary) {
    if (hidden) return 5;
    return (facts.flags & HolderActive) != 0 ? 4 : 3;
  }
  return hidden ? 7 : 6;
}

}  // namespace

FXVBrowserItem* FXVDaBrowser::makeDaItem(intptr_t computer, intptr_t disk, intptr_t partition) {
  if (computer == 0) return nullptr;
  openBracket({da_cmd::kSelectComputer});
  Engine().Command(da_cmd::kSelectComputer, computer);
  FXVBrowserItem* computerItem = diskadmin::newComputerItem();
  if (disk == 0) {
    closeBracket();
    return computerItem;
  }
  Engine().Command(da_cmd::kPushValue, da_cmd::kSelectDisk);
  Engine().Command(da_cmd::kSelectDisk, disk);
  FXVBrowserItem* diskItem = diskadmin::newDiskItem(computerItem);
  if (partition == 0) {
    delete computerItem;
    closeBracket();
    return diskItem;
  }
  Engine().Command(da_cmd::kPushValue, da_cmd::kSelectPartition);
  Engine().Command(da_cmd::kSelectPartition, partition);
  FXVBrowserItem* item = Engine().Query(da_qry::kIsTable) == 0
                             ? diskadmin::newHolderItem(diskItem)
                             : diskadmin::newExtendedItem(diskItem);
  delete diskItem;
  delete computerItem;
  closeBracket();
  return item;
}

FXVBrowserItem* FXVDaBrowser::findDaItemForEngineSelection() {
  return makeDaItem(Engine().Query(da_qry::kCurrentComputer), Engine().Query(da_qry::kCurrentDisk),
                    Engine().Query(da_qry::kCurrentPartition));
}

FXIcon* FXVDaBrowser::getItemIcon(const FXVBrowserItem* item, int32_t variant) {
  if (item == nullptr || variant < 0 || variant > 2) return nullptr;
  return getSharedIcon(3 * iconGroup(item) + variant, 0x210);
}

FXIcon* FXVDaBrowser::getItemOpenIcon(const FXVBrowserItem* item, int32_t variant) {
  return getItemIcon(item, variant);
}

int32_t FXVDaBrowser::getItemOverlayCount(const FXVBrowserItem* item) {
  if (item == nullptr || item->getKind() < KindPrimary) return 0;
  const diskadmin::HolderFacts facts = diskadmin::holderFacts(item);
  return facts.isHolder && facts.problemCode != 0 ? 1 : 0;
}

FXIcon* FXVDaBrowser::getItemOverlayIcon(const FXVBrowserItem* item, int32_t, int32_t variant) {
  if (getItemOverlayCount(item) == 0 || variant < 0 || variant > 2) return nullptr;
  return getSharedIcon(3 * OverlayIconGroup + variant, 0x200);
}

FXUnicodeString FXVDaBrowser::getItemText(const FXVBrowserItem* item) {
  return item ? diskadmin::daItemText(item) : FXUnicodeString();
}

FXUnicodeString FXVDaBrowser::getItemDescription(const FXVBrowserItem* item) {
  return item ? diskadmin::daItemDescription(item) : FXUnicodeString();
}

FXVBrowserIterator* FXVDaBrowser::createOwnIterator(const FXVBrowserItem* parent,
                                                    const FXVDelegationMap* map, uint32_t flags) {
  auto* iterator = new FXVDaBrowserIterator(this, parent ? parent : root, map);
  if ((flags & 1) != 0) iterator->first();
  return iterator;
}

FXVDaBrowserIterator::FXVDaBrowserIterator(FXVDaBrowser* browser, const FXVBrowserItem* parent,
                                           const FXVDelegationMap* map)
    : FXVBrowserIterator(parent, map), browser(browser) {}

FXVDaBrowserIterator::~FXVDaBrowserIterator() { delete child; }

bool FXVDaBrowserIterator::first() {
  delete child;
  child = nullptr;
  cursor = 0;
  started = false;
  next();
  return isValid();
}

void FXVDaBrowserIterator::next() {
  if (FXVBrowserIterator::cursor != nullptr) {
    FXVBrowserIterator::next();
    return;
  }
  if (started && cursor == 0) return;
  FXVBrowserItem* previous = child;
  child = nullptr;
  const int32_t kind = parent ? parent->getKind() : 0;
  if (kind == KindComputer) {
    nextDisk();
  } else if (kind >= KindDisk && kind <= KindExtended) {
    nextPartition(previous);
  } else {
    cursor = 0;
  }
  started = true;
  tellTarget();
  delete previous;
  // Past the own children: on to the subtrees other browsers contribute.
  if (cursor == 0) FXVBrowserIterator::next();
}

void FXVDaBrowserIterator::nextDisk() {
  openBracket({da_cmd::kSelectComputer, da_cmd::kListComputerFilter, da_cmd::kSelectDisk,
               da_cmd::kListDiskFilter});
  Engine().Command(da_cmd::kSelectDisk, cursor);
  Engine().Command(da_cmd::kNextDisk, 0);
  if (Engine().Query(da_qry::kCurrentDisk) != 0) child = diskadmin::newDiskItem(parent);
  cursor = Engine().Query(da_qry::kCurrentDisk);
  closeBracket();
}

void FXVDaBrowserIterator::nextPartition(const FXVBrowserItem* previous) {
  openBracket({da_cmd::kSelectComputer, da_cmd::kListComputerFilter, da_cmd::kSelectDisk,
               da_cmd::kListDiskFilter, da_cmd::kSelectPartition});
  if (previous == nullptr) {
    // Before the first child, or after one that could not be built: from the cursor.
    const intptr_t disk = diskadmin::itemDisk(parent);
    Engine().Command(da_cmd::kSelectDisk, disk);
    Engine().Command(da_cmd::kListDiskFilter, disk);
    Engine().Command(da_cmd::kSelectPartition, cursor);
  } else {
    diskadmin::selectItemInEngine(previous);
    Engine().Command(da_cmd::kListDiskFilter, Engine().Query(da_qry::kCurrentDisk));
  }
  do {
    Engine().Command(da_cmd::kNextPartitionOnDisk, 0);
  } while (Engine().Query(da_qry::kCurrentPartition) != 0 &&
           Engine().Query(da_qry::kIsTable) != 0);
  if (Engine().Query(da_qry::kCurrentPartition) != 0) child = diskadmin::newHolderItem(parent);
  cursor = Engine().Query(da_qry::kCurrentPartition);
  closeBracket();
}

void FXVDaBrowserIterator::tellTarget() {
  FXObject* target = browser ? browser->getBrowserTarget() : nullptr;
  if (cursor == 0 || target == nullptr) return;
  target->handle(browser, fxsel(FXVDaBrowser::ChildNotice, browser->getBrowserMessageId() & 0xFFFF),
                 child);
}

const FXVBrowserItem* FXVDaBrowserIterator::current() const {
  return const_cast<FXVDaBrowserIterator*>(this)->current();
}

FXVBrowserItem* FXVDaBrowserIterator::current() {
  if (FXVBrowserIterator::cursor == nullptr) return child;
  return FXVBrowserIterator::current();
}
