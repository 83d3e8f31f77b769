#include "app/files/file_preview_hook.h"

// HOOK: the preview panel is not built yet; the frame stays empty until it is.
void addFilePreviewPanel(FXComposite*, FXVFileBrowser*) {}
