// Scheduling repaints, the two paint operations and the back buffer with its valid region.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/theme.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace wintest;

// A device on a window that counts what reaches it.
class CountingDevice : public FXPaintDevice {
 public:
  explicit CountingDevice(FXWindow* window) : FXPaintDevice(window->getApp(), true) {
    begin(window);
  }
  using FXPaintDevice::drawImage;
  void drawImage(const FXRectangle& area, const FXImage* image, int32_t sx, int32_t sy) override {
    ++copies;
    FXPaintDevice::drawImage(area, image, sx, sy);
  }
  void paintRect(int32_t x, int32_t y, int32_t w, int32_t h) override {
    ++fills;
    FXPaintDevice::paintRect(x, y, w, h);
  }
  int copies = 0;
  int fills = 0;
};

class BufferedWindow : public CountingWindow {
 public:
  BufferedWindow(FXWindow* parent, int32_t x, int32_t y, int32_t w, int32_t h)
      : CountingWindow(parent, 0, x, y, w, h) {
    flags |= FlagDoubleBuffered;
  }
};

// Counts which of the two paint operations the paint pass chose.
class ChoiceWindow : public FXWindow {
 public:
  using FXWindow::FXWindow;
  void paint(FXPaintDevice*, const FXRectangle&) override { ++paints; }
  void paintEvent(FXPaintDevice*, const FXRectangle&) override { ++paintEvents; }
  int paints = 0;
  int paintEvents = 0;
};

// Left, top, right and bottom (exclusive).
using Box = std::array<int, 4>;

class WindowPaint : public WindowEventsTest {
 protected:
  // The bounds, in window coordinates, of every pending expose of `window`, taking them all.
  static Box takeExposes(FXWindow* window) {
    Box bounds{0, 0, 0, 0};
    bool any = false;
    GrInputEvent event;
    for (int taken = 0; taken < 10000 && GrTakeExpose(&event); ++taken) {
      if (event.window != window->platformWindow() || event.x2 <= event.x1) continue;
      bounds = any ? Box{std::min(bounds[0], event.x1), std::min(bounds[1], event.y1),
                         std::max(bounds[2], event.x2), std::max(bounds[3], event.y2)}
                   : Box{event.x1, event.y1, event.x2, event.y2};
      any = true;
    }
    return bounds;
  }
  void drainExposes() { takeExposes(shell); }
};

TEST_F(WindowPaint, UpdateRectClipsToTheWindow) {
  auto* window = new FXWindow(shell, 0, 20, 30, 100, 50);
  shell->create();
  showTree(shell);
  struct Case {
    int32_t x, y, w, h;
    Box expose;  // empty: nothing scheduled
  } cases[] = {
      {-30, 0, 30, 10, {}},
      {0, -20, 10, 20, {}},
      {100, 0, 5, 5, {}},
      {0, 50, 5, 5, {}},
      {10, 10, 0, 5, {}},
      {10, 10, 5, -1, {}},
      {-10, -10, 30, 30, {0, 0, 20, 20}},
      {90, 40, 20, 20, {90, 40, 100, 50}},
      {-5, 5, 200, 10, {0, 5, 100, 15}},
      {10, 10, 5, 5, {10, 10, 15, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    drainExposes();
    window->updateRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(takeExposes(window), c.expose);
  }
}

TEST_F(WindowPaint, AWindowlessChildsUpdateReachesItsParentMovedAndUnclipped) {
  auto* parent = container(shell, 0, 0, 200, 100);
  auto* child = new FXWindow(parent, 0, 10, 5, 20, 20);
  child->makeWindowless();
  shell->create();
  showTree(shell);
  ASSERT_FALSE(child->hasPlatformWindow());
  drainExposes();
  // Left of and past the child's own edges, within the parent's.
  child->updateRect(-5, 0, 100, 10);
  EXPECT_EQ(takeExposes(parent), (Box{5, 5, 105, 15}));
  child->update();
  EXPECT_EQ(takeExposes(parent), (Box{10, 5, 30, 25}));
}

TEST_F(WindowPaint, PaintPassRunsTheOperationThatTheThemeChose) {
  auto* window = new ChoiceWindow(shell, 0, 0, 0, 40, 40);
  shell->create();
  const FXPaintChoice before = fxpaintchoice();
  fxsetpaintchoice(FXPaintChoice::Paint);
  window->paintTree(FXRectangle(0, 0, 10, 10));
  EXPECT_EQ(window->paints, 1);
  EXPECT_EQ(window->paintEvents, 0);
  fxsetpaintchoice(FXPaintChoice::PaintEvent);
  window->paintTree(FXRectangle(0, 0, 10, 10));
  EXPECT_EQ(window->paints, 1);
  EXPECT_EQ(window->paintEvents, 1);
  fxsetpaintchoice(before);
}

// A composite hands a windowless child a device clipped to what earlier children left uncovered;
// the child's pass narrows that clip, never widens it.
TEST_F(WindowPaint, PaintPassOnAGivenDeviceKeepsItsNarrowerClip) {
  auto* window = new CountingWindow(shell, 0, 0, 0, 40, 40);
  shell->create();
  showTree(shell);
  CountingDevice device(window);
  device.clipToRect(0, 0, 10, 30);
  window->paintTree(FXRectangle(5, 5, 30, 10), &device);
  ASSERT_EQ(window->painted.size(), 1u);
  FXRectangle clip;
  device.clipBounds(clip);
  EXPECT_EQ(clip, FXRectangle(5, 5, 5, 10));
}

TEST_F(WindowPaint, PlainPaintFillsWithTheBackColourButAWindowlessOneFillsNothing) {
  auto* window = container(shell, 0, 0, 40, 40);
  auto* windowless = child(window, 0, 0, 10, 10);
  windowless->makeWindowless();
  shell->create();
  CountingDevice device(window);
  window->paint(&device, FXRectangle(0, 0, 5, 5));
  EXPECT_EQ(device.fills, 1);
  EXPECT_EQ(device.foreColor(), window->getBackColor().getColor());
  windowless->paint(&device, FXRectangle(0, 0, 5, 5));
  windowless->paintEvent(&device, FXRectangle(0, 0, 5, 5));
  EXPECT_EQ(device.fills, 1);
}

TEST_F(WindowPaint, DoubleBufferedPaintOfAValidRectangleOnlyCopies) {
  auto* window = new BufferedWindow(shell, 0, 0, 60, 40);
  shell->create();
  const FXRectangle whole(0, 0, 60, 40);
  const FXRectangle part(10, 10, 20, 20);
  {
    CountingDevice device(window);
    window->paintTree(whole, &device);
    EXPECT_EQ(window->painted.size(), 1u);
    EXPECT_EQ(device.copies, 1);
    EXPECT_EQ(device.fills, 0);
  }
  ASSERT_NE(window->getBackBuffer(), nullptr);
  EXPECT_EQ(window->getBackBuffer()->getWidth(), 60);
  EXPECT_EQ(window->getValidRegion(), FXRegion::fromRect(0, 0, 60, 40));
  {
    CountingDevice device(window);
    window->paintTree(part, &device);
    EXPECT_EQ(window->painted.size(), 1u);
    EXPECT_EQ(device.copies, 1);
    EXPECT_EQ(device.fills, 0);
  }
  // An update of a piece makes the next pass redraw, with the whole rectangle asked for.
  window->updateRect(15, 15, 2, 2);
  EXPECT_FALSE(window->getValidRegion().contains(15, 15));
  {
    CountingDevice device(window);
    window->paintTree(part, &device);
    ASSERT_EQ(window->painted.size(), 2u);
    EXPECT_EQ(window->painted.back(), part);
    EXPECT_EQ(device.copies, 1);
  }
  EXPECT_EQ(window->getValidRegion(), FXRegion::fromRect(0, 0, 60, 40));

  // Without a given device the pass makes its own; invalidate drops the buffer.
  window->paintTree(part);
  EXPECT_EQ(window->painted.size(), 2u);
  window->invalidate();
  EXPECT_EQ(window->getBackBuffer(), nullptr);
  window->paintTree(part);
  EXPECT_EQ(window->painted.size(), 3u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
