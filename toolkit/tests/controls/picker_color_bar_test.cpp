// The picker's two-press pick of a screen point and the colour bar's value picking, driven by
// pointer records through the application's loop; one golden of a horizontal bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/controls/color_bar.h"
#include "toolkit/controls/picker.h"
#include "toolkit/draw/image.h"
#include "toolkit/tests/controls/controls_fixture.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::ControlTest;

// Keeps what the notifications point to, which lives only during the call.
class ValueTarget : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    const uint32_t type = fxseltype(selector);
    if (type == MsgChanged || type == MsgCommand) {
      types.push_back(type);
      if (picker) points.push_back(*static_cast<FXPickedPoint*>(data));
      if (!picker) values.push_back(static_cast<FXColorBarValue*>(data)->value);
    }
    return 0;
  }
  size_t count(uint32_t type) const { return size_t(std::count(types.begin(), types.end(), type)); }
  void clear() {
    types.clear();
    points.clear();
    values.clear();
  }
  bool picker = false;
  std::vector<uint32_t> types;
  std::vector<FXPickedPoint> points;
  std::vector<float> values;
};

class PickerTest : public ControlTest {};

TEST_F(PickerTest, SecondPressEndsThePickAtTheScreenPoint) {
  ValueTarget target;
  target.picker = true;
  auto* picker = new FXPicker(top, FXUnicodeString::fromUtf16(u"Pick"), nullptr, &target, 5, 0, 10,
                              10, 60, 24, 2, 2, 2, 2);
  EXPECT_EQ(picker->getDragCursor(), application().getCursor(FXPicker::PickCursor));
  showShell();
  int x, y;
  centreOf(picker, x, y);
  leftPress(x, y);
  leftRelease(x, y);
  EXPECT_TRUE(target.types.empty());
  EXPECT_EQ(picker->getState(), StateDown);
  EXPECT_TRUE(picker->grabbed());

  pointerTo(200, 150);
  pointerTo(250, 170);
  leftPress(260, 180);
  ASSERT_EQ(target.types, (std::vector<uint32_t>{MsgChanged, MsgChanged, MsgCommand}));
  EXPECT_EQ(target.points[0].x, 200);
  EXPECT_EQ(target.points[1].y, 170);
  EXPECT_EQ(target.points[2].x, 260);
  EXPECT_EQ(target.points[2].y, 180);
  EXPECT_EQ(picker->getState(), StateUp);
  EXPECT_FALSE(picker->grabbed());

  // Picking is over: motion reports nothing.
  leftRelease(260, 180);
  pointerTo(100, 100);
  EXPECT_EQ(target.types.size(), 3u);
}

class ColorBarTest : public ControlTest {
 protected:
  // The bar's window point on the screen.
  void screenPoint(const FXWindow* window, int wx, int wy, int& x, int& y) {
    int16_t sx = int16_t(wx);
    int16_t sy = int16_t(wy);
    window->translateToScreen(sx, sy);
    x = sx;
    y = sy;
  }
  void click(const FXWindow* window, int wx, int wy) {
    int x, y;
    screenPoint(window, wx, wy, x, y);
    leftPress(x, y);
    leftRelease(x, y);
  }
  ValueTarget target;
};

TEST_F(ColorBarTest, VerticalBarValueFromTopToBottom) {
  // Image 36 x 100 at 2, 2: the marker's span is 96 pixels.
  auto* bar = new FXColorBar(top, &target, 7, ColorBarVertical, 10, 10, 40, 104, 0, 0, 0, 0);
  showShell();
  ASSERT_EQ(bar->getBarImage()->getHeight(), 100);
  struct Case {
    int y;
    float value;
  };
  for (const Case& c : {Case{4, 1.0f}, Case{2, 1.0f}, Case{52, 0.5f}, Case{100, 0.0f},
                        Case{101, 0.0f}, Case{4, 1.0f}}) {
    click(bar, 20, c.y);
    EXPECT_FLOAT_EQ(bar->getVal(), c.value) << c.y;
  }
  // Top row white at value 1 (saturation 0), bottom row black.
  EXPECT_EQ(bar->getBarImage()->pixelAt(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(bar->getBarImage()->pixelAt(0, 99), 0xFF000000u);
}

TEST_F(ColorBarTest, OnePixelImageShowsNoGradientAndTakesNoClick) {
  auto* bar = new FXColorBar(top, &target, 7, ColorBarVertical, 10, 10, 40, 5, 0, 0, 0, 0);
  showShell();
  ASSERT_EQ(bar->getBarImage()->getHeight(), 1);
  bar->setHue(200.0f);
  bar->setSat(1.0f);
  EXPECT_EQ(bar->getBarImage()->pixelAt(0, 0), 0u);
  click(bar, 20, 3);
  EXPECT_FLOAT_EQ(bar->getVal(), 1.0f);
  EXPECT_TRUE(target.types.empty());
}

TEST_F(ColorBarTest, ReleaseCommandsOnlyAfterMovement) {
  // Horizontal, image 100 x 26 at 2, 2: window x 100 is value 1, x 52 is 0.5.
  auto* bar = new FXColorBar(top, &target, 7, 0, 10, 10, 104, 30, 0, 0, 0, 0);
  showShell();
  int x, y;
  screenPoint(bar, 100, 15, x, y);

  leftPress(x, y);
  leftRelease(x, y);
  EXPECT_TRUE(target.types.empty());

  leftPress(x, y);
  pointerTo(x + 1, y);
  leftRelease(x + 1, y);
  EXPECT_EQ(target.types, (std::vector<uint32_t>{MsgCommand}));

  target.clear();
  screenPoint(bar, 52, 15, x, y);
  leftPress(x, y);
  leftRelease(x, y);
  EXPECT_EQ(target.types, (std::vector<uint32_t>{MsgChanged, MsgCommand}));
  EXPECT_FLOAT_EQ(target.values.back(), 0.5f);
  EXPECT_FALSE(bar->grabbed());
}

TEST_F(ColorBarTest, SettersClampAndAnswerQueries) {
  auto* bar = new FXColorBar(top, &target, 7, 0, 10, 10, 104, 30, 0, 0, 0, 0);
  bar->setHue(400.0f);
  bar->setSat(-1.0f);
  bar->setVal(2.0f);
  EXPECT_FLOAT_EQ(bar->getHue(), 360.0f);
  EXPECT_FLOAT_EQ(bar->getSat(), 0.0f);
  EXPECT_FLOAT_EQ(bar->getVal(), 1.0f);
  EXPECT_EQ(bar->getDefaultWidth(), 5);
  EXPECT_EQ(bar->getDefaultHeight(0), 34);
  bar->setBarStyle(ColorBarVertical);
  EXPECT_EQ(bar->getDefaultWidth(), 34);

  // The help text goes only to a query while help is wanted.
  wintest::RecordingTarget asker;
  bar->setHelpText(FXUnicodeString::fromUtf16(u"Value"));
  EXPECT_EQ(bar->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryHelp), nullptr), 0);
  bar->setFlagBits(FXWindow::FlagHelp, true);
  EXPECT_EQ(bar->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryHelp), nullptr), 1);
  ASSERT_EQ(asker.received.size(), 1u);
  EXPECT_EQ(asker.received[0].identifier, uint32_t(FXWindow::IdSetStringValue));
  EXPECT_EQ(bar->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 0);
}

TEST_F(ColorBarTest, TheStreamFormFollowsTheFrameWithImageValuesTipAndHelp) {
  auto* bar = new FXColorBar(top, &target, 7, 0, 10, 10, 104, 30, 0, 0, 0, 0);
  bar->setHue(120.0f);
  bar->setSat(0.5f);
  bar->setTipText(FXUnicodeString::fromUtf16(u"T"));
  // The image is the stream's container: a reference to it is object 0.
  FXObject* image = bar->getBarImage();
  const fxtest::Bytes all = fxtest::savedBytes([&](FXStream& s) { bar->save(s); }, image);
  const fxtest::Bytes framePart =
      fxtest::savedBytes([&](FXStream& s) { bar->FXFrame::save(s); }, image);
  ASSERT_GE(all.size(), framePart.size());
  const fxtest::Bytes expected = {0, 0, 0,    0x80,          // the image, object 0
                                  0, 0, 0xF0, 0x42,          // hue 120
                                  0, 0, 0,    0x3F,          // saturation 0.5
                                  0, 0, 0x80, 0x3F,          // value 1
                                  1, 0, 0,    0,    'T', 0,  // tip
                                  0, 0, 0,    0};            // help
  EXPECT_EQ(fxtest::hexText(fxtest::Bytes(all.begin() + long(framePart.size()), all.end())),
            fxtest::hexText(expected));
}

TEST_F(ColorBarTest, HorizontalBarGolden) {
  if (!controlstest::kSkinnedLook) GTEST_SKIP() << "the golden is taken at 32 bits per pixel";
  themeOption = "2";
  open(controlstest::kControlsScreen);
  makeTop();
  auto* bar = new FXColorBar(top, nullptr, 0, FrameInset, 10, 10, 48, 16, 0, 0, 0, 0);
  bar->setHue(120.0f);
  bar->setSat(0.8f);
  bar->setVal(0.5f);
  showShell();
  int x, y;
  screenPoint(bar, 0, 0, x, y);
  EXPECT_TRUE(screenMatches("colour_bar_horizontal", x, y, 48, 16));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
