#pragma once
// The memory screen, for programs that run without a display (the tests, through
// headless_screen.h, and the benchmarks): the real GrOpenScreen over the memory frame buffer, the
// console stand-in (key bytes go in through its pipe) and, in the planar mode, the VGA model; the
// font file, the font list and the keyboard layouts made at build time are served by the
// resource store while the screen is prepared; the command recorder stands in for system
// programs. There is no mouse: unless the program set a system root of its own, the screen runs
// over a new empty one (removed at close) while it is prepared.
//
// Code that opens the screen itself (the toolkit's display) runs after PrepareHeadlessScreen.
// One screen per process; GUI thread.

#include <optional>

#include "graphics/testing/screen_devices.h"
#include "graphics/testing/vga_model.h"

namespace grtest {

struct HeadlessMode {
  const char* name;
  int width;
  int height;
  // 32: 8-8-8 colour in 32-bit words (depth 24); 16: 5-6-5 colour; 8: the palette's colour
  // cube; 4: planar.
  int bitsPerPixel;
  // The colour depth the screen reports.
  constexpr int depth() const { return bitsPerPixel == 32 ? 24 : bitsPerPixel; }
};

inline constexpr HeadlessMode kHeadless32{"640x480x32", 640, 480, 32};
inline constexpr HeadlessMode kHeadless16{"800x600x16", 800, 600, 16};
inline constexpr HeadlessMode kHeadless8{"640x480x8", 640, 480, 8};
inline constexpr HeadlessMode kHeadlessPlanar{"640x480x4", 640, 480, 4};
inline constexpr HeadlessMode kHeadlessModes[] = {kHeadless32, kHeadless16, kHeadless8,
                                                  kHeadlessPlanar};

// The stand-ins of a prepared screen, for checks and faults (refusedScreenOpens, sendKeys, ...).
struct HeadlessDevices {
  HeadlessMode mode;
  FakeFrameBuffer frameBuffer;
  FakeConsole console;
  // Planar mode only.
  std::optional<VgaModel> vga;
};

// Puts the stand-ins in place for `mode`: the next GrOpenScreen, the program's or the toolkit's,
// opens over them in that mode. A screen still open from before is closed first. A program that
// cannot make its empty system root stops: the real one must never be used.
HeadlessDevices& PrepareHeadlessScreen(const HeadlessMode& mode);
// Prepares and opens the screen; false when it does not open.
bool OpenMemoryScreen(const HeadlessMode& mode);
// Closes the screen when it is open and puts the process's own devices, system root and resource
// store back. Nothing when no screen is prepared.
void CloseHeadlessScreen();
// The prepared stand-ins, or null.
HeadlessDevices* HeadlessScreenDevices();

}  // namespace grtest
