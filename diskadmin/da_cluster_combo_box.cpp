#include "diskadmin/da_cluster_combo_box.h"

#include <limits>

#include "core/size_text.h"
#include "disk/da_ids.h"
#include "disk/fs_kind.h"
#include "diskadmin/da_field_values.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"

using diskadmin::daCommand;
using diskadmin::daQuery;

namespace {

const FXMapEntry clusterComboBoxMap[] = {
    fxmapentry<&FXVDaClusterComboBox::onCmdChoose>(MsgCommand, 0),
};

// "Default ({0})".
constexpr int kDefaultText = 452;
constexpr int32_t kLargestShift = 7;

FXUnicodeString clusterSizeText(uint32_t bytes) {
  const auto size = double(bytes);
  const int32_t unit = Processor::ChooseSizeUnit(size, 0);
  const int32_t decimals =
      Processor::ChooseSizeDecimals(size, unit, std::numeric_limits<uint32_t>::max());
  return diskadmin::fromProcessorString(Processor::FormatSize(size, unit, decimals));
}

}  // namespace

FX_REGISTER_CLASS(FXVDaClusterComboBox, FXComboBox, clusterComboBoxMap);

FXVDaClusterComboBox::FXVDaClusterComboBox(FXComposite* parent, FXObject* target,
                                           uint32_t message, uint32_t options)
    : FXComboBox(parent, 0, 0, target, message, options, 0, 0, 0, 0, 2, 2, 2, 2) {}

void FXVDaClusterComboBox::updateFromTarget(uint32_t mask) {
  const bool choosable = fs_kind_resizable(int32_t(daQuery(da_qry::kFsType)));
  if (mask & diskadmin::kRelistMask) {
    clearItems();
    if (choosable) listSizes();
  }
  if (choosable)
    enable();
  else
    disable();
}

void FXVDaClusterComboBox::listSizes() {
  const intptr_t option = daQuery(da_qry::kBlockSectors);
  const auto sectorSize = uint32_t(daQuery(da_qry::kSectorSize));
  const bool isDefault = daQuery(da_qry::kPendingBlockSectors) == 0;
  for (int32_t shift = -1; shift <= kLargestShift; ++shift) {
    uint32_t sectors = 0;
    if (shift < 0) {
      daCommand(da_cmd::kBlockSectorsWanted, 0);
      sectors = uint32_t(daQuery(da_qry::kBlockSectors));
    } else {
      sectors = 1u << shift;
      daCommand(da_cmd::kBlockSectorsWanted, sectors);
    }
    if (daQuery(da_qry::kPlaced) == 0) continue;
    const FXUnicodeString size = clusterSizeText(sectorSize * sectors);
    if (shift < 0) {
      const int32_t index =
          diskadmin::appendValueItem(this, diskadmin::pattern(kDefaultText, {size}), 0);
      if (isDefault) setCurrentItem(index);
    } else {
      const int32_t index = diskadmin::appendValueItem(this, size, int32_t(sectors));
      if (!isDefault && intptr_t(sectors) == option) setCurrentItem(index);
    }
  }
  setNumVisible(getNumItems());
  daCommand(da_cmd::kBlockSectorsWanted, isDefault ? 0 : option);
}

int32_t FXVDaClusterComboBox::onCmdChoose(FXObject*, uint32_t, void*) {
  diskadmin::commandCurrentValue(this, da_cmd::kBlockSectorsWanted);
  return 1;
}
