#include "operations/create_partition.h"

#include "core/string.h"
#include "operations/catalogue_texts.h"
#include "operations/da_label.h"
#include "operations/da_value_control.h"
#include "operations/engine_seam.h"
#include "operations/volume_label.h"

namespace DaProcessor {
namespace {

// The journal mark that names a created partition in the list of pending operations.
constexpr int kCreateMarkText = 2448;
// The sizes are shown in bytes and step by cylinders.
constexpr uint32_t kSizeUnit = 6;

}  // namespace

Create::Create(const FsManager* manager) : manager_(manager) {
  AddControl(kCreateSizeControl,
             new DaValueControl(this, da_cmd::kRequestedSize, da_qry::kResultSize, kSizeUnit));
  AddControl(kCreateSpaceBeforeControl, new DaSpaceBefore(this, kSizeUnit));
  AddControl(kCreateSpaceAfterControl, new DaSpaceAfter(this, kSizeUnit));
  AddControl(kCreateLabelControl, new DaLabel(this));
}

bool Create::TryKinds() {
  uint32_t count = manager_->Count();
  uint32_t first = manager_->IndexOf(manager_->DefaultKind());
  for (uint32_t i = 0; i < count; ++i) {
    int kind = manager_->KindAt((first + i) % count);
    if (!manager_->Offers(kind)) continue;
    Engine().Command(da_cmd::kFsType, kind);
    if (Engine().Query(da_qry::kPlaced) != 0) return true;
  }
  return false;
}

bool Create::ChooseFileSystem() {
  intptr_t disk = Engine().Query(da_qry::kDiskHandle);
  intptr_t start = Engine().Query(da_qry::kStart);
  Engine().Command(da_cmd::kBeginCreate, 0);
  Engine().Command(da_cmd::kTargetDisk, disk);
  if (Engine().Command(da_cmd::kLockDiskRoot, 1) != 1) return false;
  Engine().Command(da_cmd::kRequestedStart, start);
  for (int round = 0; round < 2; ++round) {
    if (round == 1)
      Engine().Command(da_cmd::kWantPrimary, Engine().Query(da_qry::kIsPrimary) == 0 ? 1 : 0);
    if (TryKinds()) {
      NotifyChangedControls(-1);
      return true;
    }
  }
  return false;
}

void Create::Record() {
  intptr_t disk = Engine().Query(da_qry::kDiskHandle);
  intptr_t start = Engine().Query(da_qry::kResultStart);
  intptr_t size = Engine().Query(da_qry::kResultSize);
  intptr_t primary = Engine().Query(da_qry::kIsPrimary);
  intptr_t kind = Engine().Query(da_qry::kFsType);
  Processor::String label;
  GetVolumeLabel(label);
  Engine().Command(da_cmd::kFinishPending, 0);
  Engine().Command(da_cmd::kPushValue, kStackMarker);
  Engine().Command(da_cmd::kPushValue, da_cmd::kJournalOff);
  Engine().Command(da_cmd::kJournalOff, 0);
  Engine().Command(da_cmd::kStepMark,
                   reinterpret_cast<intptr_t>(CatalogTextOrEmpty(kCreateMarkText)));
  Engine().Command(da_cmd::kBeginCreate, 0);
  Engine().Command(da_cmd::kTargetDisk, disk);
  Engine().Command(da_cmd::kRequestedStart, start);
  Engine().Command(da_cmd::kRequestedSize, size);
  Engine().Command(da_cmd::kWantPrimary, primary);
  Engine().Command(da_cmd::kFsType, kind);
  SetVolumeLabel(label);
  Engine().Command(da_cmd::kPopValue, kStackMarker);
  Engine().Command(da_cmd::kFinishPending, 0);
  Engine().Command(da_cmd::kLockVolume, 0);
}

}  // namespace DaProcessor
