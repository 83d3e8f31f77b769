// The loop turn and the loop entry points. A turn gives timers, signals, change notices, the
// update walk, queued input and one chore a chance, in that order, and blocks only when none had
// anything to do, then only until the next timer falls due.

#include <cstdint>

#include "graphics/event_wait.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"

bool FXAppCore::getNextEvent(GrInputEvent* input, bool blocking) {
  if (application->handleTimeouts()) return false;
  if (application->handleSignals()) return false;
  if (deliverChangeNotices()) return false;
  if (updateStep()) return false;
  // Without a display there is no input to take and nothing to wait for.
  const GrTimeout poll{0, 0};
  if (initialized && GrWaitEvent(input, &poll)) return true;
  if (application->handleChores()) return false;
  if (!blocking || !initialized) return false;
  if (updateWindow != nullptr) return false;
  if (application->beforeWait()) return false;
  int64_t seconds = 0;
  int64_t microseconds = 0;
  if (!getRemainingTime(seconds, microseconds)) return GrWaitEvent(input, nullptr);
  const GrTimeout untilTimer{long(seconds), long(microseconds)};
  return GrWaitEvent(input, &untilTimer);
}

bool FXAppCore::runOneEvent() {
  GrInputEvent input;
  if (!getNextEvent(&input, true)) return false;
  application->dispatchEvent(&input);
  return true;
}

bool FXAppCore::peekEvent() {
  if (refreshRequested || updateWindow != nullptr || !chores.empty() || notices != nullptr) return true;
  int64_t seconds = 0;
  int64_t microseconds = 0;
  if (getRemainingTime(seconds, microseconds) && seconds == 0 && microseconds == 0) return true;
  return initialized && GrEventPending();
}

template <typename Condition>
void FXAppCore::runTurns(const FXInvocation& record, Condition stillRunning) {
  while (!record.finished && stillRunning()) application->runOneEvent();
}

int32_t FXAppCore::run() {
  if (!initialized) return 0;
  FXInvocationScope scope(*this, nullptr, FXLoopPlain);
  runTurns(scope.record, [] { return true; });
  return scope.record.code;
}

uint32_t FXAppCore::runUntil(const volatile uint32_t& condition, bool modal) {
  const auto flagClear = [&condition] { return condition == 0; };
  if (!modal) {
    while (flagClear()) application->runOneEvent();
    return condition;
  }
  if (invocation != nullptr && invocation->mode != FXLoopPlain && invocation->window != nullptr) {
    runTurns(*invocation, flagClear);
    return condition;
  }
  FXInvocationScope scope(*this, nullptr, FXLoopPlain);
  runTurns(scope.record, flagClear);
  return condition;
}

bool FXAppCore::runWhileEvents(FXWindow* window) {
  const auto work = [this] { return application->peekEvent(); };
  if (invocation != nullptr && invocation->mode != FXLoopPlain && invocation->window != nullptr) {
    FXInvocation& record = *invocation;
    runTurns(record, work);
    return !record.finished;
  }
  FXInvocationScope scope(*this, window, FXLoopModal);
  runTurns(scope.record, work);
  return !scope.record.finished;
}

int32_t FXAppCore::runModalLoop(FXWindow* window, uint32_t mode) {
  FXInvocationScope scope(*this, window, mode);
  runTurns(scope.record, [] { return true; });
  return scope.record.code;
}

int32_t FXAppCore::runModal() { return runModalLoop(nullptr, FXLoopModal); }

int32_t FXAppCore::runModalFor(FXWindow* window) {
  if (FXInvocation* record = findModalRecord(window)) {
    record->code = 0;
    record->finished = false;
    runTurns(*record, [] { return true; });
    return record->code;
  }
  return runModalLoop(window, FXLoopModal);
}

int32_t FXAppCore::runModalWhileShown(FXWindow* window) {
  FXInvocationScope scope(*this, window, FXLoopModal);
  runTurns(scope.record, [window] { return fxwindowshown(window); });
  return scope.record.finished ? 1 : 0;
}

int32_t FXAppCore::runPopup(FXWindow* window) { return runModalLoop(window, FXLoopPopup); }

void FXAppCore::refresh(FXWindow* window) {
  updateWindow = window != nullptr ? window : fxrootaswindow(rootWindow);
  refreshRequested = true;
}

bool FXAppCore::updateStep() {
  if (updateWindow != nullptr) {
    fxupdateonewindow(this);
    return true;
  }
  if (!refreshRequested) return false;
  const bool modalWindow = invocation != nullptr && invocation->mode != FXLoopPlain &&
                           invocation->window != nullptr;
  updateWindow = suspended && modalWindow ? invocation->window : fxrootaswindow(rootWindow);
  refreshRequested = false;
  return true;
}
