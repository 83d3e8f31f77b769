#pragma once
// The status bar label's picture, drawn by app/art/make_program_art.py at build time and embedded.

#include "toolkit/draw/embedded_art.h"

extern const FXEmbeddedArt fxart_status_computer;
