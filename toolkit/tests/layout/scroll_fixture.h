#pragma once
// The scrolling tests' pieces: the window fixture with its shell, on the loop fixture's fake
// clock (repeat, glide and auto-scroll timers fall due only when the test moves the clock), a
// pointer event record, and a scroll area whose content size the test sets.

#include <cstdint>

#include "core/monotonic_clock.h"
#include "toolkit/app/event.h"
#include "toolkit/layout/scroll_area.h"
#include "toolkit/tests/loop_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace scrolltest {

class ScrollTest : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    previous = Processor::SetMonotonicSource(&looptest::FakeClock);
    looptest::fakeMicroseconds = 1000000;
    WindowEventsTest::SetUp();
  }
  void TearDown() override {
    WindowEventsTest::TearDown();
    Processor::SetMonotonicSource(previous);
  }
  // Moves the fake clock and fires the timers that fell due.
  void advanceMs(uint64_t milliseconds) {
    looptest::fakeMicroseconds += milliseconds * 1000;
    app->handleTimeouts();
  }
  // Creates and shows the shell; the update walk lays the tree out and paints it, so windows
  // that layout hides stay hidden.
  void realise() {
    shell->create();
    shell->show();
    walk();
  }
  static int32_t send(FXWindow* window, uint32_t type, FXEvent& event) {
    return window->handle(nullptr, fxsel(type, 0), &event);
  }
  static FXEvent pointerAt(int32_t x, int32_t y, uint32_t state = 0) {
    FXEvent event;
    event.winX = int16_t(x);
    event.winY = int16_t(y);
    event.state = state;
    return event;
  }

  Processor::MonotonicSource previous = nullptr;
};

// Positions a message carried as data.
inline int32_t positionOf(const wintest::Received& record) {
  return int32_t(reinterpret_cast<intptr_t>(record.data));
}

// A scroll area over content of a size the test sets; the area itself draws nothing more.
class SizedArea : public FXScrollArea {
 public:
  SizedArea(FXComposite* parent, uint32_t options, int32_t width, int32_t height, int32_t contentW,
            int32_t contentH)
      : FXScrollArea(parent, options, 0, 0, width, height),
        contentW(contentW),
        contentH(contentH) {}
  int32_t contentWidth() override { return contentW; }
  int32_t contentHeight() override { return contentH; }
  int32_t contentW;
  int32_t contentH;
};

}  // namespace scrolltest
