// The frame's etched border goes through the theme: only a frame of the etched style asks it, with
// the frame's own device and whole rectangle, and a theme that answers it painted keeps the
// frame's own etched lines off the screen. A packer's etched border never asks.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "toolkit/layout/frame.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/recording_theme.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

class EtchedThemeTest : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    WindowEventsTest::SetUp();
    installed.emplace(application(), theme);
  }
  void TearDown() override {
    installed.reset();
    WindowEventsTest::TearDown();
  }
  void bringUp() {
    shell->create();
    showTree(shell);
    walk();
  }

  fxtest::RecordingTheme theme;
  std::optional<fxtest::InstalledTheme> installed;
};

TEST_F(EtchedThemeTest, OnlyTheEtchedFrameAsksTheTheme) {
  struct Case {
    const char* name;
    bool packer;
    uint32_t style;
    bool asks;
  };
  const Case cases[] = {{"etched frame", false, FrameEtched, true},
                        {"inset frame", false, FrameInset, false},
                        {"embossed frame", false, FrameEmbossed, false},
                        {"etched packer", true, FrameEtched, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    theme.etchedFrames.clear();
    FXWindow* frame = c.packer ? static_cast<FXWindow*>(new FXPacker(shell, c.style, 10, 20, 40,
                                                                     30, 0, 0, 0, 0, 0, 0))
                               : new FXFrame(shell, c.style, 10, 20, 40, 30, 0, 0, 0, 0);
    bringUp();
    if (c.asks) {
      ASSERT_FALSE(theme.etchedFrames.empty());
      const fxtest::EtchedFrameCall& call = theme.etchedFrames.back();
      EXPECT_NE(call.device, nullptr);
      EXPECT_EQ(call, (fxtest::EtchedFrameCall{call.device, 0, 0, 40, 30}));
    } else {
      EXPECT_TRUE(theme.etchedFrames.empty());
    }
    delete frame;
  }
}

TEST_F(EtchedThemeTest, AFrameThemedEtchedDrawsNoLinesOfItsOwn) {
  // The frame's corner at the shell's top left: the etched shadow line when the frame draws it.
  auto* frame = new FXFrame(shell, FrameEtched, 0, 0, 40, 30, 0, 0, 0, 0);
  bringUp();
  ASSERT_FALSE(theme.etchedFrames.empty());
  const uint32_t themed = screenColour(10, 10);

  theme.paintsEtchedFrames = false;
  frame->update();
  walk();
  EXPECT_NE(screenColour(10, 10), themed);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
