// The partition creation loop of the mover wizards (placeholder bodies until the loop lands).
#include "wizards/mover/mover_wizard.h"

bool FXVMoverWizard::beginPartitionLoop(intptr_t) { return false; }
void FXVMoverWizard::selectFreeRegion() {}
bool FXVMoverWizard::checkCreatePlace() { return false; }
void FXVMoverWizard::queuePartitionEdit(bool, QueueStatus& status) { status = QueueStatus{}; }
void FXVMoverWizard::refreshFsKindAllowed() {}
int32_t FXVMoverWizard::loopNextStep(int32_t, int32_t exitStep) { return exitStep; }
int32_t FXVMoverWizard::loopCanGoForward(int32_t, int32_t) { return 1; }
void FXVMoverWizard::loopEnterPage(int32_t) {}
int32_t FXVMoverWizard::loopPageUpdate(FXObject*, int32_t, void*) { return 1; }
