#pragma once
// The colour controls' fixture: the controls' fake-clock fixture with a target that handles
// nothing, and input queued as a whole before the loop takes it (a modal run inside a handler
// takes the rest of the queue).

#include <cstdint>
#include <string>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/tests/controls/input_fixture.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace colourtest {

class ColourTest : public controlstest::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    target.answer = 0;
  }
  // Queues an input record without running it; key records below 0x7F carry their character.
  static void queue(int code, int x, int y, int keysym, uint32_t time = 0) {
    GrInputEvent record;
    record.code = code;
    record.time = time;
    record.x = x;
    record.y = y;
    record.keysym = keysym;
    if (code >= GrEventKeyPress && keysym < 0x7F) {
      record.characterCount = 1;
      record.firstCharacter = keysym;
    }
    if (code < GrEventKeyPress) record.window = GrWindowAt(x, y, false);
    GrPostInputEvent(record);
  }
  void runQueued() {
    while (GrEventPending()) app->runOneEvent();
    walk();
  }
  // Types the characters into the focused window.
  void typeText(const std::string& text) {
    for (char character : text) {
      queue(GrEventKeyPress, 0, 0, character);
      queue(GrEventKeyRelease, 0, 0, character);
    }
    runQueued();
  }

  wintest::RecordingTarget target;
};

// The colour a notice carried as its data.
inline uint32_t colourOf(const wintest::Received& record) {
  return uint32_t(reinterpret_cast<uintptr_t>(record.data));
}

}  // namespace colourtest
