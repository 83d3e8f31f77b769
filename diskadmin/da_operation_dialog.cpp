#include "diskadmin/da_operation_dialog.h"

#include "disk/da_ids.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"
#include "toolkit/controls/button.h"
#include "toolkit/layout/packer.h"

using diskadmin::daCommand;
using diskadmin::daQuery;

namespace {

const FXMapEntry daOperationDialogMap[] = {
    fxmaprange<&FXVDaOperationDialog::onFieldChanged>(MsgChanged,
                                                      FXVDaOperationDialog::IdFirstField,
                                                      FXVDaOperationDialog::IdLastField),
    fxmapentry<&FXVDaOperationDialog::onChoreUpdate>(MsgChore,
                                                     FXVDaOperationDialog::IdUpdateChore),
};

// The help lines of the button row's first three buttons, in their order.
constexpr int kButtonHelp[] = {1790, 1788, 1792};
// The fields' notices ask the dialog to reload the engine's values.
constexpr uint32_t kValuesChanged = 0x400;

uint32_t withHelpOption(FXWindow* owner, uint32_t options) {
  const bool help = owner != nullptr && owner->getApp() != nullptr && owner->getApp()->hasHelp();
  return help ? options | FXVDaOperationDialog::HasHelp : options;
}

}  // namespace

FX_REGISTER_CLASS(FXVDaOperationDialog, FXVOperationDialog, daOperationDialogMap);

FXVDaOperationDialog::FXVDaOperationDialog(FXWindow* owner, const FXUnicodeString& title,
                                           const FXUnicodeString& bannerText, FXIcon* bannerIcon,
                                           FXVDaOperation* operation, uint32_t options)
    : FXVOperationDialog(owner, title, bannerText, bannerIcon, withHelpOption(owner, options)),
      operation(operation) {
  flags |= FlagUpdateOnDemand;
}

FXVDaOperationDialog::~FXVDaOperationDialog() { dropUpdateChore(); }

void FXVDaOperationDialog::destroy() {
  dropUpdateChore();
  FXVOperationDialog::destroy();
}

void FXVDaOperationDialog::dropUpdateChore() {
  if (updateChore) getApp()->removeChore(updateChore);
  updateChore = {};
}

int32_t FXVDaOperationDialog::getMinWidth() { return MinWidth; }

void FXVDaOperationDialog::updateFromTarget(uint32_t mask) {
  if (FXHorizontalFrame* row = getButtonRow()) {
    int index = 0;
    for (FXWindow* child = row->getFirst(); child != nullptr && index < 3;
         child = child->getNext()) {
      if (auto* button = dynamic_cast<FXButton*>(child))
        button->setHelpText(diskadmin::catalogue(kButtonHelp[index++]));
    }
  }
  setButtonEnabled(getAcceptButton(), (options & AlwaysAccept) != 0 || hasChanged());
  if (!updateChore) updateChore = getApp()->addChore(this, IdUpdateChore);
  pendingUpdateMask |= mask;
  FXComposite::updateFromTarget(mask);
}

int32_t FXVDaOperationDialog::onChoreUpdate(FXObject*, uint32_t, void*) {
  updateChore = {};
  // Taken before the hook runs: an update that the fields cause meanwhile queues a chore of its
  // own with its own mask instead of being lost, and bits once handed on are not handed on again.
  const uint32_t mask = pendingUpdateMask;
  pendingUpdateMask = 0;
  onUpdateChore(mask);
  FXComposite::updateFromTarget(mask);
  return 1;
}

void FXVDaOperationDialog::onUpdateChore(uint32_t) {}

int32_t FXVDaOperationDialog::onFieldChanged(FXObject*, uint32_t, void*) {
  if (daQuery(da_qry::kPendingKind) == 0 || daQuery(da_qry::kPlaced) != 0)
    updateFromTarget(kValuesChanged);
  return 0;
}

void FXVDaOperationDialog::watch(int32_t query) { watched[query] = int32_t(daQuery(query)); }

bool FXVDaOperationDialog::hasChanged() {
  for (const auto& [query, value] : watched)
    if (int32_t(daQuery(query)) != value) return true;
  return false;
}

int32_t FXVDaOperationDialog::execute(uint32_t placement) {
  const int32_t result = FXVOperationDialog::execute(placement);
  if (result == 0) daCommand(da_cmd::kFinishPending, 0);
  return result;
}
