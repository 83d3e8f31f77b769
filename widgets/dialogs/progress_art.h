#pragma once
// The progress displays' pictures, drawn by art/make_progress_art.py and embedded at build time.

#include "toolkit/draw/embedded_art.h"

// Twelve 32 x 32 clock faces in one 384 x 32 strip.
extern const FXEmbeddedArt fxart_progress_clock;
