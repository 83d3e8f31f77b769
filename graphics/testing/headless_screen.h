#pragma once
// The headless screen for any folder's tests: the real GrOpenScreen over the memory frame buffer,
// the console stand-in (key bytes go in through its pipe) and, in the planar mode, the VGA model;
// the font file, the font list and the keyboard layouts made at build time are served by the
// resource store while the screen is prepared; the command recorder stands in for system
// programs. There is no mouse: unless the test set a system root of its own, the screen runs over
// a new empty one (removed at close) while it is prepared.
//
//   ASSERT_TRUE(grtest::OpenHeadlessScreen(grtest::kHeadless16));
//   GrPostInputEvent(...); GrWaitEvent(...); ... draw ...
//   EXPECT_TRUE(grtest::MatchesGolden(grtest::HeadlessScreenImage()->image, "name",
//                                     "toolkit/tests/golden"));
//   grtest::CloseHeadlessScreen();
//
// Code that opens the screen itself (the toolkit's display) runs after PrepareHeadlessScreen.
// One screen per process; GUI thread.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "graphics/testing/screen_devices.h"
#include "graphics/testing/test_images.h"
#include "graphics/testing/vga_model.h"

namespace grtest {

struct HeadlessMode {
  const char* name;
  int width;
  int height;
  // 32: 8-8-8 colour in 4 bytes; 16: 5-6-5 colour; 8: the palette's colour cube; 4: planar.
  int bitsPerPixel;
};

inline constexpr HeadlessMode kHeadless16{"800x600x16", 800, 600, 16};
inline constexpr HeadlessMode kHeadless8{"640x480x8", 640, 480, 8};
inline constexpr HeadlessMode kHeadlessPlanar{"640x480x4", 640, 480, 4};
inline constexpr HeadlessMode kHeadlessModes[] = {kHeadless16, kHeadless8, kHeadlessPlanar};

inline void PrintTo(const HeadlessMode& mode, std::ostream* out) { *out << mode.name; }
// Gtest's parameter name for a mode.
std::string HeadlessModeName(const ::testing::TestParamInfo<HeadlessMode>& info);

// The stand-ins of a prepared screen, for checks and faults (refusedScreenOpens, sendKeys, ...).
struct HeadlessDevices {
  HeadlessMode mode;
  FakeFrameBuffer frameBuffer;
  FakeConsole console;
  // Planar mode only.
  std::optional<VgaModel> vga;
};

// Puts the stand-ins in place for `mode`: the next GrOpenScreen, the test's or the toolkit's,
// opens over them in that mode. A screen still open from before is closed first.
HeadlessDevices& PrepareHeadlessScreen(const HeadlessMode& mode);
// Prepares and opens the screen; false, with the test failed, when it does not open.
bool OpenHeadlessScreen(const HeadlessMode& mode);
// Closes the screen when it is open and puts the process's own devices, system root and resource
// store back. Nothing when no screen is prepared.
void CloseHeadlessScreen();
// The prepared stand-ins, or null.
HeadlessDevices* HeadlessScreenDevices();
// The pixel format of the mode's frame buffer (palette indexes in the planar mode).
const Format& HeadlessFormat(const HeadlessMode& mode);
// The visible screen in that format, for MatchesGolden. A screen must be prepared.
std::unique_ptr<OwnedImage> HeadlessScreenImage();

}  // namespace grtest
