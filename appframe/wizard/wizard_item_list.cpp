#include "appframe/wizard/wizard_item_list.h"

void deleteWizardItemList(FXVWizardBaseItem*) {}
