#pragma once
// The wizards' message boxes go through the box maker the program registered (the messenger's
// questions use the same one), else the plain message box. GUI thread or any thread, as
// showMessageBox.

#include <cstdint>

#include "appframe/message_box_params.h"

uint32_t showWizardBox(FXVMessageBoxParams& request);
// An error box (kind 1) with the text and the kind's default button.
uint32_t showWizardError(FXWindow* parent, const FXUnicodeString& text);
// The question before changing a partition that Linux may use: true to go on. The box maker
// keeps the don't-show-again answer under "LinuxWarning" and answers 1 without showing.
bool confirmLinuxWarning(FXWindow* owner);
