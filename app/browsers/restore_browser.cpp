#include "app/browsers/restore_browser.h"

#include <algorithm>
#include <memory>

#include "appframe/velmora_app.h"
#include "core/log.h"
#include "core/message_catalogue.h"
#include "diskadmin/da_items.h"
#include "disk/da_ids.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/icon.h"
#include "operations/engine_seam.h"
#include "operations/service_partition.h"
#include "operations/volume_label.h"

extern const FXEmbeddedArt fxart_restore_overlay;

namespace {

// "The volume label could not be set."
constexpr int kLabelNotSetText = 2075;

bool isDisk(const FXVBrowserItem* item) {
  return item != nullptr && FXVDaBrowserItem::isDiskKind(item->getKind());
}

bool isPartition(const FXVBrowserItem* item) {
  const int32_t kind = item->getKind();
  return kind >= FXVDaBrowserItem::KindHolder && kind <= FXVDaBrowserItem::KindVolume;
}

// The partition's type byte after reading it again from the engine.
uint8_t freshTypeByte(FXVBrowserItem* item) {
  FXVDaBrowserItem* own = daItemOf(item);
  if (own == nullptr) return 0;
  own->invalidate();
  own->load();
  const auto* holder = daItemAs<FXVDaHolder>(own);
  return holder != nullptr ? holder->typeByte : 0;
}

void deleteAll(std::vector<FXVBrowserItem*>& items) {
  for (FXVBrowserItem* item : items) delete item;
  items.clear();
}

}  // namespace

FX_REGISTER_CLASS(FXVDaRestoreBrowser, FXVDaBrowser, nullptr);

FXVDaRestoreBrowser::FXVDaRestoreBrowser() = default;

FXVDaRestoreBrowser::FXVDaRestoreBrowser(FXVelmoraApp* application, FXObject* target,
                                         uint32_t messageId)
    : FXVDaBrowser(application, target, messageId) {}

FXVDaRestoreBrowser::~FXVDaRestoreBrowser() {
  deleteAll(stack1);
  deleteAll(stack0);
  if (overlayIcon != nullptr) app->releaseObject(overlayIcon);
}

bool FXVDaRestoreBrowser::isMarked(const FXVBrowserItem* item) const {
  if (item == nullptr) return false;
  for (const FXVBrowserItem* chosen : markFromStack1 ? stack1 : stack0)
    if (chosen->relation(item) == FXVBrowserItem::Same) return true;
  return false;
}

int32_t FXVDaRestoreBrowser::getItemOverlayCount(const FXVBrowserItem* item) {
  if (isMarked(item)) return 1;
  return FXVDaBrowser::getItemOverlayCount(item);
}

FXIcon* FXVDaRestoreBrowser::getItemOverlayIcon(const FXVBrowserItem* item, int32_t index,
                                                int32_t sizeKind) {
  if (!isMarked(item)) return FXVDaBrowser::getItemOverlayIcon(item, index, sizeKind);
  // One picture for every size; kept, for views ask for it at every paint.
  if (overlayIcon == nullptr && app != nullptr)
    overlayIcon = app->loadIcon(fxart_restore_overlay.bytes, fxart_restore_overlay.size, 0,
                                0xff000000, 0);
  return overlayIcon;
}

FXVBrowserItem* FXVDaRestoreBrowser::findSafeholdPartition(const FXVBrowserItem* disk) {
  if (!isDisk(disk)) return nullptr;
  std::unique_ptr<FXVBrowserIterator> children(createIterator(disk, 1));
  if (!children) return nullptr;
  for (; children->isValid(); children->next()) {
    FXVBrowserItem* child = children->current();
    if (child == nullptr || !isPartition(child)) continue;
    if (freshTypeByte(child) == SafeholdType) return child->clone();
  }
  return nullptr;
}

void FXVDaRestoreBrowser::pushItem(FXVBrowserItem* item, bool which) {
  std::unique_ptr<FXVBrowserItem> safehold(findSafeholdPartition(item));
  (which ? stack1 : stack0).push_back(item);
  (which ? safehold1 : safehold0).push_back(safehold != nullptr);
}

void FXVDaRestoreBrowser::popItem(bool which) {
  std::vector<FXVBrowserItem*>& items = which ? stack1 : stack0;
  if (items.empty()) return;
  delete items.back();
  items.pop_back();
  (which ? safehold1 : safehold0).pop_back();
}

FXVBrowserItem* FXVDaRestoreBrowser::topItem(bool which) const {
  const std::vector<FXVBrowserItem*>& items = which ? stack1 : stack0;
  return items.empty() ? nullptr : items.back();
}

bool FXVDaRestoreBrowser::labelSafehold(const FXVBrowserItem* partition) {
  DaProcessor::EngineSeam& engine = DaProcessor::Engine();
  // Journalled operations the user has not committed yet stay queued, and the label with them:
  // a replay here would carry them out unasked.
  const bool ownBatchOnly = engine.Query(da_qry::kJournalCount) == 0;
  engine.Command(da_cmd::kJournalOff, 0);
  daItemOf(partition)->selectInEngine();
  DaProcessor::SetVolumeLabel(DaProcessor::kServicePartitionLabel,
                              int32_t(std::char_traits<char16_t>::length(
                                  DaProcessor::kServicePartitionLabel)));
  engine.Command(da_cmd::kJournalOff, 1);
  if (!ownBatchOnly) return true;
  engine.CommitJournal();
  const intptr_t error = engine.Query(da_qry::kLastError);
  if (error == 0) return true;
  // The wizard goes on; the log keeps the reason with the engine's error as the message number.
  const char16_t* text = CatalogText(kLabelNotSetText);
  Processor::LogMessage(Processor::kLogError, 0, uint16_t(error), 0, text != nullptr ? text : u"",
                        nullptr, 0);
  return false;
}

bool FXVDaRestoreBrowser::fixSafeholdLabels(FXVDaRestoreBrowser* other) {
  if (other == nullptr) return false;
  bool written = false;
  const size_t steps = std::min({safehold1.size(), other->safehold1.size(),
                                 other->safehold0.size(), other->stack0.size()});
  for (size_t step = 0; step < steps; ++step) {
    const FXVBrowserItem* target = other->stack0[step];
    if (!isDisk(target) || safehold1[step] || other->safehold1[step] || !other->safehold0[step])
      continue;
    // Only the first safehold of a disk is labelled.
    std::unique_ptr<FXVBrowserItem> partition(findSafeholdPartition(target));
    if (partition != nullptr && labelSafehold(partition.get())) written = true;
  }
  return written;
}

FXVBrowserItem* findSelectedDiskItem(FXVDaBrowser* browser) {
  if (browser == nullptr) return nullptr;
  std::vector<FXVBrowserItem*> items;
  if (!browser->getItemsInState(browser->getActivationSet(), items)) return nullptr;
  for (const FXVBrowserItem* item : items)
    if (isDisk(item)) return item->clone();
  return items.front()->clone();
}
