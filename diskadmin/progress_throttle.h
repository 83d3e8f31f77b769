#pragma once
// How often a commit's progress reaches the screen. A bar moved more often than the screen can
// show it costs the worker a round trip through the GUI lock and the GUI thread a repaint, and
// the user sees nothing more. A step's first and last update and a new total always pass; between
// them at most one an interval on the monotonic clock. An update held back is kept, so the newest
// one can still be shown once its interval is over.
//
// Not locked: its owner reaches it under the GUI lock only.

#include <cstdint>

class ProgressThrottle {
 public:
  // About what the screen shows in a second.
  static constexpr uint64_t IntervalMicroseconds = 40000;

  // True when (done, total) is to be shown now; otherwise it is held.
  bool admit(uint32_t done, uint32_t total);
  // The held update, if any; taken, it counts as shown now.
  bool takeHeld(uint32_t& done, uint32_t& total);
  bool hasHeld() const { return held; }
  // Milliseconds until the held update is due, at least 1.
  uint32_t heldDueInMs() const;
  // A new step or a new run: the next update passes, nothing stays held.
  void reset();

 private:
  void markShown(uint32_t total);

  bool shownAny = false;
  uint64_t lastShownAt = 0;
  uint32_t lastTotal = 0;
  bool held = false;
  uint32_t heldDone = 0;
  uint32_t heldTotal = 0;
};
