#pragma once
// The value widgets' pictures, drawn by art/make_value_art.py and embedded at build time.

#include "toolkit/draw/embedded_art.h"

// The segment bar's 23 x 31 open-hand pointer, hot spot (10, 10).
extern const FXEmbeddedArt fxart_open_hand;
// The pie chart's 141 x 78 shading, with transparency.
extern const FXEmbeddedArt fxart_pie_shading;
