// Stand-in bodies until the layout computation lands; removed by the merge that brings it.
#include "wizards/clone/clone_layout.h"

#include "wizards/mover/mover_wizard.h"

FXVCloneLayout::FXVCloneLayout(FXVMoverWizard& owner) : wizard(owner) {}
void FXVCloneLayout::setDisks(intptr_t from, intptr_t to) {
  source = from;
  target = to;
}
bool FXVCloneLayout::runLayout(bool, FXVCloneLayoutStatus& status) {
  wizard.setJournalMark(FXVMoverWizard::MarkLayout);
  status.status = FXVCloneLayoutStatus::Success;
  return true;
}
void FXVCloneLayout::reapplyManualLayout(FXVCloneLayoutStatus& status) {
  status.status = FXVCloneLayoutStatus::Success;
}
