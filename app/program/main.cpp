// The program's entry: the application object on the stack, driven through its whole life.

#include "app/program/startup_clock.h"
#include "app/program/stowline_app.h"
#include "appframe/widget_creators.h"
#include "core/device_guard.h"
#include "mounting/linux_mount_manager.h"
#include "widgets/dialogs/dialog_creators.h"

namespace {

// Made once and never destroyed: the start-up thread may still list the network at exit.
LinuxMountManager* mountManager = nullptr;

}  // namespace

int main(int argc, char** argv) {
  reportStartupMark();
  // The rescue medium works on the machine's own disks.
  Processor::AllowAllBlockDevices();
  mountManager = new LinuxMountManager;
  registerDialogCreators(fxvWidgetCreators());
  int32_t count = argc;
  StowlineApp application;
  application.init(count, argv);
  application.create();
  application.run();
  application.exit(0);
  return 0;
}
