// The combo button: the arrow part posts the menu without the command, the text part sends the
// command with data 1, the paddings it adds, the skins shared by every button, and its pictures
// in both looks.

#include <gtest/gtest.h>

#include "toolkit/core/message_types.h"
#include "toolkit/draw/image.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "widgets/dialogs/combo_button.h"
#include "widgets/tests/icons/icons_fixture.h"

namespace VELMORA_TEST_FILE {

FXUnicodeString U(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

constexpr uint32_t kButtonId = 7;

// Holds a state word as a user's hands would leave it, for the pictures.
class HeldComboButton : public FXVComboButton {
 public:
  using FXVComboButton::FXVComboButton;
  void hold(uint32_t word) { state = word; }
};

class ComboButtonTest : public icontest::IconTest {
 protected:
  FXVComboButton* makeButton() {
    hands.answer = 0;
    makeTop(200, 60);
    pane = new FXMenuPane(top, 0);
    new FXMenuCommand(pane, U(u"Entry"), nullptr, nullptr, 0, 0);
    button = new FXVComboButton(top, U(u"Views"), nullptr, pane, &hands, kButtonId);
    return button;
  }
  void showButton() {
    showTop();
    button->position(10, 10, 120, 26);
    walk();
  }
  // The button's own commands to its target, with their data.
  std::vector<intptr_t> commandsSent() const {
    std::vector<intptr_t> data;
    for (const wintest::Received& notice : hands.ofType(MsgCommand))
      if (notice.identifier == kButtonId) data.push_back(reinterpret_cast<intptr_t>(notice.data));
    return data;
  }

  // Records what the button tells it and leaves presses and releases to the button.
  wintest::RecordingTarget hands;

  FXMenuPane* pane = nullptr;
  FXVComboButton* button = nullptr;
};

TEST_F(ComboButtonTest, AddsTheArrowPartAndTheSkinBorderToItsPaddings) {
  makeButton();
  EXPECT_EQ(button->getPadLeft(), 3);
  EXPECT_EQ(button->getPadRight(), 17);
  EXPECT_EQ(button->getPadTop(), 3);
  EXPECT_EQ(button->getPadBottom(), 3);
  EXPECT_TRUE(button->getFlags() & FXWindow::FlagDoubleBuffered);
  button->setPadding(4, 5, 6, 7);
  EXPECT_EQ(button->getPadLeft(), 5);
  EXPECT_EQ(button->getPadRight(), 20);
  EXPECT_EQ(button->getPadTop(), 7);
  EXPECT_EQ(button->getPadBottom(), 8);
}

TEST_F(ComboButtonTest, TheArrowPartOpensTheMenuWithoutTheCommand) {
  makeButton();
  showButton();
  pressAt(button, 115, 13);
  EXPECT_EQ(button->getState(), FXVComboButton::StatePosted);
  EXPECT_TRUE(pane->isShown());
  releaseAt(button, 115, 13);
  EXPECT_TRUE(pane->isShown()) << "a click leaves the menu open";
  EXPECT_TRUE(commandsSent().empty());
  pressAt(button, 115, 13);
  EXPECT_EQ(button->getState(), FXVComboButton::StateNormal);
  EXPECT_FALSE(pane->isShown());
  releaseAt(button, 115, 13);
  EXPECT_TRUE(commandsSent().empty());
}

TEST_F(ComboButtonTest, PressAndReleaseOnTheTextSendOneCommandWithDataOne) {
  makeButton();
  showButton();
  pressAt(button, 20, 13);
  EXPECT_EQ(button->getState(), FXVComboButton::StateTextPressed);
  EXPECT_TRUE(button->getFlags() & FXWindow::FlagPressed);
  EXPECT_FALSE(pane->isShown());
  EXPECT_TRUE(commandsSent().empty()) << "nothing before the release";
  releaseAt(button, 20, 13);
  EXPECT_EQ(commandsSent(), (std::vector<intptr_t>{1}));
  EXPECT_EQ(button->getState(), FXVComboButton::StateNormal);
  EXPECT_FALSE(button->getFlags() & FXWindow::FlagPressed);
}

TEST_F(ComboButtonTest, APressTheTargetTakesSendsNoCommandAndLeavesNoGrab) {
  makeButton();
  showButton();
  hands.answer = 1;
  pressAt(button, 20, 13);
  EXPECT_EQ(button->getState(), FXVComboButton::StateNormal);
  releaseAt(button, 20, 13);
  EXPECT_FALSE(button->grabbed());
  hands.answer = 0;
  EXPECT_TRUE(commandsSent().empty());
}

TEST_F(ComboButtonTest, AMenuCommandReachesTheTargetUnderTheButtonsId) {
  makeButton();
  button->handle(button, fxsel(MsgCommand, 0), reinterpret_cast<void*>(42));
  EXPECT_EQ(commandsSent(), (std::vector<intptr_t>{42}));
}

TEST_F(ComboButtonTest, EveryButtonSharesTheSkinsTheLastOneFreesThem) {
  makeButton();
  auto* second = new FXVComboButton(top, U(u"More"), nullptr, nullptr, &target, 8);
  EXPECT_EQ(FXVComboButton::skinUsers(), 0);
  EXPECT_EQ(FXVComboButton::textSkin(), nullptr);
  showTop();
  EXPECT_EQ(FXVComboButton::skinUsers(), 2);
  ASSERT_NE(FXVComboButton::textSkin(), nullptr);
  EXPECT_EQ(FXVComboButton::textSkin()->getWidth(), 24);
  EXPECT_EQ(FXVComboButton::textSkin()->getHeight(), 138);
  EXPECT_EQ(FXVComboButton::arrowSkin()->getWidth(), 11);
  EXPECT_EQ(FXVComboButton::arrowSkin()->getHeight(), 138);
  second->destroy();
  EXPECT_EQ(FXVComboButton::skinUsers(), 1);
  delete second;
  EXPECT_EQ(FXVComboButton::skinUsers(), 1) << "a destroyed button holds no share";
  delete button;
  EXPECT_EQ(FXVComboButton::skinUsers(), 0);
  EXPECT_EQ(FXVComboButton::textSkin(), nullptr);
  EXPECT_EQ(FXVComboButton::arrowSkin(), nullptr);
}

// Three buttons: the text part held down, the menu posted, and the pointer over the last.
class ComboButtonLookTest : public icontest::IconTest,
                            public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    IconTest::SetUp();
    themeOption = GetParam();
    open(wintest::kScreen640x32);
  }
};

TEST_P(ComboButtonLookTest, PressedPostedAndHot) {
  makeTop(300, 34);
  HeldComboButton* buttons[3];
  for (auto*& made : buttons) made = new HeldComboButton(top, U(u"Views"), nullptr, nullptr, nullptr, 0);
  buttons[0]->hold(FXVComboButton::StateTextPressed);
  buttons[1]->hold(FXVComboButton::StatePosted);
  showTop();
  for (int32_t i = 0; i < 3; ++i) buttons[i]->position(4 + 98 * i, 4, 94, 26);
  moveTo(buttons[2], 30, 12);
  walk();
  const std::string look = std::string(GetParam()) == "1" ? "xp" : "classic";
  EXPECT_TRUE(windowMatches(top, "combo_button_" + look));
}

// "2": the plain look at every depth; "1": the skinned look.
INSTANTIATE_TEST_SUITE_P(Looks, ComboButtonLookTest, ::testing::Values("2", "1"));

}  // namespace VELMORA_TEST_FILE
