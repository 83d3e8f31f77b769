#pragma once
// Windows that take the focus or count their paint calls, and a fixture with a top-level window
// to hang them under, for the tests of focus, grabs, input and painting.

#include <cstdint>
#include <vector>

#include "graphics/input_event.h"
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
  // Records as the graphics layer makes them, handed straight to the dispatcher: a pointer
  // record at a screen point over `under` (the window the graphics layer names there), and a
  // key record with at most one character typed.
  void dispatchPointer(int code, const FXWindow* under, int x, int y, uint32_t time = 0,
                       int modifiers = 0) {
    GrInputEvent record;
    record.code = code;
    record.window = under->platformWindow();
    record.x = x;
    record.y = y;
    record.time = time;
    record.modifiers = modifiers;
    EXPECT_TRUE(core().dispatchEvent(&record));
  }
  void dispatchKey(int code, int keysym, uint32_t time = 0, int modifiers = 0,
                   int character = 0) {
    GrInputEvent record;
    record.code = code;
    record.keysym = keysym;
    record.time = time;
    record.modifiers = modifiers;
    record.characterCount = character != 0 ? 1 : 0;
    record.firstCharacter = character;
    EXPECT_TRUE(core().dispatchEvent(&record));
  }
  size_t count(const RecordingTarget& target, uint32_t type) { return target.ofType(type).size(); }

  TestContainer* shell = nullptr;
};

}  // namespace wintest
