#pragma once
// The side bar's and top band's pictures, drawn by art/make_explorer_art.py and embedded at build
// time.

#include "toolkit/draw/embedded_art.h"

// The top band's 320 x 13 ground.
extern const FXEmbeddedArt fxart_explorer_band;
// A task group's 111 x 21 title bar.
extern const FXEmbeddedArt fxart_group_title;
// The fold buttons, 19 x 57: three 19 x 19 frames (normal, hot, pressed).
extern const FXEmbeddedArt fxart_group_collapse;
extern const FXEmbeddedArt fxart_group_expand;
// A task group's 4 x 5 body.
extern const FXEmbeddedArt fxart_group_body;
// The 32 x 17 size grip.
extern const FXEmbeddedArt fxart_size_grip;
