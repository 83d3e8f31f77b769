// The segment bar: clamping of both edges, limits, drags of either grip, zones, the value
// commands, a bar too narrow for its margins, and its picture with both grips.

#include "widgets/controls/follow_box.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "widgets/tests/view/view_fixture.h"

namespace VELMORA_TEST_FILE {

constexpr uint32_t kBothGrips = FollowBoxLeftGrip | FollowBoxRightGrip;

class FollowBoxTest : public viewtest::ViewTest {
 protected:
  FXVFollowBox* make(uint32_t options, int32_t width = 220, int32_t height = 40) {
    makeTop(300, 100);
    bar = new FXVFollowBox(top, &target, 9, options, 10, 10, width, height);
    showTop();
    bar->layout();
    target.received.clear();
    // The target lets the bar have the presses and releases offered to it.
    target.answer = 0;
    return bar;
  }
  // Presses inside a grip or the segment, drags to x and lets go.
  void drag(int32_t fromX, int32_t toX) {
    const int32_t y = bar->getHeight() / 2;
    moveTo(bar, fromX, y);
    pressAt(bar, fromX, y);
    moveTo(bar, toX, y);
    releaseAt(bar, toX, y);
  }
  int32_t leftGripX() const { return bar->getSegmentX() - 3; }
  int32_t rightGripX() const { return bar->getSegmentX() + bar->getSegmentWidth() + 3; }

  wintest::RecordingTarget target;
  FXVFollowBox* bar = nullptr;
};

TEST_F(FollowBoxTest, GripsStopAtTheMinimumLengthAndTheTotal) {
  make(kBothGrips);
  EXPECT_EQ(bar->getStart(), 10000u);
  EXPECT_EQ(bar->getEnd(), 15000u);
  EXPECT_EQ(bar->getTotal(), 20000u);
  drag(leftGripX(), 290);
  EXPECT_EQ(bar->getStart(), 11000u);
  EXPECT_FALSE(target.ofType(MsgChanged).empty());
  drag(rightGripX(), 290);
  EXPECT_EQ(bar->getEnd(), 20000u);
  EXPECT_EQ(bar->getDragMode(), FXVFollowBox::DragNone);
}

TEST_F(FollowBoxTest, LimitsReclampTheSegment) {
  make(kBothGrips);
  bar->setLimits(6000, 8000);
  EXPECT_EQ(bar->getStart(), 9000u);
  EXPECT_EQ(bar->getEnd(), 15000u);
  // An end below the minimum length puts the start at 0 instead of wrapping.
  bar->setLimits(0, 20000);
  bar->setStart(0);
  bar->setEnd(100);
  bar->setLimits(500, 20000);
  EXPECT_EQ(bar->getStart(), 0u);
  EXPECT_EQ(bar->getEnd(), 500u);
}

TEST_F(FollowBoxTest, ValueCommandsFollowTheGrips) {
  struct Case {
    uint32_t options;
    uint32_t expected;
  };
  for (const Case& c : {Case{FollowBoxRightGrip, 15000}, Case{FollowBoxLeftGrip, 10000},
                        Case{FollowBoxMoveSegment, 10000}}) {
    make(c.options);
    uint32_t value = 0;
    bar->handle(nullptr, fxsel(MsgCommand, FXVFollowBox::IdGetValue), &value);
    EXPECT_EQ(value, c.expected) << std::hex << c.options;
    delete top;
    top = nullptr;
  }
  make(FollowBoxMoveSegment);
  uint32_t moved = 12000;
  bar->handle(nullptr, fxsel(MsgCommand, FXVFollowBox::IdSetValue), &moved);
  // The start stops at end - minimum length, and the end follows by as much.
  EXPECT_EQ(bar->getStart(), 11000u);
  EXPECT_EQ(bar->getEnd(), 16000u);
  uint32_t limits[2] = {1000, 9000};
  bar->handle(nullptr, fxsel(MsgCommand, FXVFollowBox::IdSetLimits), limits);
  uint32_t read[2] = {};
  bar->handle(nullptr, fxsel(MsgCommand, FXVFollowBox::IdGetLimits), read);
  EXPECT_EQ(read[0], 1000u);
  EXPECT_EQ(read[1], 9000u);
}

TEST_F(FollowBoxTest, ZonesComeFromTheGripsAndMargins) {
  make(kBothGrips | FrameInset);
  const int32_t b = bar->getBorderWidth();
  const int32_t y = bar->getHeight() / 2;
  EXPECT_EQ(bar->hitTest(leftGripX(), y), FXVFollowBox::LeftHandle);
  EXPECT_EQ(bar->hitTest(rightGripX(), y), FXVFollowBox::RightHandle);
  EXPECT_EQ(bar->hitTest(bar->getSegmentX() + 5, y), FXVFollowBox::Segment);
  EXPECT_EQ(bar->hitTest(b + 3, y), FXVFollowBox::LeftMarginZone);
  EXPECT_EQ(bar->hitTest(bar->getWidth() - b - 3, y), FXVFollowBox::RightMarginZone);
  EXPECT_EQ(bar->hitTest(bar->getSegmentX() + 5, bar->getHeight() - b), FXVFollowBox::None);
  EXPECT_EQ(bar->hitTest(bar->getSegmentX() + 5, bar->getHeight() - 1), FXVFollowBox::None);
}

TEST_F(FollowBoxTest, AZeroTotalPlacesNothing) {
  make(kBothGrips);
  const int32_t x = bar->getSegmentX();
  const int32_t w = bar->getSegmentWidth();
  bar->setTotal(0);
  bar->layout();
  walk();
  EXPECT_EQ(bar->getSegmentX(), x);
  EXPECT_EQ(bar->getSegmentWidth(), w);
}

TEST_F(FollowBoxTest, ABarNarrowerThanItsMarginsIsSafe) {
  make(kBothGrips | FollowBoxMoveSegment, 10);
  EXPECT_LE(bar->getPixelRange(), 0);
  drag(5, 9);
  drag(2, 8);
  EXPECT_EQ(bar->getEnd() - bar->getStart(), 5000u);
}

TEST_F(FollowBoxTest, PictureWithBothGrips) {
  make(kBothGrips);
  EXPECT_TRUE(windowMatches(bar, "follow_box_grips"));
}

}  // namespace VELMORA_TEST_FILE
