#pragma once
// Hands the application the makers of the windows this folder defines: the busy windows, the
// message box, the password dialog and the message formatter. The program calls it once at
// start-up.

struct FXVWidgetCreators;

void registerDialogCreators(FXVWidgetCreators& creators);
