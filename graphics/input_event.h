#pragma once
// The event record that the graphics layer fills for the toolkit: input events from the event
// wait and window and layout changes through the event callback. The caller owns the record.

#include <cstdint>

class GrWindow;

// Event codes.
constexpr int GrEventMotion = 1;
constexpr int GrEventLeftPress = 2;
constexpr int GrEventLeftRelease = 4;
constexpr int GrEventRightPress = 8;
constexpr int GrEventRightRelease = 16;
constexpr int GrEventMiddlePress = 32;
constexpr int GrEventMiddleRelease = 64;
constexpr int GrEventKeyPress = 256;
constexpr int GrEventKeyRelease = 257;
constexpr int GrEventWindowCreated = 258;
constexpr int GrEventWindowDestroyed = 259;
constexpr int GrEventGeometry = 260;
constexpr int GrEventWindowShown = 261;
constexpr int GrEventWindowHidden = 262;
constexpr int GrEventExpose = 263;
constexpr int GrEventLayoutChanged = 264;

struct GrInputEvent {
  int code = 0;
  // Under the pointer for mouse events, the window concerned for window events, none for keys.
  GrWindow* window = nullptr;
  // Right and bottom exclusive: screen coordinates for 258 and 260, window coordinates for 263.
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  // The pointer in screen coordinates (mouse events).
  int x = 0;
  int y = 0;
  int keysym = 0;
  // 0, 1 or 2 UTF-16 code units typed.
  int characterCount = 0;
  int firstCharacter = 0;
  int secondCharacter = 0;
  // A press while the key was already down.
  bool repeat = false;
  int modifiers = 0;
  // Milliseconds on the monotonic clock when the record was made (presses and keys); click
  // counting compares them.
  uint32_t time = 0;
  int extra = 0;
  // For 264: the new layout's name, 8 UTF-16 units.
  const uint16_t* layoutName = nullptr;
};

// The toolkit's receiver of window and layout events; called on the GUI thread.
using GrEventCallback = void (*)(GrInputEvent* event);

// Registers the callback (none forgets it). GUI thread.
void GrSetEventCallback(GrEventCallback callback);
GrEventCallback GrGetEventCallback();
// Passes the event to the callback; false when none is registered.
bool GrSendEvent(GrInputEvent& event);
