#pragma once
// The icon list's pictures, drawn by art/make_icon_art.py and embedded at build time.

#include "toolkit/draw/embedded_art.h"

// 16 x 192: twelve check boxes, unchecked, checked and mixed x normal, hot, pressed, disabled.
extern const FXEmbeddedArt fxart_icon_check_strip;
// 9 x 27: plus, minus and hourglass buttons.
extern const FXEmbeddedArt fxart_icon_collapse_strip;
// 12 x 12: the selected row's stretched frame.
extern const FXEmbeddedArt fxart_icon_selection_skin;
