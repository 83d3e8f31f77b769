// The colour wheel: the spot's place for a hue and saturation, clicks inside and outside the disc,
// the notices of a press, and the disc's pixels.

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/controls/colour/color_wheel.h"
#include "toolkit/draw/image.h"
#include "toolkit/tests/controls/input_fixture.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

// A borderless wheel of 104 x 104: the dial fills it, radius 52.
class ColorWheelTest : public controlstest::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    target.answer = 0;
    wheel = new FXColorWheel(top, &target, 5, 0, 10, 10, 104, 104, 0, 0, 0, 0);
  }
  void makeWheel() { showShell(); }
  FXColorWheel* wheel = nullptr;
  wintest::RecordingTarget target;
};

TEST_F(ColorWheelTest, HueAndSaturationPlaceTheSpot) {
  makeWheel();
  ASSERT_EQ(wheel->getDialImage()->getWidth(), 104);
  struct Case {
    float hue;
    float saturation;
    int32_t x;
    int32_t y;
  };
  // Hue 0 and 360 lie left of the centre, 90 above it, 180 right, 270 below.
  for (const Case& c : {Case{0, 1, 0, 52}, Case{360, 1, 0, 52}, Case{90, 1, 52, 0},
                        Case{180, 1, 104, 52}, Case{270, 1, 52, 104}, Case{90, 0.5f, 52, 26},
                        Case{45, 0, 52, 52}}) {
    int32_t x = -1;
    int32_t y = -1;
    wheel->hsToSpot(x, y, c.hue, c.saturation);
    EXPECT_EQ(x, c.x) << c.hue << " " << c.saturation;
    EXPECT_EQ(y, c.y) << c.hue << " " << c.saturation;
  }
  wheel->changeSat(1.0f);
  wheel->changeHue(90.0f);
  EXPECT_EQ(wheel->getSpotX(), 52);
  EXPECT_EQ(wheel->getSpotY(), 0);
}

TEST_F(ColorWheelTest, OutOfRangeValuesAreClamped) {
  makeWheel();
  wheel->changeHue(400.0f);
  wheel->changeSat(-1.0f);
  wheel->changeVal(2.0f);
  EXPECT_EQ(wheel->getHue(), 360.0f);
  EXPECT_EQ(wheel->getSat(), 0.0f);
  EXPECT_EQ(wheel->getVal(), 1.0f);
}

TEST_F(ColorWheelTest, ClickOutsideTheDiscPutsTheSpotOnTheRim) {
  makeWheel();
  // The top-left corner lies outside the disc, up and left of the centre: hue 45.
  pressAt(wheel, 2, 2);
  releaseAt(wheel, 2, 2);
  EXPECT_FLOAT_EQ(wheel->getSat(), 1.0f);
  EXPECT_FLOAT_EQ(wheel->getHue(), 45.0f);
  EXPECT_EQ(wheel->getSpotX(), 15);
  EXPECT_EQ(wheel->getSpotY(), 15);
  // Inside, halfway to the right rim: hue 180, saturation 0.5.
  pressAt(wheel, 78, 52);
  releaseAt(wheel, 78, 52);
  EXPECT_FLOAT_EQ(wheel->getSat(), 0.5f);
  EXPECT_FLOAT_EQ(wheel->getHue(), 180.0f);
}

TEST_F(ColorWheelTest, PressWithoutMotionSendsChangedThenCommand) {
  makeWheel();
  pressAt(wheel, 30, 52);
  EXPECT_EQ(target.ofType(MsgChanged).size(), 1u);
  EXPECT_TRUE(target.ofType(MsgCommand).empty());
  moveTo(wheel, 31, 52);
  EXPECT_EQ(target.ofType(MsgChanged).size(), 2u);
  releaseAt(wheel, 31, 52);
  ASSERT_EQ(target.ofType(MsgCommand).size(), 1u);
  // The data is the wheel's hue, saturation and value.
  const auto* hsv = static_cast<const FXColorWheelValue*>(target.ofType(MsgCommand)[0].data);
  EXPECT_EQ(hsv->hue, wheel->getHue());
  EXPECT_EQ(hsv->value, 1.0f);
  // Motion after the release is not a drag.
  const size_t changes = target.ofType(MsgChanged).size();
  moveTo(wheel, 40, 40);
  EXPECT_EQ(target.ofType(MsgChanged).size(), changes);
}

TEST_F(ColorWheelTest, TheDiscAtValueOne) {
  makeWheel();
  const FXImage* dial = wheel->getDialImage();
  // Centre white; by the left rim hue 0 (red) at saturation 51/52; outside the back colour.
  EXPECT_EQ(dial->pixelAt(52, 52), 0xFFFFFFFFu);
  EXPECT_EQ(dial->pixelAt(1, 52), 0xFF0404FFu);
  EXPECT_EQ(dial->pixelAt(0, 0), wheel->getBackColor().getColor());
  wheel->changeVal(0.0f);
  EXPECT_EQ(dial->pixelAt(52, 52), 0xFF000000u);
}

TEST_F(ColorWheelTest, DiscGolden) {
  wheel->changeHue(120.0f);
  wheel->changeSat(0.6f);
  makeWheel();
  int32_t x = 0;
  int32_t y = 0;
  toScreen(wheel, x, y);
  EXPECT_TRUE(screenMatches("colour_wheel_disc", x, y, 104, 104));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
