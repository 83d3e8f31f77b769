#pragma once
// The main window's "activate_F11" verb: opens the F11 activation wizard over the window.

void registerActivateF11Wizard();
