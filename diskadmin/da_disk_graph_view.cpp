#include "diskadmin/da_disk_graph_view.h"

#include <algorithm>

#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "toolkit/core/message_types.h"
#include "toolkit/windows/composite.h"

namespace {

using Kinds = FXVDaBrowserItem;

bool isSlicedKind(int32_t kind) { return kind >= Kinds::KindHolder && kind <= Kinds::KindVolume; }

}  // namespace

FXVDaDiskGraphView::FXVDaDiskGraphView(FXComposite* parent, FXVDaBrowser* browser, uint32_t options)
    : FXVPieChart(parent, options), browser(browser) {
  flags |= FlagShown | FlagUpdateOnDemand;
  flags &= ~uint32_t(FlagDoubleBuffered);
  backColor = parent->getBackColor();
}

FXVDaDiskGraphView::~FXVDaDiskGraphView() {
  // Deleted while created: the browser must not keep telling a freed listener.
  if (browser != nullptr && (flags & FlagCreated))
    browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  delete item;
}

void FXVDaDiskGraphView::create() {
  FXVPieChart::create();
  if (browser != nullptr) browser->handle(this, fxsel(MsgCreated, 0), nullptr);
}

void FXVDaDiskGraphView::destroy() {
  if (browser != nullptr) browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  FXVPieChart::destroy();
}

void FXVDaDiskGraphView::updateFromTarget(uint32_t mask) {
  if ((mask & FXVBrowser::ChangeGlobal) && item != nullptr) setItem(item, true);
}

int32_t FXVDaDiskGraphView::freeSliceAngle(uint32_t freeSectors, uint32_t sizeSectors) {
  if (sizeSectors == 0) return 0;
  const uint64_t free = std::min(freeSectors, sizeSectors);
  return int32_t((free * FullCircle + sizeSectors - 1) / sizeSectors);
}

int32_t FXVDaDiskGraphView::diskSliceAngle(uint32_t sizeSectors, uint32_t diskSectors) {
  if (diskSectors == 0) return 0;
  const double share = std::min(double(sizeSectors) / double(diskSectors), 1.0);
  return int32_t(share * 360.0 * 64.0) + DiskSliceExtra;
}

void FXVDaDiskGraphView::setItem(const FXVBrowserItem* given, bool force) {
  if (item != nullptr && given != nullptr && !force &&
      item->relation(given) == FXVBrowserItem::Same)
    return;
  clearSlices();
  if (item != given) {
    delete item;
    item = nullptr;
  }
  if (given == nullptr) return;
  if (item == nullptr) item = given->clone();
  const int32_t kind = item->getKind();
  if (kind >= Kinds::KindPrimary && kind <= Kinds::KindVolume) {
    freeColour = FXColorValue(UsedColour);
    // The values as they were loaded: the chart reads nothing from the engine for a partition.
    if (const FXVDaHolder* holder = daItemAs<FXVDaHolder>(item); holder && holder->sizeSectors)
      addSlice(freeSliceAngle(holder->freeSectors, holder->sizeSectors), FreeColour);
  } else if (Kinds::isDiskKind(kind)) {
    freeColour = FXColorValue(FXVDaBrowser::getDaColor(FXVDaBrowser::ColorUnallocated));
    addDiskSlices(item);
  }
}

void FXVDaDiskGraphView::addDiskSlices(const FXVBrowserItem* container) {
  // Children are measured against the disk the chart shows; a disk of no countable size (none,
  // or 2^32 sectors and more) gets no slice rather than a division by zero.
  const FXVDaDisk* disk = daItemAs<FXVDaDisk>(item);
  if (browser == nullptr || disk == nullptr || disk->sectorCount == 0) return;
  FXVBrowserIterator* children = browser->createIterator(container, 1);
  if (children == nullptr) return;
  for (; children->isValid(); children->next()) {
    FXVBrowserItem* child = children->current();
    if (isSlicedKind(child->getKind())) {
      FXVDaHolder* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(child));
      if (holder == nullptr) continue;
      holder->load();
      addSlice(diskSliceAngle(holder->sizeSectors, disk->sectorCount),
               browser->getItemColor(holder));
    } else if (child->isContainer()) {
      addDiskSlices(child);
    }
  }
  delete children;
}
