// Until the settings dialog joins the program the verb opens nothing.

#include "app/program/settings_dialog_entry.h"

int32_t runSettingsDialog(FXWindow*, uint32_t) { return 0; }
