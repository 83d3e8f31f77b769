// The frame's border width, default sizes and setters.

#include "toolkit/layout/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/draw/theme.h"

#include "toolkit/layout/packer.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/stream_test_support.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

// Counts layout requests; the exposes count repaints.
template <typename Base>
class Counting : public Base {
 public:
  using Base::Base;
  void requestLayout() override {
    ++layoutRequests;
    Base::requestLayout();
  }
  int layoutRequests = 0;
};
using CountingFrame = Counting<FXFrame>;
using CountingPacker = Counting<FXPacker>;

class FrameTest : public wintest::WindowEventsTest {
 protected:
  // Creates and shows the tree, then drops the exposes that brought it up.
  void bringUp() {
    shell->create();
    showTree(shell);
    // Shows the frames' platform windows: they were made shown, so show() left them alone.
    walk();
    layouttest::countExposes(shell);
  }
};

TEST_F(FrameTest, BorderWidthAndDefaultSizesFollowTheStyle) {
  struct Case {
    uint32_t style;
    int32_t border;
  };
  const Case cases[] = {{FrameNone, 0},         {FrameInset, 1},   {FrameOutset, 1},
                        {FrameOutline, 1},      {FrameEtched, 2},  {FrameDoubleInset, 2},
                        {FrameDoubleOutset, 2}, {FrameEmbossed, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto* frame = new FXFrame(shell, c.style, 0, 0, 0, 0, 1, 2, 3, 4);
    EXPECT_EQ(frame->getBorderWidth(), c.border);
    EXPECT_EQ(frame->getDefaultWidth(), 1 + 2 + 2 * c.border);
    EXPECT_EQ(frame->getDefaultHeight(999), 3 + 4 + 2 * c.border);
    EXPECT_TRUE(frame->isShown());
    auto* packer = new FXPacker(shell, c.style, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0);
    EXPECT_EQ(packer->getBorderWidth(), c.border);
  }
}

TEST_F(FrameTest, StyleSetterRepaintsAndLaysOutOnlyWhenItMust) {
  struct Case {
    uint32_t from, to;
    int layoutRequests;
    bool repaints;
  };
  const Case cases[] = {
      {FrameInset, FrameInset, 0, false},      {FrameInset, FrameOutset, 0, true},
      {FrameInset, FrameDoubleInset, 1, true}, {FrameEtched, FrameEmbossed, 0, true},
      {FrameOutline, FrameNone, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.from << " -> " << c.to);
    auto* frame = new CountingFrame(shell, c.from | LayoutStretchX, 0, 0, 30, 20, 0, 0, 0, 0);
    bringUp();
    frame->setFrameStyle(c.to | PackUniformWidth);
    EXPECT_EQ(frame->layoutRequests, c.layoutRequests);
    EXPECT_EQ(layouttest::countExposes(frame) > 0, c.repaints);
    EXPECT_EQ(frame->getFrameStyle(), c.to);
    EXPECT_EQ(frame->getOptions(), c.to | LayoutStretchX) << "other bits kept, extra dropped";
    EXPECT_EQ(frame->getBorderWidth(), fxframeborderwidth(c.to));
    delete frame;
  }
}

TEST_F(FrameTest, PadAndColourSettersActOnlyOnAChange) {
  auto* frame = new CountingFrame(shell, FrameInset, 0, 0, 30, 20, 1, 1, 1, 1);
  bringUp();
  frame->setPadTop(1);
  frame->setBaseColor(frame->getBaseColor());
  EXPECT_EQ(frame->layoutRequests, 0);
  EXPECT_EQ(layouttest::countExposes(frame), 0);
  frame->setPadLeft(4);
  EXPECT_EQ(frame->layoutRequests, 1);
  EXPECT_GT(layouttest::countExposes(frame), 0);
  EXPECT_EQ(frame->getDefaultWidth(), 4 + 1 + 2);
  frame->setShadowColor(0x123456);
  EXPECT_EQ(frame->layoutRequests, 1);
  EXPECT_GT(layouttest::countExposes(frame), 0);
  EXPECT_EQ(frame->getShadowColor(), 0x123456u);
}

TEST_F(FrameTest, PackerSetters) {
  auto* packer = new CountingPacker(shell, FrameInset, 0, 0, 30, 20, 1, 1, 1, 1, 2, 2);
  bringUp();
  // The packer's style setter always lays out and repaints.
  packer->setFrameStyle(FrameInset);
  EXPECT_EQ(packer->layoutRequests, 1);
  EXPECT_GT(layouttest::countExposes(packer), 0);
  packer->setPackingHints(0);
  packer->setHSpacing(2);
  packer->setPadBottom(1);
  EXPECT_EQ(packer->layoutRequests, 1);
  EXPECT_EQ(layouttest::countExposes(packer), 0);
  packer->setPackingHints(PackUniformWidth | LayoutStretchX);
  EXPECT_EQ(packer->getPackingHints(), PackUniformWidth);
  EXPECT_EQ(packer->getOptions(), FrameInset | PackUniformWidth);
  packer->setVSpacing(7);
  EXPECT_EQ(packer->layoutRequests, 3);
  EXPECT_EQ(packer->getVSpacing(), 7);
}

TEST_F(FrameTest, OutlineIsTheBorderColourAllRoundAndTheInsideIsFilled) {
  open(wintest::kScreen640x32);
  shell = topLevel(0, 0, 100, 50);
  auto* frame = new FXFrame(shell, FrameOutline, 10, 10, 20, 10, 0, 0, 0, 0);
  frame->setBackColor(FXColorValue(0x00ff00));
  shell->create();
  showTree(shell);
  walk();
  const uint32_t border = frame->getBorderColor() & 0xffffff;
  EXPECT_NE(border, frame->getShadowColor() & 0xffffff);
  for (auto [x, y] : {std::pair{10, 10}, {29, 10}, {10, 19}, {29, 19}, {20, 10}, {29, 15}})
    EXPECT_EQ(screenColour(x, y), border) << x << "," << y;
  EXPECT_EQ(screenColour(11, 11), 0x00ff00u);
  EXPECT_EQ(screenColour(28, 18), 0x00ff00u);
}

TEST_F(FrameTest, PackerBorderIsTheShadowColourWithoutAThemeColour) {
  auto* packer = new FXPacker(shell, FrameOutline, 0, 0, 30, 20, 0, 0, 0, 0, 0, 0);
  uint32_t themed = 0;
  if (FXTheme* theme = application().getTheme()) {
    ASSERT_FALSE(theme->themeColor(themed, 8));
  }
  EXPECT_EQ(packer->getBorderColor(), application().getColor(3).getColor());
  EXPECT_EQ(packer->getShadowColor(), application().getColor(3).getColor());
}

// The packer's paint in its plainest form: the whole rectangle in the back colour, then the
// border over it.
class FillThenBorderPacker : public FXPacker {
 public:
  using FXPacker::FXPacker;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override {
    device->setForeColor(getBackColor().getColor());
    device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
    drawBorderByStyle(device, 0, 0, getWidth(), getHeight());
  }
};

// A packer fills only inside a border that covers its ring: every style, at sizes from roomy to
// narrower than two borders, leaves the pixels that filling everything first leaves.
TEST_F(FrameTest, PackerFillingInsideItsBorderLeavesTheSamePixels) {
  open(wintest::kScreen640x32);
  shell = topLevel(0, 0, 640, 200);
  const uint32_t styles[] = {FrameInset,       FrameOutset,       FrameOutline, FrameEtched,
                             FrameDoubleInset, FrameDoubleOutset, FrameEmbossed};
  const std::pair<int32_t, int32_t> sizes[] = {{20, 16}, {5, 5}, {4, 4}, {3, 7}, {2, 9}, {1, 1},
                                               {30, 2}};
  std::vector<std::pair<FXPacker*, FXPacker*>> pairs;
  int32_t x = 0;
  for (uint32_t style : styles) {
    int32_t y = 0;
    for (auto [w, h] : sizes) {
      FXPacker* fast = new FXPacker(shell, style, x, y, w, h, 0, 0, 0, 0, 0, 0);
      FXPacker* plain = new FillThenBorderPacker(shell, style, x + 40, y, w, h, 0, 0, 0, 0, 0, 0);
      for (FXPacker* packer : {fast, plain}) {
        packer->setBackColor(FXColorValue(0x00ff00));
        packer->setBaseColor(0x0000ff);
        packer->setHiliteColor(0xffff00);
        packer->setShadowColor(0x800000);
        packer->setBorderColor(0xff00ff);
      }
      pairs.emplace_back(fast, plain);
      y += h + 4;
    }
    x += 84;
  }
  shell->create();
  showTree(shell);
  walk();
  for (auto [fast, plain] : pairs) {
    SCOPED_TRACE(std::to_string(fast->getFrameStyle()) + " " + std::to_string(fast->getWidth()) +
                 "x" + std::to_string(fast->getHeight()));
    for (int32_t dy = 0; dy < fast->getHeight(); ++dy) {
      for (int32_t dx = 0; dx < fast->getWidth(); ++dx) {
        ASSERT_EQ(screenColour(fast->getX() + dx, fast->getY() + dy),
                  screenColour(plain->getX() + dx, plain->getY() + dy))
            << dx << "," << dy;
      }
    }
  }
}

TEST_F(FrameTest, ClassRecordsNameTheirBases) {
  auto* packer = new FXPacker(shell, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const struct {
    FXObject* object;
    const char* name;
    const FXClassSlot* base;
  } cases[] = {
      {new FXFrame(shell, 0, 0, 0, 0, 0, 0, 0, 0, 0), "FXFrame", &FXWindow::classSlot},
      {packer, "FXPacker", &FXComposite::classSlot},
      {new FXHorizontalFrame(packer, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), "FXHorizontalFrame",
       &FXPacker::classSlot},
      {new FXVerticalFrame(packer, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), "FXVerticalFrame",
       &FXPacker::classSlot},
  };
  for (const auto& c : cases) {
    const FXClassInfo* record = c.object->getClassInfo()->record;
    EXPECT_STREQ(record->getClassName(), c.name);
    EXPECT_EQ(record->getBaseClass(), c.base) << c.name;
  }
}

// The frame part after the window part: each colour as one little-endian 64-bit item (colour
// word, then flag word), then the 32-bit pads, spacings and border width.
TEST_F(FrameTest, SaveWritesTheFramePartFieldByField) {
  const fxtest::Bytes colours = {0x44, 0x33, 0x22, 0x11, 0, 0,    0,    0,    0x04, 0x03, 0x02,
                                 0x01, 0,    0,    0,    0, 0xcc, 0xbb, 0xaa, 0,    0,    0,
                                 0,    0,    1,    0,    0, 0,    0,    0,    0,    0};
  auto* frame = new FXFrame(shell, FrameDoubleInset, 0, 0, 30, 20, 1, 2, 3, 4);
  auto* packer = new FXPacker(shell, FrameInset, 0, 0, 30, 20, 5, 6, 7, 8, 9, 10);
  auto colour = [&](auto* window) {
    window->setBaseColor(0x11223344);
    window->setHiliteColor(0x01020304);
    window->setShadowColor(0x00aabbcc);
    window->setBorderColor(0x00000001);
  };
  colour(frame);
  colour(packer);
  struct Case {
    FXWindow* window;
    fxtest::Bytes items;
  } cases[] = {{frame, {3, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}},
               {packer, {7, 0, 0, 0, 8, 0, 0,  0, 5, 0, 0, 0, 6, 0,
                         0, 0, 9, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window->getClassInfo()->record->getClassName());
    const fxtest::Bytes all = fxtest::savedBytes([&](FXStream& s) { c.window->save(s); });
    const fxtest::Bytes windowPart =
        fxtest::savedBytes([&](FXStream& s) { c.window->FXWindow::save(s); });
    ASSERT_GE(all.size(), windowPart.size());
    fxtest::Bytes expected = colours;
    expected.insert(expected.end(), c.items.begin(), c.items.end());
    EXPECT_EQ(fxtest::hexText(fxtest::Bytes(all.begin() + windowPart.size(), all.end())),
              fxtest::hexText(expected));
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
