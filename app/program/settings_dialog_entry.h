#pragma once
// The settings dialog behind the verb "settings": built, run centred on its owner and deleted
// within the call. Returns the dialog's answer.

#include <cstdint>

class FXWindow;

int32_t runSettingsDialog(FXWindow* owner, uint32_t options);
