#pragma once
// The record of one running loop. Loops nest: each pushes its record on the core's stack on entry
// and pops it on every exit, exceptions included (FXInvocationScope); stop operations only mark
// records finished, so loops unwind from the innermost outwards. GUI thread only.

#include <cstdint>

class FXAppCore;
class FXWindow;

enum : uint32_t {
  FXLoopPlain = 0,
  FXLoopModal = 1,
  FXLoopPopup = 2,
};

struct FXInvocation {
  // The core's stack-top field.
  FXInvocation** link = nullptr;
  FXInvocation* previous = nullptr;
  FXWindow* window = nullptr;
  uint32_t mode = FXLoopPlain;
  int32_t code = 0;
  bool finished = false;
};

// Pushes `record` (telling its window that it became modal) and pops it again (telling the window
// that it no longer is).
void fxpushinvocation(FXAppCore& core, FXInvocation& record, FXWindow* window, uint32_t mode);
void fxpopinvocation(FXAppCore& core, FXInvocation& record);

class FXInvocationScope {
 public:
  FXInvocationScope(FXAppCore& core, FXWindow* window, uint32_t mode) : core(core) {
    fxpushinvocation(core, record, window, mode);
  }
  ~FXInvocationScope() { fxpopinvocation(core, record); }
  FXInvocationScope(const FXInvocationScope&) = delete;
  FXInvocationScope& operator=(const FXInvocationScope&) = delete;

  FXInvocation record;

 private:
  FXAppCore& core;
};
