#include "app/program/program_entry.h"

#include "app/program/stowline_app.h"
#include "appframe/widget_creators.h"
#include "core/device_guard.h"
#include "mounting/linux_mount_manager.h"
#include "widgets/dialogs/dialog_creators.h"

namespace {

LinuxMountManager* mountManager = nullptr;

}  // namespace

void prepareProgram() {
  // The rescue medium works on the machine's own disks.
  Processor::AllowAllBlockDevices();
  if (mountManager == nullptr) mountManager = new LinuxMountManager;
  registerDialogCreators(fxvWidgetCreators());
}

int32_t runProgram(StowlineApp& application, int argc, char** argv) {
  int32_t count = argc;
  application.init(count, argv);
  application.create();
  const int32_t status = application.run();
  application.exit(status);
  return status;
}
