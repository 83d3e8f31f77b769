// The keyboard menu mode on a bar File, Edit (disabled), View: Alt alone and F10 enter and
// leave it, the arrows walk the titles and the entries, Return chooses, Escape closes the pane
// and stays in the mode, and the titles' Alt hot keys open their panes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/tests/menus/menu_bar_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace menutest;

class MenuBarKeyboard : public MenuBarTest {
 protected:
  void SetUp() override {
    MenuBarTest::SetUp();
    table.addAccel('g' | (FXStateAlt << 16), &hotKeyTarget, fxsel(MsgCommand, 7), 0);
  }
  // Alt pressed and released with nothing between, as the keyboard reports it: the release
  // carries the Alt state.
  void tapAlt(uint32_t code = KeyAltLeft) {
    press(code);
    release(code, FXStateAlt);
  }
  wintest::RecordingTarget hotKeyTarget;
};

TEST_F(MenuBarKeyboard, AltAloneEntersAndLeavesTheMenuModeButNotAtTheEndOfAnAltCombination) {
  realise(Pointer::OverBar);
  for (const uint32_t alt : {KeyAltLeft, KeyAltRight}) {
    tapAlt(alt);
    EXPECT_EQ(barState(), "File") << std::hex << alt;
    EXPECT_EQ(keyboardGrab(), file);
    tapAlt(alt);
    EXPECT_EQ(barState(), "none") << std::hex << alt;
    EXPECT_EQ(keyboardGrab(), nullptr);
    EXPECT_FALSE(file->isActive());
  }
  // Alt held while G goes down and up: the hot key fires and the Alt release is not a toggle.
  press(KeyAltLeft);
  press('g', FXStateAlt, 'g');
  release('g', FXStateAlt, 'g');
  release(KeyAltLeft, FXStateAlt);
  EXPECT_EQ(hotKeyTarget.ofType(MsgCommand).size(), 1u);
  EXPECT_EQ(barState(), "none");
  EXPECT_EQ(keyboardGrab(), nullptr);
}

// Notes who holds the mouse grab when a command arrives.
class GrabProbe : public wintest::RecordingTarget {
 public:
  explicit GrabProbe(FXAppCore& appCore) : appCore(appCore) {}
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    grabAtCommand = appCore.mouseGrabWindow;
    return RecordingTarget::handleUnmapped(sender, selector, data);
  }
  FXAppCore& appCore;
  FXWindow* grabAtCommand = nullptr;
};

TEST_F(MenuBarKeyboard, F10EntersTheModeAndAHotKeyOpensItsTitlesPaneAtTheFirstEntry) {
  realise(Pointer::OverBar);
  tap(KeyF10);
  EXPECT_EQ(barState(), "File");
  tap(KeyF10);
  EXPECT_EQ(barState(), "none");

  press(KeyAltLeft);
  press('v', FXStateAlt, 'v');
  EXPECT_EQ(barState(), "View open");
  EXPECT_EQ(highlighted(view), "Zoom");
  EXPECT_EQ(keyboardGrab(), view);
  release('v', FXStateAlt, 'v');
  release(KeyAltLeft, FXStateAlt);
  EXPECT_EQ(barState(), "View open");
  tap(KeyF10);
  EXPECT_EQ(barState(), "none");
  // A disabled title's hot key opens nothing.
  press('e', FXStateAlt, 'e');
  release('e', FXStateAlt, 'e');
  EXPECT_EQ(barState(), "none");
}

TEST_F(MenuBarKeyboard, ASessionWalksTitlesAndEntriesPastDisabledAndHiddenOnes) {
  // File holds New, Open (disabled), Save (hidden), Quit.
  auto* pane = static_cast<FXMenuPane*>(file->getPane());
  pane->childAtIndex(1)->disable();
  pane->childAtIndex(2)->hide();
  realise(Pointer::OverBar);
  struct Step {
    uint32_t key;
    const char* bar;
    const char* entry;
  };
  const Step steps[] = {
      {KeyAltLeft, "File", "none"},   {KeyLeft, "View", "none"},     {KeyRight, "File", "none"},
      {KeyDown, "File open", "New"},  {KeyDown, "File open", "Quit"}, {KeyDown, "File open", "New"},
      {KeyUp, "File open", "Quit"},   {KeyEscape, "File", "none"},   {KeyUp, "File open", "New"},
      {KeyRight, "View open", "none"}, {KeyLeft, "File open", "New"}, {KeyF10, "none", "none"},
  };
  for (const Step& step : steps) {
    if (step.key == KeyAltLeft)
      tapAlt();
    else
      tap(step.key);
    EXPECT_EQ(barState(), step.bar) << std::hex << step.key;
    EXPECT_EQ(highlighted(file), step.entry) << std::hex << step.key;
  }
  EXPECT_EQ(keyboardGrab(), nullptr);
  EXPECT_FALSE(view->isActive());
}

TEST_F(MenuBarKeyboard, InTheMenuModeAPlainLetterFiresTheAltHotKeyButNotWithControlHeld) {
  realise(Pointer::OverBar);
  tapAlt();
  tap('v', FXStateControl, 'v');
  EXPECT_EQ(barState(), "File");
  EXPECT_EQ(keyboardGrab(), file);
  press('v', 0, 'v');
  EXPECT_EQ(barState(), "View open");
  EXPECT_EQ(highlighted(view), "Zoom");
  EXPECT_FALSE(file->isActive());
  EXPECT_EQ(keyboardGrab(), view);
}

TEST_F(MenuBarKeyboard, ReturnSendsTheHighlightedCommandWithItsDataAndClosesTheMenu) {
  realise(Pointer::OverBar);
  tapAlt();
  tap(KeyDown);
  tap(KeyDown);
  tap(KeyReturn);
  EXPECT_EQ(fired(), (std::vector<std::string>{"2:101"}));
  EXPECT_EQ(barState(), "none");
  EXPECT_FALSE(file->getPane()->isShown());
  EXPECT_EQ(keyboardGrab(), nullptr);
  EXPECT_EQ(mouseGrab(), nullptr);
}

// With the pointer away from the bar, the bar holds the mouse grab while the menu is open; the
// chosen command must find it released (a dialog it opens would otherwise run under it).
TEST_F(MenuBarKeyboard, ACommandChosenWithThePointerAwayLetsTheMouseGrabGo) {
  realise(Pointer::OverReceiver);
  tap(KeyF10);
  tap(KeyDown);
  ASSERT_EQ(barState(), "File open");
  ASSERT_EQ(mouseGrab(), bar);
  GrabProbe probe(core());
  static_cast<FXMenuPane*>(file->getPane())->childAtIndex(0)->setTarget(&probe);
  tap(KeyReturn);
  ASSERT_EQ(probe.ofType(MsgCommand).size(), 1u);
  EXPECT_EQ(barState(), "none");
  EXPECT_EQ(mouseGrab(), nullptr);
  EXPECT_EQ(probe.grabAtCommand, nullptr);
}

TEST_F(MenuBarKeyboard, AltTappedWithAMenuOpenClosesItAndLeavesTheMenuMode) {
  realise(Pointer::OverBar);
  const std::vector<std::function<void()>> openings = {
      [&] {
        tapAlt();
        tap(KeyDown);
      },
      [&] { click(file); },
  };
  for (size_t way = 0; way < openings.size(); ++way) {
    openings[way]();
    ASSERT_EQ(barState(), "File open") << way;
    tapAlt();
    EXPECT_EQ(barState(), "none") << way;
    EXPECT_FALSE(file->getPane()->isShown()) << way;
    EXPECT_FALSE(file->isActive()) << way;
    EXPECT_EQ(keyboardGrab(), nullptr) << way;
    // The next tap enters the mode as usual.
    tapAlt();
    EXPECT_EQ(barState(), "File") << way;
    tapAlt();
    EXPECT_EQ(barState(), "none") << way;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
