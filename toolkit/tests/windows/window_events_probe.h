#pragma once
// Windows that take the focus or count their paint calls, and a fixture with a top-level window
// to hang them under, for the tests of focus, grabs, input and painting.

#include <vector>

#include "toolkit/app/app_core.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/tests/windows/window_fixture.h"
#include "toolkit/windows/window.h"

namespace wintest {

// A child that takes the focus, as widgets that take keys do.
class FocusableWindow : public FXWindow {
 public:
  using FXWindow::FXWindow;
  bool canFocus() const override { return true; }
};

// A window that keeps the rectangles its paint calls covered.
class CountingWindow : public FXWindow {
 public:
  using FXWindow::FXWindow;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override {
    painted.push_back(rectangle);
    FXWindow::paint(device, rectangle);
  }
  std::vector<FXRectangle> painted;
};

// A top-level window at 10, 10 of 300 x 200, not created.
class WindowEventsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    shell = topLevel(10, 10, 300, 200);
  }
  // Lays out and shows the window and its subtree, so that the platform windows appear.
  static void showTree(FXWindow* window) {
    window->layout();
    window->show();
    for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
      showTree(child);
  }
  FXAppCore& core() { return *app->getCore(); }
  size_t count(const RecordingTarget& target, uint32_t type) { return target.ofType(type).size(); }

  TestContainer* shell = nullptr;
};

}  // namespace wintest
