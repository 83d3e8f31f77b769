#pragma once
// The memory screen (memory_screen.h) for any folder's tests: its modes as gtest parameters, an
// open that fails the test, and the visible screen as an image for the golden compare.
//
//   ASSERT_TRUE(grtest::OpenHeadlessScreen(grtest::kHeadless16));
//   GrPostInputEvent(...); GrWaitEvent(...); ... draw ...
//   EXPECT_TRUE(grtest::MatchesGolden(grtest::HeadlessScreenImage()->image, "name",
//                                     "toolkit/tests/golden"));
//   grtest::CloseHeadlessScreen();
//
// One screen per process; GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "graphics/testing/memory_screen.h"
#include "graphics/testing/test_images.h"

namespace grtest {

inline void PrintTo(const HeadlessMode& mode, std::ostream* out) { *out << mode.name; }
// Gtest's parameter name for a mode.
std::string HeadlessModeName(const ::testing::TestParamInfo<HeadlessMode>& info);

// Prepares and opens the screen; false, with the test failed, when it does not open.
bool OpenHeadlessScreen(const HeadlessMode& mode);
// The pixel format of the mode's frame buffer (palette indexes in the planar mode).
const Format& HeadlessFormat(const HeadlessMode& mode);
// The visible screen in that format, for MatchesGolden. A screen must be prepared.
std::unique_ptr<OwnedImage> HeadlessScreenImage();

// Posts a key or mouse record into the event wait, as the readers do: a mouse record names the
// window under the pointer; a character, when given, is the record's one character.
void PostHeadlessInput(int code, int16_t x, int16_t y, uint32_t keysym, char16_t character);

}  // namespace grtest
