// The check of a chosen file.
#include "app/files/file_browser.h"

int32_t FXVFileBrowser::validateCurrentFile(FXWindow*, uint32_t) { return 0; }
