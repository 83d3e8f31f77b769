#include "diskadmin/da_fs_group_box.h"

#include "disk/da_ids.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_field_values.h"
#include "diskadmin/da_fs_kind_trial.h"
#include "diskadmin/da_items_engine.h"
#include "toolkit/controls/radio_button.h"

using diskadmin::daCommand;
using diskadmin::daQuery;

namespace {

const FXMapEntry fsGroupBoxMap[] = {
    fxmaprange<&FXVDaFSGroupBox::onCmdKind>(MsgCommand, FXVDaFSGroupBox::IdFirstKind,
                                            FXVDaFSGroupBox::IdLastKind),
};

constexpr uint32_t kRadioOptions = 0x100000;

}  // namespace

FX_REGISTER_CLASS(FXVDaFSGroupBox, FXGroupBox, fsGroupBoxMap);

FXVDaFSGroupBox::FXVDaFSGroupBox(FXComposite* parent, FXVDaProcessor* owner,
                                 const FXUnicodeString& title, FXObject* target, uint32_t message,
                                 uint32_t options)
    : FXGroupBox(parent, title, options, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4) {
  setTarget(target);
  setSelector(message);
  diskadmin::forEachOfferedKind(owner, [this](int32_t kind) {
    auto* radio = new FXRadioButton(this, fileSystemName(kind), this, uint32_t(kind) + IdFirstKind,
                                    kRadioOptions, 0, 0, 0, 0, 2, 2, 2, 2);
    radio->setTipText(fileSystemShortName(kind));
  });
}

void FXVDaFSGroupBox::updateFromTarget(uint32_t mask) {
  if ((mask & diskadmin::kRelistMask) == 0) return;
  const int32_t current = int32_t(daQuery(da_qry::kFsType));
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    auto* radio = dynamic_cast<FXRadioButton*>(child);
    if (radio == nullptr) continue;
    const int32_t kind = int32_t(radio->getSelector() - IdFirstKind);
    radio->setCheck(kind == current ? 1 : 0);
    daCommand(da_cmd::kFsType, kind);
    if (daQuery(da_qry::kPlaced) != 0)
      radio->enable();
    else
      radio->disable();
  }
  daCommand(da_cmd::kFsType, current);
}

int32_t FXVDaFSGroupBox::onCmdKind(FXObject*, uint32_t selector, void*) {
  const FXUnicodeString label = volumeLabelText();
  daCommand(da_cmd::kFsType, int32_t(fxselid(selector) - IdFirstKind));
  setVolumeLabelText(label);
  diskadmin::tellFieldTarget(this);
  return 1;
}
