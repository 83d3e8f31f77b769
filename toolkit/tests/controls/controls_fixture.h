#pragma once
// The controls tests' fixture: the window fixture on this program's screen (8 bits per pixel and
// the plain theme, or 32 bits and the XP theme, fixed when the program is built) with the
// fixed-metric test font, unless a test asks for the shipped font before opening.

#include <memory>

#include "toolkit/tests/controls/test_font.h"
#include "toolkit/tests/windows/window_fixture.h"

#ifndef VELMORA_CONTROLS_BPP
#define VELMORA_CONTROLS_BPP 8
#endif

namespace controlstest {

inline constexpr bool kSkinnedLook = VELMORA_CONTROLS_BPP == 32;
inline constexpr grtest::HeadlessMode kControlsScreen =
    kSkinnedLook ? wintest::kScreen640x32 : wintest::kScreen640x8;

class ControlTest : public wintest::WindowTest {
 protected:
  void SetUp() override { open(kControlsScreen); }
  void TearDown() override {
    close();
    fontStore.reset();
  }
  void beforeDisplay() override {
    fontStore.reset();
    if (testFont) fontStore = std::make_unique<TestFontStore>();
  }
  // Reopens the application with the shipped font (for goldens).
  void reopenWithShippedFont() {
    testFont = false;
    open(kControlsScreen);
  }

  bool testFont = true;
  std::unique_ptr<TestFontStore> fontStore;
};

}  // namespace controlstest
