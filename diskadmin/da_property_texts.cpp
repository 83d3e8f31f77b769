#include "diskadmin/da_property_texts.h"

#include "core/size_text.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"

namespace diskadmin::propertytexts {
namespace {

template <class Item>
std::unique_ptr<Item> currentCopy(FXVDaBrowser* browser) {
  if (browser == nullptr) return nullptr;
  const auto* item = daItemAs<Item>(browser->getCurrentItem());
  if (item == nullptr) return nullptr;
  std::unique_ptr<Item> copy(static_cast<Item*>(item->clone()));
  // The page shows the engine as it is now, not as the browser last read it.
  copy->invalidate();
  copy->load();
  return copy;
}

}  // namespace

std::unique_ptr<FXVDaHolder> currentHolder(FXVDaBrowser* browser) {
  return currentCopy<FXVDaHolder>(browser);
}

std::unique_ptr<FXVDaDisk> currentDisk(FXVDaBrowser* browser) {
  return currentCopy<FXVDaDisk>(browser);
}

uint32_t query32(int id) { return uint32_t(daQuery(id)); }

uint32_t sectorSize() { return query32(QuerySectorSize); }

FXUnicodeString sizeText(uint64_t bytes) {
  return fromProcessorString(
      Processor::FormatSize(double(bytes), Processor::kAutoSizeUnit, Processor::kAutoSizeDecimals));
}

}  // namespace diskadmin::propertytexts
