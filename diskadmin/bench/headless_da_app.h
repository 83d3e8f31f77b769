#pragma once

// The disk-administration application the benchmarks run: made once on the 8-bit memory screen
// without starting the disk engine (a benchmark installs its own), display open and created,
// never destroyed.

class FXVDaApp;

FXVDaApp& HeadlessBenchDaApplication();
