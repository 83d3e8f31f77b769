#include "diskadmin/da_resizer.h"

#include "core/size_text.h"
#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "operations/engine_seam.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "widgets/elements/element.h"

namespace {

using DaProcessor::Engine;

intptr_t engineAnswer(int id) { return Engine().Query(id); }

// The pending partition, when no partition is current.
constexpr intptr_t kPendingPartition = -1;

}  // namespace

FX_REGISTER_CLASS(FXVDaResizer, FXVFollowBox, nullptr);

FXVDaResizer::FXVDaResizer() = default;

FXVDaResizer::FXVDaResizer(FXComposite* parent, FXObject* target, uint32_t selector,
                           uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXVFollowBox(parent, target, selector, options, x, y, width, height, padLeft, padRight,
                   padTop, padBottom) {
  flags |= FlagUpdateOnDemand;
}

FXVDaResizer::~FXVDaResizer() {
  delete item;
  item = nullptr;
  delete barImage;
  barImage = nullptr;
  if (getImageFlags() & ImagesHeld) detachImages(application);
}

void FXVDaResizer::create() {
  attachImages(application);
  FXVFollowBox::create();
}

void FXVDaResizer::destroy() {
  FXVFollowBox::destroy();
  detachImages(application);
  delete item;
  item = nullptr;
  dropBarImage();
}

void FXVDaResizer::dropBarImage() {
  if (barImage == nullptr) return;
  barImage->destroy();
  delete barImage;
  barImage = nullptr;
}

int32_t FXVDaResizer::getDefaultHeight(int32_t) {
  FXFont* shown = getFont();
  return 2 * (shown != nullptr ? shown->getFontHeight() : 0) + 24;
}

bool FXVDaResizer::step(int code, intptr_t value) {
  Engine().Command(code, value);
  if (engineAnswer(da_qry::kPlaced) == 0) return false;
  updateFromTarget(UpdateAfterStep);
  return true;
}

bool FXVDaResizer::setStart(uint32_t value) {
  return step(da_cmd::kRequestedStart,
              engineAnswer(da_qry::kRegionStart) + intptr_t(value) * unitsPerStep);
}

bool FXVDaResizer::setEnd(uint32_t value) {
  if (value <= start) value = start + 1;
  return step(da_cmd::kRequestedSize, intptr_t(value - start) * unitsPerStep);
}

void FXVDaResizer::totalTooSmall(uint32_t length) {
  step(da_cmd::kRequestedSize, intptr_t(length) * unitsPerStep);
}

bool FXVDaResizer::canRelease() {
  Engine().Command(da_cmd::kRequestedStart,
                   engineAnswer(da_qry::kRegionStart) + intptr_t(start) * unitsPerStep);
  updateFromTarget(UpdateAfterStep);
  return true;
}

void FXVDaResizer::drawSegment(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (item != nullptr && itemStale) refreshItem();
  const auto* holder = daItemAs<FXVDaHolder>(item);
  if (holder == nullptr) return FXVFollowBox::drawSegment(dc, x, y, w, h);
  // The rendered segment is only copied afterwards: a new width (a resized bar) renders again.
  if (barImage != nullptr && (barImage->getWidth() != w || barImage->getHeight() != h))
    dropBarImage();
  holder->paintGraphBlock(dc, &barImage, getFont(), nullptr, true, false, false, false,
                          segmentColour, SegmentReserve, FXVRect{x, y, w, h});
}

void FXVDaResizer::updateFromTarget(uint32_t mask) {
  if (mask & UpdateItem) findItem();
  if (!(mask & UpdateBar) || item == nullptr) return;
  readBar();
  // A drag step (0x400 alone) leaves the item to the next paint: a drag sends steps faster than
  // the screen shows them.
  if (mask & ~UpdateAfterStep & UpdateBar) refreshItem();
}

void FXVDaResizer::findItem() {
  FXVBrowserItem* found =
      engineAnswer(da_qry::kPartitionHandle) != 0
          ? FXVDaBrowser::findDaItemForEngineSelection()
          : FXVDaBrowser::makeDaItem(engineAnswer(da_qry::kCurrentComputer),
                                     engineAnswer(da_qry::kCurrentDisk), kPendingPartition);
  FXVDaBrowserItem* made = daItemOf(found);
  if (made == nullptr) {
    delete found;
    return;
  }
  if (item != nullptr && item->isSame(made)) {
    delete made;
    return;
  }
  delete item;
  item = made;
  itemStale = true;
}

void FXVDaResizer::readBar() {
  dropBarImage();
  itemStale = true;
  unitsPerStep = 1;
  const intptr_t regionStart = engineAnswer(da_qry::kRegionStart);
  total = uint32_t(engineAnswer(da_qry::kRegionSize));
  start = uint32_t(engineAnswer(da_qry::kResultStart) - regionStart);
  end = start + uint32_t(engineAnswer(da_qry::kResultSize));
  minimumLength = uint32_t(engineAnswer(da_qry::kMinSize));
  maximumLength = uint32_t(engineAnswer(da_qry::kMaxSize));
  // The layout repaints what moved and, with this, the segment itself: not the whole bar.
  segmentStale = true;
  requestLayout();
}

void FXVDaResizer::refreshItem() {
  itemStale = false;
  item->invalidate();
  item->load();
  followLargeDisk();
  const int32_t colourIndex =
      item->kind == FXVDaBrowserItem::KindPrimary ? FXVDaBrowser::ColorPrimary
                                                  : FXVDaBrowser::ColorLogical;
  segmentColour = FXVDaBrowser::getDaColor(colourIndex);
  if (auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(item))) {
    const auto bytes = double(holder->byteCount());
    holder->sizeUnit = Processor::ChooseSizeUnit(bytes, 0);
    holder->sizeDecimals = Processor::ChooseSizeDecimals(bytes, holder->sizeUnit, 1000);
  }
}

void FXVDaResizer::layout() {
  FXVFollowBox::layout();
  if (!segmentStale) return;
  segmentStale = false;
  updateRect(segmentX - leftHandle, border, segmentWidth + leftHandle + rightHandle,
             height - 2 * border);
}

void FXVDaResizer::followLargeDisk() {
  const bool large = (item->flags & FXVDaBrowserItem::FlagHugeDisk) != 0;
  if (large && isEnabled()) {
    disable();
    disabledForLargeDisk = true;
  } else if (!large && disabledForLargeDisk) {
    enable();
    disabledForLargeDisk = false;
  }
}
