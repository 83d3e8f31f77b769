// The scroll bar's numbers: thumb size and place, clamping of range, page and position, what a
// press on each part does, the value commands, and the corner that ignores enable and disable.

#include "toolkit/layout/scrollbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/layout/scroll_corner.h"
#include "toolkit/tests/layout/scroll_fixture.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using scrolltest::positionOf;
using wintest::RecordingTarget;

class ScrollbarTest : public scrolltest::ScrollTest {
 protected:
  FXScrollbar* bar(uint32_t options, int32_t width, int32_t height) {
    return new FXScrollbar(shell, &target, 7, options, 0, 0, width, height);
  }
  RecordingTarget target;
};

struct ThumbCase {
  const char* what;
  uint32_t options;
  int32_t width, height;
  int32_t range, page, position;
  int32_t thumbSize, thumbPosition, storedPosition;
};

TEST_F(ScrollbarTest, ThumbSizeAndPlaceForRangePageAndPosition) {
  const ThumbCase cases[] = {
      {"7 pixels raised to 8", ScrollbarHorizontal, 100, 15, 1000, 100, 450, 8, 46, 450},
      {"page equal to range", ScrollbarHorizontal, 100, 15, 1000, 1000, 500, 70, 15, 0},
      {"vertical, the same numbers", 0, 15, 100, 1000, 100, 450, 8, 46, 450},
      {"position past the end", 0, 15, 100, 1000, 100, 5000, 8, 77, 900},
      {"negative position", 0, 15, 100, 1000, 100, -5, 8, 15, 0},
      // page * travel is 3e10 and 1.5e11 here: past 32 bits.
      {"billions, page a million", 0, 15, 30030, 2000000000, 1000000, 0, 15, 15, 0},
      {"billions, page most of it", 0, 15, 130, 2000000000, 1500000000, 250000000, 75, 27,
       250000000},
  };
  for (const ThumbCase& c : cases) {
    SCOPED_TRACE(c.what);
    FXScrollbar* made = bar(c.options, c.width, c.height);
    made->setRange(c.range);
    made->setPage(c.page);
    made->setPosition(c.position);
    EXPECT_EQ(made->getThumbSize(), c.thumbSize);
    EXPECT_EQ(made->getThumbPosition(), c.thumbPosition);
    EXPECT_EQ(made->getPosition(), c.storedPosition);
  }
}

TEST_F(ScrollbarTest, RangeBelowOneForcesPageAndPositionBack) {
  struct Start {
    int32_t page, position;
  };
  // The second start has the page already at 1: the position must still come back.
  for (const Start start : {Start{50, 30}, Start{1, 50}}) {
    FXScrollbar* made = bar(0, 15, 100);
    made->setPage(start.page);
    made->setPosition(start.position);
    made->setRange(0);
    EXPECT_EQ(made->getRange(), 1);
    EXPECT_EQ(made->getPage(), 1);
    EXPECT_EQ(made->getPosition(), 0);
  }
  FXScrollbar* made = bar(0, 15, 100);
  made->setLine(0);
  EXPECT_EQ(made->getLine(), 1);
  made->setPage(500);
  EXPECT_EQ(made->getPage(), 100);
}

struct PressCase {
  const char* what;
  uint32_t press;
  int32_t y;
  uint32_t state;
  int32_t position;
  uint8_t mode;
};

// A vertical bar 15 x 115: range 1000, page 100, line 10 at position 450 puts the 8-pixel thumb
// at 53.
TEST_F(ScrollbarTest, PressOnEachPartStepsAndSetsTheMode) {
  const PressCase cases[] = {
      {"left, back arrow", MsgLeftButtonPress, 5, 0, 440, FXScrollbar::PressBackArrow},
      {"left, forward arrow", MsgLeftButtonPress, 110, 0, 460, FXScrollbar::PressForwardArrow},
      {"left, trough before", MsgLeftButtonPress, 30, 0, 350, FXScrollbar::PressTroughBefore},
      {"left, trough after", MsgLeftButtonPress, 90, 0, 550, FXScrollbar::PressTroughAfter},
      {"left, thumb", MsgLeftButtonPress, 55, 0, 450, FXScrollbar::PressThumb},
      {"left, thumb with Shift", MsgLeftButtonPress, 55, FXStateShift, 450, FXScrollbar::PressFine},
      {"right, back arrow", MsgRightButtonPress, 5, 0, 449, FXScrollbar::PressBackArrow},
      {"right, forward arrow", MsgRightButtonPress, 110, 0, 451, FXScrollbar::PressForwardArrow},
      {"right, trough before", MsgRightButtonPress, 30, 0, 440, FXScrollbar::PressTroughBefore},
      {"right, trough after", MsgRightButtonPress, 90, 0, 460, FXScrollbar::PressTroughAfter},
      {"right, thumb", MsgRightButtonPress, 55, 0, 450, FXScrollbar::PressFine},
  };
  target.answer = 0;
  FXScrollbar* made = bar(0, 15, 115);
  realise();
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.what);
    made->setRange(1000);
    made->setPage(100);
    made->setLine(10);
    made->setPosition(450);
    ASSERT_EQ(made->getThumbPosition(), 53);
    target.received.clear();
    FXEvent event = pointerAt(3, c.y, c.state);
    EXPECT_EQ(send(made, c.press, event), 1);
    EXPECT_EQ(made->getPosition(), c.position);
    EXPECT_EQ(made->getMode(), c.mode);
    EXPECT_EQ(target.ofType(MsgChanged).size(), c.position != 450 ? 1u : 0u);
    const uint32_t release =
        c.press == MsgLeftButtonPress ? MsgLeftButtonRelease : MsgRightButtonRelease;
    send(made, release, event);
    EXPECT_EQ(made->getMode(), 0);
    EXPECT_EQ(target.ofType(MsgCommand).size(), c.position != 450 ? 1u : 0u);
  }
}

TEST_F(ScrollbarTest, ATargetThatTakesThePressLeavesTheBarAlone) {
  FXScrollbar* made = bar(0, 15, 115);
  realise();
  FXEvent event = pointerAt(3, 110);
  EXPECT_EQ(send(made, MsgLeftButtonPress, event), 1);
  EXPECT_EQ(made->getMode(), 0);
  EXPECT_EQ(made->getPosition(), 0);
  send(made, MsgLeftButtonRelease, event);
}

TEST_F(ScrollbarTest, ThumbDragFollowsThePointerAndFineDragMovesByPixels) {
  target.answer = 0;
  FXScrollbar* made = bar(0, 15, 115);
  made->setRange(1000);
  made->setPage(100);
  realise();
  FXEvent press = pointerAt(3, 17);
  send(made, MsgLeftButtonPress, press);
  ASSERT_EQ(made->getMode(), FXScrollbar::PressThumb);
  // The thumb's top goes from 15 to 45: (30 * 900 + 38) / 77.
  FXEvent motion = pointerAt(3, 47);
  EXPECT_EQ(send(made, MsgMotion, motion), 1);
  EXPECT_EQ(made->getThumbPosition(), 45);
  EXPECT_EQ(made->getPosition(), 351);
  // Shift turns the rest of the drag fine: 5 pixels are 5 units.
  FXEvent fine = pointerAt(3, 52, FXStateShift);
  fine.lastY = 47;
  EXPECT_EQ(send(made, MsgMotion, fine), 1);
  EXPECT_EQ(made->getMode(), FXScrollbar::PressFine);
  EXPECT_EQ(made->getPosition(), 356);
  send(made, MsgLeftButtonRelease, fine);
  ASSERT_EQ(target.ofType(MsgCommand).size(), 1u);
  EXPECT_EQ(positionOf(target.ofType(MsgCommand)[0]), 356);
}

TEST_F(ScrollbarTest, ValueCommandsSetAndReadPositionAndRange) {
  FXScrollbar* made = bar(0, 15, 100);
  made->setPage(10);
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetValue), reinterpret_cast<void*>(40));
  EXPECT_EQ(made->getPosition(), 40);
  int32_t value = 70;
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  value = 0;
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetIntValue), &value);
  EXPECT_EQ(value, 70);
  int32_t limits[2] = {5, 50};
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIntRange), limits);
  EXPECT_EQ(made->getRange(), 50);
  EXPECT_EQ(made->getPosition(), 40);
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetIntRange), limits);
  EXPECT_EQ(limits[0], 0);
  EXPECT_EQ(limits[1], 50);
}

TEST_F(ScrollbarTest, DefaultSizesAroundTheThemeWidth) {
  EXPECT_EQ(bar(ScrollbarHorizontal, 0, 0)->getDefaultWidth(), 38);
  EXPECT_EQ(bar(ScrollbarHorizontal, 0, 0)->getDefaultHeight(0), 15);
  EXPECT_EQ(bar(0, 0, 0)->getDefaultWidth(), 15);
  EXPECT_EQ(bar(0, 0, 0)->getDefaultHeight(0), 38);
}

// After the window part: the three colours as 64-bit items (colour word, then flags), then range,
// page, line and position as 32 bits, little-endian.
TEST_F(ScrollbarTest, SaveWritesTheBarPartFieldByField) {
  FXScrollbar* made = bar(0, 15, 100);
  made->setHiliteColor(0x01020304);
  made->setShadowColor(0x00aabbcc);
  made->setBorderColor(0x00000001);
  made->setRange(300);
  made->setPage(20);
  made->setLine(5);
  made->setPosition(258);
  const fxtest::Bytes all = fxtest::savedBytes([&](FXStream& s) { made->save(s); });
  const fxtest::Bytes windowPart =
      fxtest::savedBytes([&](FXStream& s) { made->FXWindow::save(s); });
  ASSERT_GE(all.size(), windowPart.size());
  const fxtest::Bytes expected = {4,  3, 2, 1, 0, 0, 0, 0, 0xcc, 0xbb, 0xaa, 0, 0, 0,
                                  0,  0, 1, 0, 0, 0, 0, 0, 0,    0,    0x2c, 1, 0, 0,
                                  20, 0, 0, 0, 5, 0, 0, 0, 0x02, 1,    0,    0};
  EXPECT_EQ(fxtest::hexText(fxtest::Bytes(all.begin() + windowPart.size(), all.end())),
            fxtest::hexText(expected));
}

TEST_F(ScrollbarTest, CornerStaysEnabledThroughDisable) {
  auto* corner = new FXScrollCorner(shell);
  corner->disable();
  EXPECT_TRUE(corner->isEnabled());
  EXPECT_TRUE(corner->isShown());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
