#include "graphics/event_wait.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "graphics/console_switch.h"
#include "graphics/keyboard.h"
#include "graphics/mouse.h"
#include "graphics/screen.h"
#include "graphics/window.h"

namespace {

using Clock = std::chrono::steady_clock;

std::mutex eventMutex;
std::condition_variable wakeSignal;
int wakeCount = 0;
bool posted = false;
// Levels of the GUI mutex that its holder has taken; changed only by the holder.
int guiDepth = 0;

// Posted records, oldest first; their own lock, never held with another.
std::mutex postedMutex;
std::deque<GrInputEvent> postedEvents;

bool isMouseEvent(int code) { return code >= GrEventMotion && code <= GrEventMiddleRelease; }

void fillWindowUnderPointer(GrInputEvent* event) {
  event->window = GrWindowAt(event->x, event->y, false);
  if (!event->window) event->window = GrRootWindow();
}

bool postedPending() {
  const std::lock_guard lock(postedMutex);
  return !postedEvents.empty();
}

bool takePostedEvent(GrInputEvent* event) {
  {
    const std::lock_guard lock(postedMutex);
    if (postedEvents.empty()) return false;
    *event = postedEvents.front();
    postedEvents.pop_front();
  }
  if (isMouseEvent(event->code) && !event->window) fillWindowUnderPointer(event);
  return true;
}

bool takeMouseEvent(GrInputEvent* event) {
  GrInputEvent taken;
  if (!GrTakeMouseEvent(taken)) return false;
  *event = taken;
  fillWindowUnderPointer(event);
  event->modifiers = GrKeyboard::current ? GrKeyboard::current->getModifiers() : 0;
  return true;
}

bool takeKeyEvent(GrInputEvent* event) {
  GrKeyboard* keyboard = GrKeyboard::current;
  if (!keyboard || !keyboard->hasInput()) return false;
  event->keysym = 0;
  keyboard->readEvent(event);
  return event->keysym != 0;
}

// Sleeps until a wake-up is counted or the deadline passes, with the GUI mutex released at
// every level; true when the wait should end without an event.
bool sleepForWakeUp(const std::optional<Clock::time_point>& deadline) {
  const int levels = guiDepth;
  guiDepth = 0;
  for (int i = 0; i < levels; ++i) grScreen.guiMutex.unlock();
  bool woken = true;
  {
    std::unique_lock lock(eventMutex);
    if (wakeCount == 0) {
      bool signalled = true;
      if (deadline)
        signalled = wakeSignal.wait_until(lock, *deadline) == std::cv_status::no_timeout;
      else
        wakeSignal.wait(lock);
      if (signalled) woken = posted;
    }
    if (wakeCount > 0) --wakeCount;
    posted = false;
  }
  for (int i = 0; i < levels; ++i) grScreen.guiMutex.lock();
  guiDepth = levels;
  return woken;
}

void countWakeUp(bool post) {
  {
    const std::lock_guard lock(eventMutex);
    ++wakeCount;
    if (post) posted = true;
  }
  wakeSignal.notify_one();
}

}  // namespace

bool GrWaitEvent(GrInputEvent* event, const GrTimeout* timeout) {
  // A console switch first: its repaint comes through the exposes.
  GrServeConsoleSwitch();
  if (GrTakeExpose(event)) return true;
  // Measured once from the call on the monotonic clock: nudges that bring nothing do not stretch
  // it, and setting the system clock does not change it.
  std::optional<Clock::time_point> deadline;
  if (timeout) {
    deadline = Clock::now() + std::chrono::seconds(timeout->seconds) +
               std::chrono::microseconds(timeout->microseconds);
  }
  for (;;) {
    if (takePostedEvent(event) || takeMouseEvent(event) || takeKeyEvent(event)) return true;
    if (sleepForWakeUp(deadline)) return false;
    GrServeConsoleSwitch();
    if (GrTakeExpose(event)) return true;
  }
}

bool GrEventPending() {
  if (GrTakeExpose(nullptr) || postedPending() || GrMousePending()) return true;
  return GrKeyboard::current && GrKeyboard::current->hasInput();
}

void GrWakeUp() { countWakeUp(true); }

void GrNudgeWait() { countWakeUp(false); }

void GrLockGui() {
  grScreen.guiMutex.lock();
  ++guiDepth;
}

void GrUnlockGui(bool wake) {
  if (wake) GrWakeUp();
  --guiDepth;
  grScreen.guiMutex.unlock();
}

void GrPostInputEvent(const GrInputEvent& event) {
  {
    const std::lock_guard lock(postedMutex);
    postedEvents.push_back(event);
  }
  GrNudgeWait();
}

void GrDropPostedEvents() {
  const std::lock_guard lock(postedMutex);
  postedEvents.clear();
}
