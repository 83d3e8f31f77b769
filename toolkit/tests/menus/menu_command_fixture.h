#pragma once
// The menu entries' fixture on the headless screen and the fake clock: the window tests' shell at
// 10, 10 stands for the main window, with an accelerator table; it owns a menu pane, which the
// test fills and opens. Targets record what they are told; time moves only through pass().

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/input_event.h"
#include "toolkit/app/app_core.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/tests/loop_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace menutest {

// A target that answers every update request by enabling or disabling the asking entry, or
// (answering 0) not at all.
class UpdatingTarget : public wintest::RecordingTarget {
 public:
  enum class Answer { Enable, Disable, Silent };
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    RecordingTarget::handleUnmapped(sender, selector, data);
    if (fxseltype(selector) != MsgUpdate) return 1;
    if (answer == Answer::Silent) return 0;
    const uint32_t command = answer == Answer::Enable ? FXWindow::IdEnable : FXWindow::IdDisable;
    sender->handle(this, fxsel(MsgCommand, command), nullptr);
    return 1;
  }
  Answer answer = Answer::Enable;
};

class MenuEntriesTest : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    previousClock = Processor::SetMonotonicSource(&looptest::FakeClock);
    looptest::fakeMicroseconds = 1'000'000'000;
    WindowEventsTest::SetUp();
    shell->setAccelTable(&mainTable);
    pane = new FXMenuPane(shell, 0);
  }
  void TearDown() override {
    WindowEventsTest::TearDown();
    Processor::SetMonotonicSource(previousClock);
  }
  // Creates and shows the main window and creates the pane.
  void createAll() {
    shell->create();
    showTree(shell);
    pane->create();
  }
  void openPane(int32_t x = 100, int32_t y = 100) { pane->popup(nullptr, x, y, 0, 0); }
  // Forgets the grabs an open pane left.
  void releaseGrabs() {
    core().mouseGrabWindow = nullptr;
    core().keyboardGrabWindow = nullptr;
  }
  void pass(uint32_t milliseconds) {
    looptest::fakeMicroseconds += uint64_t(milliseconds) * 1000;
    app->handleTimeouts();
  }
  // The pointer moves to a screen point over the window.
  void pointAt(const FXWindow* window, int32_t x, int32_t y) {
    dispatchPointer(GrEventMotion, window, x, y);
  }
  // The screen point at the middle of a window.
  static void middleOf(const FXWindow* window, int32_t& x, int32_t& y) {
    int16_t sx = int16_t(window->getWidth() / 2);
    int16_t sy = int16_t(window->getHeight() / 2);
    window->translateToScreen(sx, sy);
    x = sx;
    y = sy;
  }
  // While a pane holds the mouse grab, a motion over it only hands the grab back: the pointer
  // first goes onto the pane's border.
  void pointAtMiddle(const FXWindow* window) {
    if (core().mouseGrabWindow != nullptr) {
      const FXWindow* holder = window->getShell();
      pointAt(holder, holder->getX(), holder->getY());
    }
    int32_t x = 0;
    int32_t y = 0;
    middleOf(window, x, y);
    pointAt(window, x, y);
  }

  FXAccelTable mainTable;
  FXMenuPane* pane = nullptr;
  Processor::MonotonicSource previousClock = nullptr;
};

}  // namespace menutest
