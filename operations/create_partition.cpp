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
  AddControl(kCreateSizeControl, new DaValueControl(this, 93, 217, kSizeUnit));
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
    Engine().Command(82, kind);
    if (Engine().Query(223) != 0) return true;
  }
  return false;
}

bool Create::ChooseFileSystem() {
  intptr_t disk = Engine().Query(74);
  intptr_t start = Engine().Query(76);
  Engine().Command(12, 0);
  Engine().Command(74, disk);
  if (Engine().Command(118, 1) != 1) return false;
  Engine().Command(76, start);
  for (int round = 0; round < 2; ++round) {
    if (round == 1) Engine().Command(91, Engine().Query(91) == 0 ? 1 : 0);
    if (TryKinds()) {
      NotifyChangedControls(-1);
      return true;
    }
  }
  return false;
}

void Create::Record() {
  intptr_t disk = Engine().Query(74);
  intptr_t start = Engine().Query(216);
  intptr_t size = Engine().Query(217);
  intptr_t primary = Engine().Query(91);
  intptr_t kind = Engine().Query(82);
  Processor::String label;
  GetVolumeLabel(label);
  Engine().Command(15, 0);
  Engine().Command(60, 139);
  Engine().Command(60, 142);
  Engine().Command(142, 0);
  Engine().Command(55, reinterpret_cast<intptr_t>(CatalogTextOrEmpty(kCreateMarkText)));
  Engine().Command(12, 0);
  Engine().Command(74, disk);
  Engine().Command(76, start);
  Engine().Command(93, size);
  Engine().Command(91, primary);
  Engine().Command(82, kind);
  SetVolumeLabel(label);
  Engine().Command(59, 139);
  Engine().Command(15, 0);
  Engine().Command(117, 0);
}

}  // namespace DaProcessor
