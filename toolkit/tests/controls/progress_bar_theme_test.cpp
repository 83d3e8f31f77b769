// The progress bar's theme hooks under the themed paint operation, through a theme that records
// them: it paints a bar without percentage, and every change of the value is offered to it with
// the new and the old value before the bar stores it; only a refused change repaints the bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/controls/progress_bar.h"
#include "toolkit/tests/controls/controls_fixture.h"
#include "toolkit/tests/recording_theme.h"

namespace VELMORA_TEST_FILE {

namespace {

struct ProgressCall {
  FXProgressBar* bar;
  uint32_t newValue;
  uint32_t oldValue;
  uint32_t storedThen;
  friend bool operator==(const ProgressCall&, const ProgressCall&) = default;
};

class ProgressTheme : public fxtest::RecordingTheme {
 public:
  bool paintProgressBar(FXPaintDevice*, FXProgressBar* bar) override {
    painted.push_back(bar);
    return paints;
  }
  bool updateProgress(FXProgressBar* bar, uint32_t newValue, uint32_t oldValue) override {
    updates.push_back({bar, newValue, oldValue, bar->getProgress()});
    return takesUpdates;
  }
  std::vector<FXProgressBar*> painted;
  std::vector<ProgressCall> updates;
  bool paints = true;
  bool takesUpdates = true;
};

class ProgressBarThemeTest : public controlstest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    previousChoice = fxpaintchoice();
    fxsetpaintchoice(FXPaintChoice::PaintEvent);
    installed.emplace(application(), theme);
  }
  void TearDown() override {
    installed.reset();
    fxsetpaintchoice(previousChoice);
    ControlTest::TearDown();
  }
  FXProgressBar* bar(uint32_t options) {
    return new FXProgressBar(top, nullptr, 0, options | FrameInset, 10, 10, 102, 20, 0, 0, 0, 0);
  }

  ProgressTheme theme;
  std::optional<fxtest::InstalledTheme> installed;
  FXPaintChoice previousChoice = FXPaintChoice::Paint;
};

TEST_F(ProgressBarThemeTest, TheThemePaintsABarWithoutPercentageOnly) {
  FXProgressBar* plain = bar(0);
  auto* numbered = new FXProgressBar(top, nullptr, 0, ProgressBarPercentage, 10, 40, 102, 20, 0, 0,
                                     0, 0);
  showShell();
  EXPECT_EQ(theme.painted, (std::vector<FXProgressBar*>{plain}));
  numbered->hideNumber();
  walk();
  EXPECT_EQ(std::count(theme.painted.begin(), theme.painted.end(), numbered), 1);
}

TEST_F(ProgressBarThemeTest, EveryChangeIsOfferedWithNewAndOldValueBeforeItIsStored) {
  FXProgressBar* made = bar(0);
  showShell();
  made->setProgress(40);
  made->increment(10);
  made->setProgress(250);
  made->increment(1);
  made->setProgress(100);
  // A set value equal to the progress is no change; an increment at the total still asks.
  EXPECT_EQ(theme.updates,
            (std::vector<ProgressCall>{
                {made, 40, 0, 0}, {made, 50, 40, 40}, {made, 100, 50, 50}, {made, 100, 100, 100}}));
  EXPECT_EQ(made->getProgress(), 100u);
}

TEST_F(ProgressBarThemeTest, OnlyARefusedChangeRepaintsTheBar) {
  FXProgressBar* made = bar(0);
  showShell();
  theme.painted.clear();
  made->setProgress(30);
  walk();
  EXPECT_TRUE(theme.painted.empty());
  theme.takesUpdates = false;
  made->setProgress(60);
  walk();
  EXPECT_EQ(theme.painted, (std::vector<FXProgressBar*>{made}));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
