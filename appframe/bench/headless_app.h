#pragma once

// The application the benchmarks run: made once on the 8-bit memory screen, display open and
// created, never destroyed (benchmarks end with the process).

class FXVelmoraApp;

FXVelmoraApp& HeadlessBenchApplication();
