// Every wizard the main window opens, added by its own registration function.

#include "app/program/program_wizards.h"

#include "wizards/activate/activate_f11_verb.h"
#include "wizards/adddisk/add_disk_wizard.h"
#include "wizards/check/check_image_verb.h"
#include "wizards/clone/clone_wizard.h"
#include "wizards/manage/manage_hidden_wizard.h"
#include "wizards/restore/restore_image_wizard.h"

void registerProgramWizards() {
  registerActivateF11Wizard();
  registerAddDiskWizard();
  registerCheckImageWizard();
  registerCloneWizard();
  registerManageHiddenWizard();
  registerRestoreImageWizard();
}
