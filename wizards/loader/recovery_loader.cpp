#include "wizards/loader/recovery_loader.h"

namespace wizards {

// Placeholder until the installer lands.
int installRecoveryLoader(uint32_t, Processor::Progress*, Processor::Messenger*, const Processor::String&) {
  return 0;
}
bool canInstallRecoveryLoader() { return false; }
uint32_t findSafeholdByLabel() { return 0; }
bool isRecoveryLoaderInstalled() { return false; }

}  // namespace wizards
