// The arrow button: its command on release, auto-repeat counted on the fake clock, the triangle's
// geometry, and the shared skins' lifetime.

#include "toolkit/controls/arrow_button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/controls/arrow_skins.h"
#include "toolkit/tests/controls/input_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::InputTest;

class ArrowButtonTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    target.answer = 0;
  }
  FXArrowButton* arrow(uint32_t options, int32_t x = 10) {
    return new FXArrowButton(top, &target, 5, options | FrameOutset, x, 10, 24, 16, 1, 1, 1, 1);
  }
  // The fake-clock milliseconds since the press at which commands arrived, stepping 10 ms.
  std::vector<uint64_t> holdFor(uint64_t milliseconds) {
    std::vector<uint64_t> times;
    size_t seen = 0;
    for (uint64_t elapsed = 10; elapsed <= milliseconds; elapsed += 10) {
      advanceMs(10);
      if (commands(target).size() != seen) times.push_back(elapsed);
      seen = commands(target).size();
    }
    return times;
  }

  wintest::RecordingTarget target;
};

TEST_F(ArrowButtonTest, AClickSendsOneCommandOnReleaseAndAReleaseOutsideNone) {
  FXArrowButton* button = arrow(ArrowUp);
  showShell();
  pressAt(button, 5, 5);
  EXPECT_TRUE(button->getState());
  EXPECT_TRUE(commands(target).empty());
  releaseAt(button, 5, 5);
  EXPECT_EQ(commands(target), (std::vector<intptr_t>{1}));
  EXPECT_FALSE(button->getState());

  pressAt(button, 5, 5);
  moveTo(button, 100, 5);
  EXPECT_FALSE(button->getState());
  releaseAt(button, 100, 5);
  EXPECT_EQ(commands(target).size(), 1u);
}

TEST_F(ArrowButtonTest, HeldWithAutoRepeatItFiresAt600ThenEvery80AndNotAgainOnRelease) {
  FXArrowButton* button = arrow(ArrowDown | ArrowRepeat);
  showShell();
  pressAt(button, 5, 5);
  EXPECT_EQ(holdFor(1000), (std::vector<uint64_t>{600, 680, 760, 840, 920, 1000}));
  releaseAt(button, 5, 5);
  EXPECT_EQ(commands(target).size(), 6u);
  advanceMs(1000);
  EXPECT_EQ(commands(target).size(), 6u);
}

TEST_F(ArrowButtonTest, TicksOutsideTheButtonSendNothingButStillCountAsFired) {
  FXArrowButton* button = arrow(ArrowLeft | ArrowRepeat);
  showShell();
  pressAt(button, 5, 5);
  moveTo(button, 100, 5);
  advanceMs(700);
  EXPECT_TRUE(commands(target).empty());
  moveTo(button, 5, 5);
  releaseAt(button, 5, 5);
  EXPECT_TRUE(commands(target).empty());
}

TEST_F(ArrowButtonTest, DisablingStopsTheRepeatAtTheNextTick) {
  FXArrowButton* button = arrow(ArrowRight | ArrowRepeat);
  showShell();
  pressAt(button, 5, 5);
  advanceMs(600);
  ASSERT_EQ(commands(target).size(), 1u);
  button->disable();
  advanceMs(80);
  advanceMs(400);
  EXPECT_EQ(commands(target).size(), 1u);
}

TEST_F(ArrowButtonTest, DeletingAnArmedButtonLeavesNoTickBehind) {
  FXArrowButton* button = arrow(ArrowUp | ArrowRepeat);
  showShell();
  pressAt(button, 5, 5);
  delete button;
  advanceMs(2000);
  EXPECT_TRUE(commands(target).empty());
}

TEST_F(ArrowButtonTest, SpaceActsOtherKeysGoToTheTargetOnly) {
  FXArrowButton* button = arrow(ArrowUp);
  showShell();
  button->handle(nullptr, fxsel(MsgFocusSelf, 0), nullptr);
  ASSERT_TRUE(button->hasFocus());
  tap('q');
  EXPECT_TRUE(commands(target).empty());
  EXPECT_EQ(target.ofType(MsgKeyPress).size(), 1u);
  tap(0x20);
  tap(0xFF80);
  EXPECT_EQ(commands(target), (std::vector<intptr_t>{1, 1}));
}

TEST_F(ArrowButtonTest, TheHotKeyPressesAndReleases) {
  FXArrowButton* button = arrow(ArrowUp | ArrowRepeat);
  showShell();
  button->handle(nullptr, fxsel(MsgKeyPress, FXWindow::IdHotKey), nullptr);
  EXPECT_TRUE(button->getState());
  EXPECT_TRUE(button->hasFocus());
  button->handle(nullptr, fxsel(MsgKeyRelease, FXWindow::IdHotKey), nullptr);
  EXPECT_FALSE(button->getState());
  EXPECT_EQ(commands(target), (std::vector<intptr_t>{1}));
  advanceMs(1000);
  EXPECT_EQ(commands(target).size(), 1u);
}

TEST_F(ArrowButtonTest, WithoutATargetAnsweringItGreysOrHides) {
  FXArrowButton* greying = arrow(ArrowUp | ArrowAutoGray);
  FXArrowButton* hiding = arrow(ArrowDown | ArrowAutoHide, 40);
  greying->setTarget(nullptr);
  hiding->setTarget(nullptr);
  showShell();
  EXPECT_FALSE(greying->isEnabled());
  EXPECT_TRUE(greying->isShown());
  EXPECT_FALSE(hiding->isShown());
}

struct TriangleCase {
  uint32_t style;
  int32_t width, height;
  int32_t triangleWidth, triangleHeight;
};

TEST(ArrowTriangle, SizeForTheInterior) {
  const TriangleCase cases[] = {
      {ArrowUp, 20, 12, 21, 10},   {ArrowUp, 30, 8, 15, 7},    {ArrowDown, 7, 7, 7, 3},
      {ArrowLeft, 12, 20, 10, 21}, {ArrowRight, 8, 30, 7, 15}, {ArrowDown, 0, 5, 1, 0},
  };
  for (const TriangleCase& c : cases) {
    const FXArrowGeometry size = fxarrowtrianglesize(c.style, c.width, c.height);
    EXPECT_EQ(size.width, c.triangleWidth) << c.style << " " << c.width << "x" << c.height;
    EXPECT_EQ(size.height, c.triangleHeight) << c.style << " " << c.width << "x" << c.height;
  }
}

TEST_F(ArrowButtonTest, TheTriangleSitsByTheJustifyBitsAndMovesWhenDown) {
  // 24 x 16 with pads 1 and a border of 1: an interior of 20 x 12.
  FXArrowButton* button = arrow(ArrowUp);
  FXArrowGeometry box = button->triangle();
  EXPECT_EQ(box.width, 21);
  EXPECT_EQ(box.height, 10);
  EXPECT_EQ(box.x, 1);
  EXPECT_EQ(box.y, 3);
  button->setJustify(ArrowJustifyLeft | ArrowJustifyBottom);
  box = button->triangle();
  EXPECT_EQ(box.x, 2);
  EXPECT_EQ(box.y, 4);
  button->setState(true);
  box = button->triangle();
  EXPECT_EQ(box.x, 3);
  EXPECT_EQ(box.y, 5);
}

TEST_F(ArrowButtonTest, DefaultSizeAndSetters) {
  FXArrowButton* button = arrow(ArrowUp);
  EXPECT_EQ(button->getDefaultHeight(-1), 1 + 1 + 7 + 2);
  EXPECT_EQ(button->getDefaultWidth(), controlstest::kSkinnedLook ? 13 : 1 + 1 + 7 + 2);
  button->setArrowSize(11);
  EXPECT_EQ(button->getDefaultHeight(-1), 1 + 1 + 11 + 2);
  EXPECT_EQ(button->getArrowColor(), application().getColor(6).getColor());
  button->setArrowStyle(ArrowLeft | ArrowToolbar);
  EXPECT_EQ(button->getArrowStyle(), ArrowLeft | ArrowToolbar);
  EXPECT_EQ(button->getOptions() & FrameStyleMask, FrameOutset);
  EXPECT_STREQ(button->getClassName(), "FXArrowButton");
}

TEST_F(ArrowButtonTest, TheSkinsLiveWhileAnyArrowButtonIsCreated) {
  FXArrowButton* first = arrow(ArrowUp);
  FXArrowButton* second = arrow(ArrowDown, 40);
  showShell();
  EXPECT_EQ(FXArrowButton::createdCount(), 2);
  EXPECT_EQ(fxarrowskinmade(FXArrowSkin::FaceUp), controlstest::kSkinnedLook);
  first->destroy();
  EXPECT_EQ(FXArrowButton::createdCount(), 1);
  EXPECT_EQ(fxarrowskinmade(FXArrowSkin::FaceDown), controlstest::kSkinnedLook);
  delete second;
  EXPECT_EQ(FXArrowButton::createdCount(), 0);
  EXPECT_FALSE(fxarrowskinmade(FXArrowSkin::FaceUp));
  EXPECT_FALSE(fxarrowskinmade(FXArrowSkin::FaceDown));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
