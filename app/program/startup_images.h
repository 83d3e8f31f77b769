#pragma once
// The pictures the program reads whole before main runs: the toolkit's logo and window icon
// ("velmora_logo.png", "main16.png"; toolkit/draw/startup_images.h) and the about box's icon
// "aboutico.png". A missing resource leaves its slot empty. Freed at exit.

#include "toolkit/draw/startup_images.h"

// "aboutico.png"
extern FXStartupImage fxAboutIcon;

// Reads the three pictures from the resource store again (the tests point the store elsewhere).
void loadStartupImages();
