#pragma once
// Hands the application the makers of the windows this folder defines: the busy windows and the
// message formatter. The program calls it once at start-up.

struct FXVWidgetCreators;

void registerDialogCreators(FXVWidgetCreators& creators);
