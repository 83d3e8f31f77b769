#include "wizards/manage/manage_pages.h"

#include <memory>

#include "core/size_text.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_texts.h"
#include "operations/backup_place.h"
#include "operations/engine_seam.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "widgets/richtext/text_view.h"
#include "wizards/manage/size_row.h"

FX_REGISTER_CLASS_WITH(FXVManageSelectPage, &FXVWizardDaSelectPage::classSlot,
                       fxfactory<FXVManageSelectPage>, nullptr, 0);

namespace manage_pages {
namespace {

constexpr uint32_t kRoomLabelOptions = 0x100000;
constexpr int32_t kRoomLabelPadding = 2;

FXUnicodeString sizeText(double bytes) {
  return diskadmin::fromProcessorString(
      Processor::FormatSize(bytes, Processor::kAutoSizeUnit, Processor::kAutoSizeDecimals));
}

FXLabel* roomLine(FXComposite* parent, const FXUnicodeString& text) {
  return new FXLabel(parent, text, nullptr, kRoomLabelOptions, 0, 0, 0, 0, kRoomLabelPadding,
                     kRoomLabelPadding, kRoomLabelPadding, kRoomLabelPadding);
}

}  // namespace
}  // namespace manage_pages

FXVManageSelectPage::~FXVManageSelectPage() = default;

int32_t FXVManageSelectPage::setup(const FXVWizardSetup& record) {
  if (FXVWizardDaSelectPage::setup(record) == 0) return 0;
  auto* line = new FXHorizontalFrame(content, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  manage_pages::roomLine(line, diskadmin::catalogue(RoomCaptionText));
  roomLabel = manage_pages::roomLine(line, FXUnicodeString());
  return 1;
}

double FXVManageSelectPage::roomSum() {
  double sum = 0;
  if (browser == nullptr) return sum;
  std::unique_ptr<FXVBrowserIterator> children(browser->createIterator(browser->getLocation(), 1));
  if (!children) return sum;
  for (; children->isValid(); children->next()) {
    auto* holder = dynamic_cast<FXVDaHolder*>(children->current());
    if (holder == nullptr || !FXVDaBrowserItem::isPartitionKind(holder->kind)) continue;
    holder->invalidate();
    holder->load();
    wizards::RoomItem item;
    item.kind = holder->kind;
    item.typeByte = holder->typeByte;
    item.checked = browser->isChecked(holder);
    item.sizeSectors = holder->sizeSectors;
    item.freeSectors = holder->freeSectors;
    item.sectorSize = holder->sectorSize;
    sum += wizards::roomOf(item);
  }
  return sum;
}

int32_t FXVManageSelectPage::updateSelectionSize(void* change) {
  const double sum = roomSum();
  if (roomLabel != nullptr) roomLabel->setText(manage_pages::sizeText(sum));
  return FXVWizardDaSelectPage::updateSelectionSize(change);
}

FXVManageWizardChooseDescription::~FXVManageWizardChooseDescription() = default;

void FXVManageWizardChooseDescription::writeValue(int32_t flag) {
  if (widget == nullptr || valuePointer == nullptr || *static_cast<int32_t*>(valuePointer) != 0)
    return FXVWizardDescription::writeValue(flag);
  std::unique_ptr<DaProcessor::BackupPlace> place = DaProcessor::FirstBackupPlace();
  if (!place) return FXVWizardDescription::writeValue(flag);
  auto& engine = DaProcessor::Engine();
  DaProcessor::SelectPlacePartition(*place);
  const auto sectorSize = uint64_t(engine.Query(da_qry::kSectorSize));
  const double freeBytes =
      double(uint64_t(uint32_t(engine.Query(da_qry::kFreeSectors))) * sectorSize);
  const double sizeBytes = double(uint64_t(uint32_t(engine.Query(da_qry::kSize))) * sectorSize);
  static_cast<FXVTextView*>(widget)->setText(
      diskadmin::pattern(SafeholdSizesText, {MessageArg(manage_pages::sizeText(freeBytes)),
                                             MessageArg(manage_pages::sizeText(sizeBytes))}));
}
