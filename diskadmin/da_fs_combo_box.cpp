#include "diskadmin/da_fs_combo_box.h"

#include "disk/da_ids.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_field_values.h"
#include "diskadmin/da_fs_kind_trial.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_processor.h"
#include "operations/fs_manager.h"

using diskadmin::daCommand;
using diskadmin::daQuery;

namespace {

const FXMapEntry fsComboBoxMap[] = {
    fxmapentry<&FXVDaFSComboBox::onCmdChoose>(MsgCommand, 0),
};

// The computed result of query 160 that lists the "none" kind too.
constexpr intptr_t kComputedAnyKind = 12;

}  // namespace

FX_REGISTER_CLASS(FXVDaFSComboBox, FXComboBox, fsComboBoxMap);

FXVDaFSComboBox::FXVDaFSComboBox(FXComposite* parent, FXVDaProcessor* owner, FXObject* target,
                                 uint32_t message, uint32_t options)
    : FXComboBox(parent, 0, 0, target, message, options, 0, 0, 0, 0, 2, 2, 2, 2), owner(owner) {}

void FXVDaFSComboBox::updateFromTarget(uint32_t mask) {
  if ((mask & diskadmin::kRelistMask) == 0) return;
  clearItems();
  const int32_t current = int32_t(daQuery(da_qry::kFsType));
  const bool noOption = daQuery(da_qry::kPendingBlockSectors) == 0;
  const intptr_t option = daQuery(da_qry::kBlockSectors);
  const bool anyKind = current == 0 || daQuery(da_qry::kPendingKind) == kComputedAnyKind;
  daCommand(da_cmd::kBlockSectorsWanted, 0);
  diskadmin::forEachOfferedKind(owner, [&](int32_t kind) {
    if (kind == 0 && !anyKind) return;
    daCommand(da_cmd::kFsType, kind);
    if (daQuery(da_qry::kPlaced) == 0) return;
    const int32_t index = diskadmin::appendValueItem(this, literalLabelText(fileSystemName(kind)), kind);
    if (kind == current) setCurrentItem(index);
  });
  setNumVisible(getNumItems());
  daCommand(da_cmd::kFsType, current);
  daCommand(da_cmd::kBlockSectorsWanted, noOption ? 0 : option);
}

int32_t FXVDaFSComboBox::onCmdChoose(FXObject*, uint32_t, void*) {
  const int32_t index = getCurrentItem();
  if (index < 0) return 1;
  const FXUnicodeString label = volumeLabelText();
  daCommand(da_cmd::kFsType, diskadmin::itemValue(this, index));
  daCommand(da_cmd::kBlockSectorsWanted, 0);
  setVolumeLabelText(label);
  diskadmin::tellFieldTarget(this);
  return 1;
}
