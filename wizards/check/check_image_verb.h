#pragma once
// The main window's "check_image" verb: opens the check-image wizard over the window.

void registerCheckImageWizard();
