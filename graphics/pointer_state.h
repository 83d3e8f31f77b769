#pragma once
// The pointer state shared by the cursors and the paint bracket: the current shape, whether it
// is on the screen, and the paint count. A count above 0 means the pointer must not be touched:
// it starts at 1 and is lowered once, when the mouse reader starts. The shape and the flag change
// under the screen mutex; the count is atomic because the bracket raises it before it takes that
// mutex while the mouse reader reads it under the mutex.

#include <atomic>

class GrCursor;

struct GrPointerState {
  GrCursor* current = nullptr;
  bool shown = false;
  std::atomic<int> paintCount{1};
};

extern GrPointerState grPointer;
