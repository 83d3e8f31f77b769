// The check box as a user drives it: one table of pointer and key scripts, each from a starting
// value to the value shown and the commands the target got; then the setters and commands that
// change the value without telling the target.

#include "toolkit/controls/check_button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "toolkit/tests/controls/input_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::InputTest;

class CheckButtonTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    target.answer = 0;
    box = new FXCheckButton(top, FXUnicodeString::fromUtf16(u"&Check"), &target, 7, FrameNone, 10,
                            10, 100, 20, 1, 1, 1, 1);
  }

  wintest::RecordingTarget target;
  FXCheckButton* box = nullptr;
};

struct Script {
  const char* name;
  uint8_t initial;
  std::function<void(CheckButtonTest&, FXCheckButton*)> run;
  uint8_t shown;
  std::vector<intptr_t> sent;
};

class CheckButtonScripts : public CheckButtonTest, public ::testing::WithParamInterface<Script> {};

TEST_P(CheckButtonScripts, EndsAtTheValueAndSendsTheCommands) {
  const Script& script = GetParam();
  box->changeCheck(script.initial);
  showShell();
  box->handle(nullptr, fxsel(MsgFocusSelf, 0), nullptr);
  script.run(*this, box);
  EXPECT_EQ(box->getCheck(), script.shown);
  EXPECT_EQ(commands(target), script.sent);
}

const Script kScripts[] = {
    {"ClickChecks",
     CheckOff,
     [](CheckButtonTest& t, FXCheckButton* b) { t.click(b); },
     CheckOn,
     {1}},
    {"ClickUnchecks",
     CheckOn,
     [](CheckButtonTest& t, FXCheckButton* b) { t.click(b); },
     CheckOff,
     {0}},
    {"ClickOnUnknownUnchecks",
     CheckUnknown,
     [](CheckButtonTest& t, FXCheckButton* b) { t.click(b); },
     CheckOff,
     {0}},
    {"PressLeaveReleaseRestores",
     CheckOff,
     [](CheckButtonTest& t, FXCheckButton* b) {
       t.pressAt(b, 5, 5);
       EXPECT_EQ(b->getCheck(), CheckOn);
       t.moveTo(b, 150, 5);
       EXPECT_EQ(b->getCheck(), CheckOff);
       t.releaseAt(b, 150, 5);
     },
     CheckOff,
     {}},
    {"LeavingAndComingBackToggles",
     CheckOff,
     [](CheckButtonTest& t, FXCheckButton* b) {
       t.pressAt(b, 5, 5);
       t.moveTo(b, 150, 5);
       t.releaseAt(b, 6, 6);
     },
     CheckOn,
     {1}},
    {"LosingTheGrabRestores",
     CheckOn,
     [](CheckButtonTest& t, FXCheckButton* b) {
       t.pressAt(b, 5, 5);
       b->getShell()->grab();
       b->getShell()->ungrab();
       t.releaseAt(b, 5, 5);
     },
     CheckOn,
     {}},
    {"SpaceToggles",
     CheckOff,
     [](CheckButtonTest& t, FXCheckButton*) { t.tap(0x20); },
     CheckOn,
     {1}},
    {"KeypadSpaceToggles",
     CheckOn,
     [](CheckButtonTest& t, FXCheckButton*) { t.tap(0xFF80); },
     CheckOff,
     {0}},
    {"EnterDoesNotToggle",
     CheckOff,
     [](CheckButtonTest& t, FXCheckButton*) { t.tap(0xFF0D); },
     CheckOff,
     {}},
    {"ControlSpaceDoesNotToggle",
     CheckOff,
     [](CheckButtonTest& t, FXCheckButton*) { t.tap(0x20, controlstest::kControlModifier); },
     CheckOff,
     {}},
    {"HotKeyToggles",
     CheckOff,
     [](CheckButtonTest& t, FXCheckButton*) { t.tap('c', controlstest::kAltModifier); },
     CheckOn,
     {1}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, CheckButtonScripts, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CheckButtonTest, AClickShowsTheNewValueAtOnce) {
  auto* bare =
      new FXCheckButton(top, FXUnicodeString(), &target, 8, 0, 150, 10, 17, 17, 0, 0, 0, 0);
  showShell();
  // A pixel of the mark's first stroke, on the screen.
  int16_t x = int16_t(bare->getIconX() + 4);
  int16_t y = int16_t(bare->getIconY() + 6);
  bare->translateToScreen(x, y);
  // The skinned look shows the pointer over the box: the pointer is there from the start.
  moveTo(bare, 1, 1);
  const uint32_t empty = screenColour(x, y);
  click(bare);
  const uint32_t marked = screenColour(x, y);
  EXPECT_NE(marked, empty);
  click(bare);
  EXPECT_EQ(screenColour(x, y), empty);
}

TEST_F(CheckButtonTest, ATargetThatTakesThePressKeepsTheValue) {
  showShell();
  target.answer = 1;
  click(box);
  EXPECT_EQ(box->getCheck(), CheckOff);
  EXPECT_TRUE(commands(target).empty());
  ASSERT_FALSE(target.ofType(MsgLeftButtonPress).empty());
  // The release let the pointer go, so the next click reaches another window.
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
}

TEST_F(CheckButtonTest, SettersAndCommandsChangeTheValueSilently) {
  showShell();
  box->changeCheck(CheckOn);
  EXPECT_EQ(box->getCheck(), CheckOn);
  box->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIndeterminate), nullptr);
  EXPECT_EQ(box->getCheck(), CheckUnknown);
  box->handle(nullptr, fxsel(MsgCommand, FXWindow::IdUncheck), nullptr);
  EXPECT_EQ(box->getCheck(), CheckOff);
  box->handle(nullptr, fxsel(MsgCommand, FXWindow::IdCheck), nullptr);
  EXPECT_EQ(box->getCheck(), CheckOn);
  box->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetValue), reinterpret_cast<void*>(2));
  EXPECT_EQ(box->getCheck(), CheckUnknown);
  int32_t value = 0;
  box->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  EXPECT_EQ(box->getCheck(), CheckOff);
  value = 5;
  box->changeCheck(CheckOn);
  box->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetIntValue), &value);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(commands(target).empty());
}

TEST_F(CheckButtonTest, WithoutATargetAnsweringItGreysOrHides) {
  box->setTarget(nullptr);
  box->setCheckStyle(IndicatorAutoGray);
  EXPECT_EQ(box->getCheckStyle(), IndicatorAutoGray);
  auto* hiding = new FXCheckButton(top, FXUnicodeString(), nullptr, 0, IndicatorAutoHide, 10, 40,
                                   20, 20, 0, 0, 0, 0);
  showShell();
  EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(box->isShown());
  EXPECT_FALSE(hiding->isShown());
}

TEST_F(CheckButtonTest, TheBoxStandsInForTheIconAndTheButtonTakesTheFocus) {
  // The skinned look's box is its skin's width.
  const int32_t size = controlstest::kSkinnedLook ? 16 : 13;
  EXPECT_EQ(box->getIconWidth(), size);
  EXPECT_EQ(box->getIconHeight(), size);
  EXPECT_EQ(box->getIconSize(), size);
  EXPECT_TRUE(box->canFocus());
  EXPECT_EQ(box->getBoxColor(), application().getColor(5).getColor());
  EXPECT_STREQ(box->getClassName(), "FXCheckButton");
  EXPECT_TRUE(box->isMemberOf(&FXLabel::classSlot));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
