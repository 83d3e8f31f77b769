#pragma once

// The disk-administration application the benchmarks run: made once on a memory screen (the
// first call's mode, 8 bits unless asked) without starting the disk engine (a benchmark installs
// its own), display open and created, never destroyed.

#include "graphics/testing/memory_screen.h"

class FXVDaApp;

FXVDaApp& HeadlessBenchDaApplication(const grtest::HeadlessMode& mode = grtest::kHeadless8);
