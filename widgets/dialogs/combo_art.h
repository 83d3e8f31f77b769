#pragma once
// The combo button's skins, drawn by art/make_combo_art.py and embedded at build time.

#include "toolkit/draw/embedded_art.h"

// 24 x 138: six 24 x 23 frames of the text part (flat, hot, pressed, disabled, focused,
// default).
extern const FXEmbeddedArt fxart_combo_text_skin;
// 11 x 138: the arrow part's six 11 x 23 frames, in the same order.
extern const FXEmbeddedArt fxart_combo_arrow_skin;
