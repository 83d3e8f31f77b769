#include "diskadmin/da_pt_combo_box.h"

#include "disk/da_ids.h"
#include "diskadmin/da_field_values.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"

using diskadmin::daQuery;

namespace {

const FXMapEntry ptComboBoxMap[] = {
    fxmapentry<&FXVDaPTComboBox::onCmdChoose>(MsgCommand, 0),
};

constexpr int kLogicalText = 1767;
constexpr int kPrimaryText = 1768;

}  // namespace

FX_REGISTER_CLASS(FXVDaPTComboBox, FXComboBox, ptComboBoxMap);

FXVDaPTComboBox::FXVDaPTComboBox(FXComposite* parent, FXObject* target, uint32_t message,
                                 uint32_t options)
    : FXComboBox(parent, 0, 2, target, message, options, 0, 0, 0, 0, 2, 2, 2, 2) {
  diskadmin::appendValueItem(this, diskadmin::catalogue(kLogicalText), 0);
  diskadmin::appendValueItem(this, diskadmin::catalogue(kPrimaryText), 1);
}

void FXVDaPTComboBox::updateFromTarget(uint32_t) {
  const intptr_t index = daQuery(da_qry::kIsPrimary);
  if (index >= 0 && index < getNumItems()) setCurrentItem(int32_t(index));
  if (daQuery(da_qry::kOneKindOnly) != 0)
    disable();
  else
    enable();
}

int32_t FXVDaPTComboBox::onCmdChoose(FXObject*, uint32_t, void*) {
  diskadmin::commandCurrentValue(this, da_cmd::kWantPrimary);
  return 1;
}
