#pragma once
// The toolkit's event record: one per application core, overwritten by every input event and
// passed as the data of input, timer, chore and update messages. Handlers copy what they keep.
// GUI thread only.

#include <cstdint>

#include "toolkit/draw/rectangle.h"
#include "toolkit/text/unicode_string.h"

// Bits of the record's state: modifiers from the keyboard, buttons kept by the dispatcher.
enum : uint32_t {
  FXStateShift = 0x1,
  FXStateCapsLock = 0x2,
  FXStateControl = 0x4,
  FXStateAlt = 0x8,
  FXStateRightAlt = 0x10,
  FXStateNumLock = 0x20,
  FXStateScrollLock = 0x40,
  FXStateLeftButton = 0x80,
  FXStateMiddleButton = 0x100,
  FXStateRightButton = 0x200,
  FXStateInsert = 0x400,
  // A Shift, Control or Alt key that came right after another key press.
  FXStateModifierAfterKey = 0x800,
};

struct FXEvent {
  // The message type of the event.
  int32_t type = 0;
  // Milliseconds, for presses and keys; 0 for motion and releases.
  uint32_t time = 0;
  // The pointer in the receiving window and on the screen (0 for keys).
  int16_t winX = 0;
  int16_t winY = 0;
  int16_t rootX = 0;
  int16_t rootY = 0;
  uint32_t state = 0;
  // The button (1 left, 2 middle, 3 right), the key code, or for crossing the crossing code
  // (0 plain, 1 a grab's, 2 an ungrab's).
  uint32_t code = 0;
  // The characters of a key event.
  FXUnicodeString text;
  // Window position of the previous motion and of the last press.
  int32_t lastX = 0;
  int32_t lastY = 0;
  int32_t clickX = 0;
  int32_t clickY = 0;
  uint32_t clickTime = 0;
  uint32_t clickButton = 0;
  int32_t clickCount = 0;
  // The pointer moved by the drag delta since the press.
  uint8_t moved = 0;
  // Window notifications and exposes.
  FXRectangle rect;
  uint8_t synthetic = 0;
  // The drag type a data request asks for.
  uint32_t requestedType = 0;
};
