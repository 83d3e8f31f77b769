// The scroll bar over time, on the fake clock: the held arrow's repeat, the wheel's glide, the
// middle button's jump, and one timer at a time.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/input_event.h"
#include "toolkit/app/app_core.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/tests/layout/scroll_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using scrolltest::positionOf;
using wintest::RecordingTarget;

class ScrollbarSession : public scrolltest::ScrollTest {
 protected:
  // A vertical bar 15 x 115, created and shown, telling `target`.
  FXScrollbar* shownBar(int32_t range, int32_t page, int32_t line) {
    target.answer = 0;
    auto* made = new FXScrollbar(shell, &target, 7, 0, 0, 0, 15, 115);
    made->setRange(range);
    made->setPage(page);
    made->setLine(line);
    realise();
    target.received.clear();
    return made;
  }
  std::vector<int32_t> positions(uint32_t type) const {
    std::vector<int32_t> result;
    for (const wintest::Received& record : target.ofType(type))
      result.push_back(positionOf(record));
    return result;
  }
  RecordingTarget target;
};

TEST_F(ScrollbarSession, HeldArrowRepeatsAfterTheDelayThenAtTheSpeedUpToTheEnd) {
  FXScrollbar* bar = shownBar(95, 50, 10);
  FXEvent press = pointerAt(3, 110);
  send(bar, MsgLeftButtonPress, press);
  EXPECT_EQ(positions(MsgChanged), (std::vector<int32_t>{10}));
  advanceMs(599);
  EXPECT_EQ(bar->getPosition(), 10);
  advanceMs(1);
  EXPECT_EQ(bar->getPosition(), 20);
  int32_t before = 20;
  for (int32_t expected : {30, 40, 45}) {
    advanceMs(79);
    EXPECT_EQ(bar->getPosition(), before);
    advanceMs(1);
    EXPECT_EQ(bar->getPosition(), expected);
    before = expected;
  }
  // At range - page the timer has ended.
  advanceMs(1000);
  EXPECT_EQ(positions(MsgChanged), (std::vector<int32_t>{10, 20, 30, 40, 45}));
  EXPECT_TRUE(target.ofType(MsgCommand).empty());
  send(bar, MsgLeftButtonRelease, press);
  EXPECT_EQ(positions(MsgCommand), (std::vector<int32_t>{45}));
}

// The same hold as the screen's input reaches the bar: through the dispatcher, at screen points.
TEST_F(ScrollbarSession, HeldArrowThroughTheDispatcher) {
  FXScrollbar* bar = shownBar(95, 50, 10);
  auto post = [&](int code) {
    GrInputEvent record;
    record.code = code;
    record.window = bar->platformWindow();
    record.x = shell->getX() + 3;
    record.y = shell->getY() + 110;
    EXPECT_TRUE(core().dispatchEvent(&record));
  };
  post(GrEventLeftPress);
  advanceMs(600);
  advanceMs(80);
  EXPECT_EQ(positions(MsgChanged), (std::vector<int32_t>{10, 20, 30}));
  post(GrEventLeftRelease);
  advanceMs(1000);
  EXPECT_EQ(bar->getPosition(), 30);
  EXPECT_EQ(positions(MsgCommand), (std::vector<int32_t>{30}));
}

TEST_F(ScrollbarSession, ReleaseBeforeTheDelayEndsTheRepeat) {
  FXScrollbar* bar = shownBar(1000, 100, 10);
  FXEvent press = pointerAt(3, 5);
  bar->setPosition(500);
  send(bar, MsgLeftButtonPress, press);
  send(bar, MsgLeftButtonRelease, press);
  advanceMs(2000);
  EXPECT_EQ(bar->getPosition(), 490);
  EXPECT_EQ(positions(MsgCommand), (std::vector<int32_t>{490}));
}

TEST_F(ScrollbarSession, WheelNotchGlidesOneUnitATickThenCommands) {
  app->getCore()->setWheelLines(3);
  FXScrollbar* bar = shownBar(1000, 100, 10);
  FXEvent wheel = pointerAt(3, 50);
  wheel.code = uint32_t(-120);
  EXPECT_EQ(send(bar, MsgMouseWheel, wheel), 1);
  EXPECT_EQ(bar->getPosition(), 0);
  for (int32_t tick = 1; tick < 30; ++tick) {
    advanceMs(5);
    ASSERT_EQ(bar->getPosition(), tick);
  }
  EXPECT_TRUE(target.ofType(MsgCommand).empty());
  advanceMs(5);
  EXPECT_EQ(bar->getPosition(), 30);
  EXPECT_EQ(target.ofType(MsgChanged).size(), 29u);
  EXPECT_EQ(positions(MsgCommand), (std::vector<int32_t>{30}));
  advanceMs(100);
  EXPECT_EQ(target.received.size(), 30u);
}

TEST_F(ScrollbarSession, WheelWithLineFourArrivesInOneTick) {
  app->getCore()->setWheelLines(3);
  FXScrollbar* bar = shownBar(1000, 100, 4);
  FXEvent wheel = pointerAt(3, 50);
  wheel.code = uint32_t(-120);
  send(bar, MsgMouseWheel, wheel);
  advanceMs(5);
  EXPECT_EQ(bar->getPosition(), 12);
  EXPECT_TRUE(target.ofType(MsgChanged).empty());
  EXPECT_EQ(positions(MsgCommand), (std::vector<int32_t>{12}));
}

TEST_F(ScrollbarSession, WheelWithAButtonHeldOrAtTheEndDoesNotGlide) {
  FXScrollbar* bar = shownBar(1000, 100, 10);
  FXEvent held = pointerAt(3, 50, FXStateLeftButton);
  held.code = uint32_t(-120);
  EXPECT_EQ(send(bar, MsgMouseWheel, held), 0);
  FXEvent up = pointerAt(3, 50);
  up.code = 120;
  EXPECT_EQ(send(bar, MsgMouseWheel, up), 1);
  advanceMs(100);
  EXPECT_TRUE(target.received.empty());
}

TEST_F(ScrollbarSession, MiddlePressCentresTheThumbUnderThePointerAndDragsFromThere) {
  FXScrollbar* bar = shownBar(1000, 100, 10);
  FXEvent press = pointerAt(3, 60);
  EXPECT_EQ(send(bar, MsgMiddleButtonPress, press), 1);
  EXPECT_EQ(bar->getThumbPosition() + bar->getThumbSize() / 2, 60);
  // (56 - 15) * 900 / 77, truncated.
  EXPECT_EQ(bar->getPosition(), 479);
  EXPECT_EQ(positions(MsgChanged), (std::vector<int32_t>{479}));
  FXEvent motion = pointerAt(3, 70);
  send(bar, MsgMotion, motion);
  EXPECT_EQ(bar->getThumbPosition() + bar->getThumbSize() / 2, 70);
  send(bar, MsgMiddleButtonRelease, motion);
  EXPECT_EQ(positions(MsgCommand), (std::vector<int32_t>{bar->getPosition()}));
}

TEST_F(ScrollbarSession, ANewPressOrWheelRemovesThePendingTimer) {
  FXScrollbar* bar = shownBar(1000, 100, 10);
  FXEvent press = pointerAt(3, 110);
  send(bar, MsgLeftButtonPress, press);
  // The wheel takes over: the repeat never fires, only the glide back to 0 runs.
  FXEvent wheel = pointerAt(3, 50);
  wheel.code = 120;
  send(bar, MsgMouseWheel, wheel);
  advanceMs(2000);
  EXPECT_EQ(bar->getPosition(), 0);
  EXPECT_EQ(positions(MsgChanged), (std::vector<int32_t>{10}));
  EXPECT_EQ(positions(MsgCommand), (std::vector<int32_t>{0}));
  send(bar, MsgLeftButtonRelease, press);
  int64_t seconds = 0;
  int64_t microseconds = 0;
  EXPECT_FALSE(app->getCore()->getRemainingTime(seconds, microseconds));
}

TEST_F(ScrollbarSession, LosingTheGrabEndsThePressAndItsTimer) {
  FXScrollbar* bar = shownBar(1000, 100, 10);
  FXEvent press = pointerAt(3, 90);
  send(bar, MsgLeftButtonPress, press);
  ASSERT_EQ(bar->getMode(), FXScrollbar::PressTroughAfter);
  bar->handle(nullptr, fxsel(MsgUngrabbed, 0), &press);
  EXPECT_EQ(bar->getMode(), 0);
  advanceMs(2000);
  EXPECT_EQ(bar->getPosition(), 100);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
