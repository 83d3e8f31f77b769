// The task group: its folded height, the click on the title bar that folds and unfolds it with
// the animation announced to the bar, the activation commands to its children around the
// animation, presses during the animation, the pressed look, its state in the settings file and
// back at the next start, and a box that was never laid out.

#include "widgets/controls/group_box.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "testing/temp_dir.h"
#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/io/registry.h"
#include "toolkit/tests/loop_fixture.h"
#include "widgets/tests/explorer/explorer_fixture.h"

namespace VELMORA_TEST_FILE {

using explorertest::EventLog;
using explorertest::ExplorerTest;

constexpr int32_t kTitleX = 40;
constexpr int32_t kTitleY = 10;

class GroupBoxTest : public ExplorerTest {
 protected:
  // A bar with one group of three commands, shown.
  FXVGroupBox* shownGroup() {
    bar = makeBar();
    box = addGroup(bar, u"Tasks", 3);
    showTop();
    log.clear();
    return box;
  }
  // A click on the title bar, with the clock running for the animation it starts.
  void clickTitle() {
    clockRuns(true);
    pressAt(box, kTitleX, kTitleY);
    releaseAt(box, kTitleX, kTitleY);
    clockRuns(false);
  }

  explorertest::WatchedBar* bar = nullptr;
  FXVGroupBox* box = nullptr;
};

TEST_F(GroupBoxTest, FoldedItMeasuresTheTitleBarAlone) {
  shownGroup();
  EXPECT_GT(box->getDefaultHeight(box->getWidth()), FXVGroupBox::TitleHeight);
  EXPECT_EQ(box->getPadTop(), 4 + FXVGroupBox::TitleHeight);
  clickTitle();
  EXPECT_EQ(box->getBoxState() & FXVGroupBox::BoxCollapsed, FXVGroupBox::BoxCollapsed);
  EXPECT_EQ(box->getDefaultHeight(box->getWidth()), 21);
  EXPECT_EQ(box->getHeight(), 21);
  EXPECT_FALSE(box->routesKeys());
}

TEST_F(GroupBoxTest, DefaultWidthIsTwentyOneEmsAndAtLeastTwoHundred) {
  shownGroup();
  // The test font's "M" is 8 wide: 168 stays under the floor.
  EXPECT_EQ(box->getDefaultWidth(), 200);
}

TEST_F(GroupBoxTest, ClickingTheTitleFoldsAndUnfoldsAroundTheActivationCommands) {
  shownGroup();
  const int32_t fullHeight = box->getHeight();
  clickTitle();
  // Folding: the animation runs, then the children are told to stop.
  EXPECT_EQ(log, (EventLog{"48", "47", "61:0", "61:0", "61:0"}));
  for (FXWindow* child = box->getFirst(); child != nullptr; child = child->getNext())
    EXPECT_NE(child->getFlags() & FXWindow::FlagAncestorHidden, 0u);
  log.clear();
  clickTitle();
  // Unfolding: the children first, then the animation.
  EXPECT_EQ(log, (EventLog{"61:1", "61:1", "61:1", "48", "47"}));
  EXPECT_EQ(box->getBoxState() & FXVGroupBox::BoxCollapsed, 0u);
  EXPECT_EQ(box->getHeight(), fullHeight);
  EXPECT_FALSE(box->isAnimating());
  EXPECT_FALSE(bar->getFlags() & FXVExplorerBar::FlagAnimating);
}

TEST_F(GroupBoxTest, TheAnimationRunsHalfASecondOfTheClock) {
  shownGroup();
  for (int fold = 0; fold < 2; ++fold) {
    clickTitle();
    const uint64_t elapsed = bar->endedUs - bar->startedUs;
    EXPECT_GE(elapsed, 500'000u);
    // The reading that passed the end, and the one before the start.
    EXPECT_LE(elapsed, 500'000u + 3 * explorertest::kClockStepUs);
  }
}

TEST_F(GroupBoxTest, DuringTheAnimationPressesDoNothingAndTheBarSaysItAnimates) {
  shownGroup();
  std::optional<uint32_t> stateAfterPress;
  std::optional<int32_t> barAnswer;
  bar->duringAnimation = [&] {
    FXEvent press;
    press.winX = kTitleX;
    press.winY = kTitleY;
    box->handle(box, fxsel(MsgLeftButtonPress, 0), &press);
    stateAfterPress = box->getBoxState();
    barAnswer = bar->handle(box, fxsel(MsgCommand, FXVExplorerBar::IdAnimating), nullptr);
  };
  clickTitle();
  ASSERT_TRUE(stateAfterPress.has_value());
  // Still the state the release made: folded, not pressed again.
  EXPECT_EQ(*stateAfterPress & (FXVGroupBox::BoxPressed | FXVGroupBox::BoxCollapsed),
            FXVGroupBox::BoxCollapsed);
  EXPECT_EQ(barAnswer, 1);
}

TEST_F(GroupBoxTest, ReleasingOffTheTitleBarOnlyClearsThePressedLook) {
  shownGroup();
  struct Case {
    int32_t pressY;
    int32_t releaseY;
    bool folds;
  };
  for (const Case& c : {Case{kTitleY, kTitleY, true}, Case{kTitleY, 60, false},
                        Case{1, 20, true}, Case{0, 0, false}, Case{60, kTitleY, false}}) {
    SCOPED_TRACE("press " + std::to_string(c.pressY) + ", release " + std::to_string(c.releaseY));
    const uint32_t before = box->getBoxState() & FXVGroupBox::BoxCollapsed;
    FXEvent event;
    event.winX = kTitleX;
    event.winY = int16_t(c.pressY);
    clockRuns(true);
    box->handle(box, fxsel(MsgLeftButtonPress, 0), &event);
    event.winY = int16_t(c.releaseY);
    box->handle(box, fxsel(MsgLeftButtonRelease, 0), &event);
    clockRuns(false);
    EXPECT_EQ(box->getBoxState() & FXVGroupBox::BoxPressed, 0u);
    EXPECT_EQ((box->getBoxState() & FXVGroupBox::BoxCollapsed) != before, c.folds);
  }
}

TEST_F(GroupBoxTest, ThePointerOverTheTitleMakesItHotAndShowsTheHand) {
  shownGroup();
  moveTo(box, kTitleX, kTitleY);
  EXPECT_EQ(box->getBoxState(), uint32_t(FXVGroupBox::BoxHot));
  EXPECT_EQ(box->getDefaultCursor(), application().getCursor(1));
  // Over the body: the commands there are part of the box, which sees the pointer leave its bar.
  FXEvent motion;
  motion.winX = kTitleX;
  motion.winY = 60;
  box->handle(box, fxsel(MsgMotion, 0), &motion);
  EXPECT_EQ(box->getBoxState(), 0u);
  EXPECT_EQ(box->getDefaultCursor(), application().getCursor(0));
}

TEST_F(GroupBoxTest, ABoxNeverLaidOutTakesItsNewSizeAtOnce) {
  makeTop();
  auto* lone = new FXVGroupBox(top, explorertest::u16text(u"Lone"), 0);
  lone->show();
  top->create();
  EventLog none;
  lone->setBoxState(FXVGroupBox::BoxCollapsed);
  EXPECT_FALSE(lone->isAnimating());
  EXPECT_EQ(lone->getBoxState(), uint32_t(FXVGroupBox::BoxCollapsed));
  lone->setBoxState(0);
  EXPECT_FALSE(lone->isAnimating());
}

// The settings files in a sandbox: HOME and TOOLKITDIR point into a temporary directory. The
// fixture's application has no name, so its settings travel as the toolkit directory's file.
class GroupBoxSettingsTest : public GroupBoxTest {
 protected:
  void SetUp() override {
    saveVariable("HOME");
    saveVariable("TOOLKITDIR");
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_directories(dir / "system");
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("TOOLKITDIR", (dir / "system").c_str(), 1);
    GroupBoxTest::SetUp();
  }
  void TearDown() override {
    GroupBoxTest::TearDown();
    for (const auto& [name, value] : saved) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  // The registry's entries written as the toolkit's settings file, which the registry of the
  // next start reads from TOOLKITDIR.
  bool saveSettings() {
    return application().getRegistry()->writeTextFile(
        FXUnicodeString::fromCodepage((dir / "system/Desktop").c_str(), "UTF-8"));
  }
  std::string settingsText() const {
    const std::string file = dir / "system/Desktop";
    return std::filesystem::exists(file) ? vtest::ReadFileBytes(file) : std::string();
  }

  vtest::TempDir dir;

 private:
  void saveVariable(const char* name) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(GroupBoxSettingsTest, TheFoldedStateIsWrittenUnderTheGroupsNameAndReadAtTheNextStart) {
  shownGroup();
  box->setSettingsName(u"TASKBAR_x");
  clickTitle();
  // The pointer leaves before the program ends; the registry writes names in capitals.
  box->handle(box, fxsel(MsgLeave, 0), nullptr);
  box->writeSettings();
  ASSERT_TRUE(saveSettings());
  EXPECT_EQ(settingsText(), "[TASKBAR_X]\nGROUPSTATE=8\n\n");

  // The next start: a new application reads the file, and the box starts folded.
  open(wintest::kScreen640x32);
  ASSERT_TRUE(application().getRegistry()->read());
  shownGroup();
  box->setSettingsName(u"TASKBAR_x");
  clockRuns(true);
  EXPECT_TRUE(box->readSettings());
  clockRuns(false);
  EXPECT_EQ(box->getBoxState(), uint32_t(FXVGroupBox::BoxCollapsed));
  EXPECT_EQ(box->getHeight(), 21);
}

TEST_F(GroupBoxSettingsTest, ABoxWithoutASettingsNameNeitherWritesNorReads) {
  shownGroup();
  clickTitle();
  box->writeSettings();
  saveSettings();
  EXPECT_EQ(settingsText(), "");
  EXPECT_FALSE(box->readSettings());
}

}  // namespace VELMORA_TEST_FILE
