// The browser's parts that build and read its items: the item for engine handles, the icons and
// texts of an item, and the iterator that walks the engine's cursors.

#include <memory>
#include <new>
#include <utility>

#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_browser_item_access.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "operations/engine_seam.h"
#include "toolkit/core/message_types.h"

namespace {

using DaProcessor::Engine;

using Kinds = FXVDaBrowserItem;

int32_t iconGroup(const FXVBrowserItem* item) {
  const int32_t kind = item->getKind();
  if (kind == Kinds::KindComputer) return 0;
  if (kind >= Kinds::KindDisk && kind <= Kinds::KindBDisk) return 1;
  if (kind == Kinds::KindVolumeDisk) return 2;
  if (kind == Kinds::KindExtended) return 9;
  if (kind < 7 || kind > Kinds::KindVolume) return 0;
  if (kind == Kinds::KindUnallocated) return 8;
  const diskadmin::HolderFacts facts = diskadmin::holderFacts(item);
  if (facts.typeByte == FXVDaBrowser::SafeholdType) return 10;
  const bool hidden = (facts.flags & FXVDaHolder::FlagHidden) != 0;
  if (kind == Kinds::KindPrimary) {
    if (hidden) return 5;
    return (facts.flags & FXVDaHolder::FlagActive) != 0 ? 4 : 3;
  }
  return hidden ? 7 : 6;
}

}  // namespace

FXVBrowserItem* FXVDaBrowser::makeDaItem(intptr_t computer, intptr_t disk, intptr_t partition) {
  if (computer == 0) return nullptr;
  diskadmin::EngineStateBracket bracket({diskadmin::SavedComputer});
  Engine().Command(da_cmd::kSelectComputer, computer);
  std::unique_ptr<FXVBrowserItem> computerItem(diskadmin::newComputerItem());
  if (disk == 0) return computerItem.release();
  Engine().Command(da_cmd::kPushValue, diskadmin::SavedDisk);
  Engine().Command(da_cmd::kSelectDisk, disk);
  std::unique_ptr<FXVBrowserItem> diskItem(diskadmin::newDiskItem(computerItem.get()));
  if (partition == 0) return diskItem.release();
  Engine().Command(da_cmd::kPushValue, diskadmin::SavedPartition);
  Engine().Command(da_cmd::kSelectPartition, partition);
  if (Engine().Query(da_qry::kIsTable) == 0) return diskadmin::newHolderItem(diskItem.get());
  return diskadmin::newExtendedItem(diskItem.get());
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
  if (item == nullptr || item->getKind() < Kinds::KindPrimary) return 0;
  const diskadmin::HolderFacts facts = diskadmin::holderFacts(item);
  return facts.isHolder && facts.problemCode != 0 ? 1 : 0;
}

FXIcon* FXVDaBrowser::getItemOverlayIcon(const FXVBrowserItem* item, int32_t, int32_t variant) {
  if (getItemOverlayCount(item) == 0 || variant < 0 || variant > 2) return nullptr;
  return getSharedIcon(3 * OverlayIconGroup + variant, 0x200);
}

// The framework takes the first step when the caller asks for it.
FXVBrowserIterator* FXVDaBrowser::createOwnIterator(const FXVBrowserItem* parent,
                                                    const FXVDelegationMap* map, uint32_t) {
  return new FXVDaBrowserIterator(this, parent ? parent : root, map);
}

FXVDaBrowserIterator::FXVDaBrowserIterator(FXVDaBrowser* browser, const FXVBrowserItem* parent,
                                           const FXVDelegationMap* map)
    : FXVBrowserIterator(parent, map), browser(browser) {
  if (const auto* own = daItemAs<FXVDaBrowserItem>(FXVBrowserIterator::parent))
    sharedParent = own->sharedCopy();
}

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
  FXVDaBrowserItem* previous = child;
  child = nullptr;
  const int32_t kind = sharedParent ? sharedParent->getKind() : 0;
  // A partition step may make its child in the previous child's place (previous is null then).
  if (kind == Kinds::KindComputer) {
    nextDisk();
  } else if (kind >= Kinds::KindDisk && kind <= Kinds::KindExtended) {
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
  diskadmin::EngineStateBracket bracket({diskadmin::SavedComputer, da_cmd::kListComputerFilter,
                                         diskadmin::SavedDisk, diskadmin::SavedCursorDisk});
  Engine().Command(da_cmd::kSelectDisk, cursor);
  Engine().Command(da_cmd::kNextDisk, 0);
  cursor = Engine().Query(da_qry::kCurrentDisk);
  if (cursor != 0) child = new FXVDaDisk(sharedParent);
}

void FXVDaBrowserIterator::nextPartition(FXVDaBrowserItem*& previous) {
  diskadmin::EngineStateBracket bracket({diskadmin::SavedComputer, da_cmd::kListComputerFilter,
                                         diskadmin::SavedDisk, diskadmin::SavedCursorDisk,
                                         diskadmin::SavedPartition});
  DaProcessor::EngineSeam& engine = bracket.engine;
  if (previous == nullptr) {
    // Before the first child, or after one that could not be built: from the cursor.
    const intptr_t disk = diskadmin::itemDisk(sharedParent.get());
    engine.Command(da_cmd::kSelectDisk, disk);
    engine.Command(da_cmd::kListDiskFilter, disk);
    engine.Command(da_cmd::kSelectPartition, cursor);
  } else {
    // Every child of a partition walk is a holder.
    static_cast<const FXVDaHolder*>(previous)->selectIn(engine);
    engine.Command(da_cmd::kListDiskFilter, engine.Query(da_qry::kCurrentDisk));
  }
  do {
    engine.Command(da_cmd::kNextPartitionOnDisk, 0);
    cursor = engine.Query(da_qry::kCurrentPartition);
  } while (cursor != 0 && engine.Query(da_qry::kIsTable) != 0);
  if (cursor != 0) child = nextHolder(previous);
}

// A walk makes and drops one holder per step: the next one takes the previous one's block and
// its hold on the parent, which spares the pool and the count of the shared parent.
FXVDaHolder* FXVDaBrowserIterator::nextHolder(FXVDaBrowserItem*& previous) {
  if (previous == nullptr) return new FXVDaHolder(sharedParent);
  auto* block = static_cast<FXVDaHolder*>(std::exchange(previous, nullptr));
  std::shared_ptr<const FXVDaBrowserItem> parentHold =
      block->parent == sharedParent ? std::move(block->parent) : sharedParent;
  block->FXVDaHolder::~FXVDaHolder();
  return ::new (static_cast<void*>(block)) FXVDaHolder(std::move(parentHold));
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
