#pragma once

// The disk-administration application the benchmarks run: made once on the memory screen of the
// mode of the first call (8 bits a pixel unless asked) without starting the disk engine (a
// benchmark installs its own), display open and created, never destroyed.

#include "graphics/testing/memory_screen.h"

class FXVDaApp;

FXVDaApp& HeadlessBenchDaApplication(const grtest::HeadlessMode& mode = grtest::kHeadless8);
