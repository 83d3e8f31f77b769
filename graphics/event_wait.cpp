#include "graphics/event_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "core/monotonic_clock.h"
#include "graphics/console_switch.h"
#include "graphics/keyboard.h"
#include "graphics/mouse.h"
#include "graphics/screen.h"
#include "graphics/window.h"

namespace {

std::mutex eventMutex;
int wakeCount = 0;
bool posted = false;
// Levels of the GUI mutex that its holder has taken; changed only by the holder.
int guiDepth = 0;

// The wait sleeps in poll on two doorbells: one rung by wake-ups and nudges (whose count and kind
// live under the event mutex), and one rung by signal handlers, which may take no lock.
struct Doorbells {
  int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  int signal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
};

Doorbells& doorbells() {
  static Doorbells bells;
  return bells;
}
// Made before any signal handler can ring it.
const Doorbells& madeAtStart = doorbells();

void ring(int bell) {
  const uint64_t one = 1;
  // A full counter still reads as rung; nothing else can fail on an eventfd.
  [[maybe_unused]] const ssize_t written = write(bell, &one, sizeof one);
}

bool drain(int bell) {
  uint64_t count = 0;
  return read(bell, &count, sizeof count) == ssize_t(sizeof count);
}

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

// Takes one counted wake-up: 1 a wake-up (end the wait), 0 a nudge (re-check the inputs), -1 none.
int takeWakeUp() {
  const std::lock_guard lock(eventMutex);
  if (wakeCount == 0) return -1;
  --wakeCount;
  const bool wasPosted = posted;
  posted = false;
  return wasPosted ? 1 : 0;
}

// Milliseconds for poll until the deadline on the monotonic clock (rounded up, so the wait never
// ends before it); -1 without a deadline.
int pollTimeout(const std::optional<uint64_t>& deadline) {
  if (!deadline) return -1;
  const uint64_t now = Processor::MonotonicMicroseconds();
  if (now >= *deadline) return 0;
  const uint64_t left = (*deadline - now + 999) / 1000;
  return int(std::min<uint64_t>(left, 0x7FFFFFFF));
}

// The levels of the GUI mutex a wait gives up. The screen's owner gives up all it holds. Any
// other thread waits inside a nested loop it runs with the GUI held twice, and keeps one level,
// so that the owner, blocked on the mutex, does not run its own loop beside the nested one.
int levelsToRelease() {
  const std::thread::id owner = grScreen.owner;
  if (owner == std::thread::id() || owner == std::this_thread::get_id()) return guiDepth;
  return std::min(guiDepth, 1);
}

void countWakeUp(bool post);

// Takes the given levels back. A wake-up this wait took while another thread holds the mutex was
// meant for that thread's nested loop (both wait on one count): it is counted again for it
// before this thread blocks on the mutex.
void retakeGuiMutex(int levels, int takenWakeUp) {
  if (levels == 0) return;
  if (!grScreen.guiMutex.try_lock()) {
    if (takenWakeUp >= 0) countWakeUp(takenWakeUp == 1);
    grScreen.guiMutex.lock();
  }
  for (int i = 1; i < levels; ++i) grScreen.guiMutex.lock();
}

// Sleeps until a wake-up is counted, a signal handler rings, or the deadline passes, with the GUI
// mutex released as levelsToRelease says; true when the wait should end without an event.
bool sleepForWakeUp(const std::optional<uint64_t>& deadline) {
  // A poll whose time is up takes a counted wake-up or ends, without giving up the GUI mutex or
  // asking the bells: a bell left rung ends the next sleep at once, which then looks again.
  if (deadline && pollTimeout(deadline) == 0) return takeWakeUp() != 0;
  const int levels = GrGiveUpGui();
  const Doorbells& bells = doorbells();
  bool woken = true;
  int taken = -1;
  for (;;) {
    taken = takeWakeUp();
    if (taken >= 0) {
      woken = taken == 1;
      break;
    }
    pollfd fds[2] = {{bells.wake, POLLIN, 0}, {bells.signal, POLLIN, 0}};
    const int timeout = pollTimeout(deadline);
    const int ready = poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) drain(bells.wake);
    if ((fds[1].revents & POLLIN) && drain(bells.signal)) break;
    // The whole span has passed (a fake clock in tests need not have moved with it).
    if (ready == 0 && timeout >= 0) break;
  }
  retakeGuiMutex(levels, taken);
  guiDepth += levels;
  return woken;
}

// The bell rings only for the first wake-up counted: the wait takes every counted wake-up before
// it sleeps again, so a second ring would only cost a system call.
void countWakeUp(bool post) {
  bool first = false;
  {
    const std::lock_guard lock(eventMutex);
    first = wakeCount++ == 0;
    if (post) posted = true;
  }
  if (first) ring(doorbells().wake);
}

}  // namespace

bool GrWaitEvent(GrInputEvent* event, const GrTimeout* timeout) {
  // A console switch first: its repaint comes through the exposes.
  GrServeConsoleSwitch();
  if (GrTakeExpose(event)) return true;
  // Measured once from the call on the monotonic clock: nudges that bring nothing do not stretch
  // it, and setting the system clock does not change it.
  // A poll ends after one look, so it needs no clock: the loop polls on every turn.
  const bool polling = timeout && timeout->seconds <= 0 && timeout->microseconds <= 0;
  std::optional<uint64_t> deadline;
  if (timeout && !polling) {
    deadline = Processor::MonotonicMicroseconds() + uint64_t(std::max(0L, timeout->seconds)) * 1000000u +
               uint64_t(std::max(0L, timeout->microseconds));
  }
  for (;;) {
    if (takePostedEvent(event) || takeMouseEvent(event) || takeKeyEvent(event)) return true;
    // As sleepForWakeUp answers a wait whose time is up.
    if (polling ? takeWakeUp() != 0 : sleepForWakeUp(deadline)) return false;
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

void GrWakeUpFromSignal() {
  const int saved = errno;
  ring(doorbells().signal);
  errno = saved;
}

void GrLockGui() {
  grScreen.guiMutex.lock();
  ++guiDepth;
}

void GrUnlockGui(bool wake) {
  if (wake) GrWakeUp();
  --guiDepth;
  grScreen.guiMutex.unlock();
}

int GrGiveUpGui() {
  const int levels = levelsToRelease();
  guiDepth -= levels;
  for (int i = 0; i < levels; ++i) grScreen.guiMutex.unlock();
  return levels;
}

void GrTakeBackGui(int levels) {
  for (int i = 0; i < levels; ++i) grScreen.guiMutex.lock();
  guiDepth += levels;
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
