// Calls with the GUI held and cross-thread chores.
//
// Lock order where locks nest: the GUI lock, then the chore lock, then the graphics layer's event
// mutex (inside a wake-up). The chore lock is never held while a chore's target runs: a chore is
// unlinked under the lock, delivered without it, and linked again when its target refuses it.

#include "appframe/velmora_app.h"
#include "core/mutex.h"
#include "core/scoped_mutex.h"
#include "graphics/event_wait.h"

#include <utility>

namespace {

// Set by callChangedNothing during a worker's call; a nested call keeps its own.
thread_local bool changedNothing = false;

// Off the GUI thread the function runs holding two levels of the GUI lock: a nested event loop
// inside it gives one up while it waits and keeps the GUI thread out with the other. The wake at
// the end lets the GUI thread repaint what the function changed, unless it changed nothing: a
// wake for nothing still costs a system call and the GUI thread a turn that takes the lock.
template <typename Argument>
int32_t callHoldingGui(const FXVelmoraApp& application, int32_t (*function)(Argument),
                       Argument argument) {
  if (application.isGuiThread()) return function(argument);
  FXVelmoraApp::lockGui();
  FXVelmoraApp::lockGui();
  const bool outer = std::exchange(changedNothing, false);
  const int32_t answer = function(argument);
  const bool wake = !std::exchange(changedNothing, outer);
  FXVelmoraApp::unlockGui(false);
  FXVelmoraApp::unlockGui(wake);
  return answer;
}

bool matches(const FXVelmoraApp::ChoreRecord& chore, FXObject* target, uint32_t selector) {
  return chore.target == target && (selector == 0 || chore.selector == selector);
}

}  // namespace

bool FXVelmoraApp::isGuiThread() const { return pthread_equal(pthread_self(), guiThread_) != 0; }

int32_t FXVelmoraApp::callOnGuiThread(int32_t (*function)(void*), void* argument) {
  return callHoldingGui(*this, function, argument);
}

int32_t FXVelmoraApp::callOnGuiThread(int32_t (*function)(int32_t), int32_t argument) {
  return callHoldingGui(*this, function, argument);
}

void FXVelmoraApp::callChangedNothing() const {
  if (!isGuiThread()) changedNothing = true;
}

void FXVelmoraApp::lockGui() { GrLockGui(); }
void FXVelmoraApp::unlockGui(bool wake) { GrUnlockGui(wake); }
void FXVelmoraApp::withGuiGivenUp(void (*work)()) {
  const int levels = GrGiveUpGui();
  work();
  GrTakeBackGui(levels);
}

void FXVelmoraApp::wakeEventLoop() { GrWakeUp(); }

bool FXVelmoraApp::peekEvent() {
  {
    ScopedMutex hold(*choreLock_);
    if (!chores_.empty()) return true;
  }
  return FXApp::peekEvent();
}

bool FXVelmoraApp::runWhileEvents(FXWindow* window) {
  if (isGuiThread()) return FXApp::runWhileEvents(window);
  wakeEventLoop();
  return false;
}

// The loop is woken only for a chore into an empty queue: a loop turn that finds chores takes one
// and ends without waiting, so it never sleeps while any are queued.
void FXVelmoraApp::addChore(FXObject* target, uint32_t selector, choreParam* parameter,
                            void* data, bool replace) {
  bool wasEmpty = false;
  {
    ScopedMutex hold(*choreLock_);
    if (replace) removeChores(target, selector);
    wasEmpty = chores_.empty();
    chores_.push_back({target, selector, parameter, data});
  }
  if (wasEmpty) wakeEventLoop();
}

bool FXVelmoraApp::takeChore(ChoreRecord& chore) {
  ScopedMutex hold(*choreLock_);
  if (chores_.empty()) return false;
  chore = chores_.front();
  chores_.pop_front();
  return true;
}

// The set-aside chores go too: their target may be a window on its way out.
void FXVelmoraApp::removeChores(FXObject* target, uint32_t selector) {
  ScopedMutex hold(*choreLock_);
  for (auto* list : {&chores_, &suspendedChores_}) {
    std::erase_if(*list, [&](const ChoreRecord& chore) {
      if (!matches(chore, target, selector)) return false;
      delete chore.parameter;
      return true;
    });
  }
}

void FXVelmoraApp::clearChores() {
  ScopedMutex hold(*choreLock_);
  for (auto* list : {&chores_, &suspendedChores_}) {
    for (const ChoreRecord& chore : *list) delete chore.parameter;
    list->clear();
  }
}

// One chore a turn. A target that answers 0 gets the same chore again on a later turn. Taking a
// chore ends the turn before its wait, and the next turn looks at the queue before it may wait, so
// a refused chore needs no wake-up: on a long requeued walk one would cost a system call a turn.
bool FXVelmoraApp::handleChores() {
  ChoreRecord chore;
  if (!takeChore(chore)) return FXApp::handleChores();
  void* data = chore.parameter != nullptr ? static_cast<void*>(chore.parameter) : chore.data;
  if (chore.target->handle(this, fxsel(MsgChore, chore.selector & 0xFFFF), data) != 0) {
    delete chore.parameter;
    return true;
  }
  {
    ScopedMutex hold(*choreLock_);
    chores_.push_back(chore);
  }
  return true;
}

void FXVelmoraApp::suspendEvents() {
  ScopedMutex hold(*choreLock_);
  suspendedChores_.insert(suspendedChores_.end(), chores_.begin(), chores_.end());
  chores_.clear();
}

// The set-aside chores queue behind those added while suspended.
void FXVelmoraApp::resumeEvents() {
  ScopedMutex hold(*choreLock_);
  chores_.insert(chores_.end(), suspendedChores_.begin(), suspendedChores_.end());
  suspendedChores_.clear();
}

void FXVelmoraApp::addProgressListener(FXVProgressBase* listener) {
  ScopedMutex hold(*choreLock_);
  progressListeners_.insert(listener);
}

void FXVelmoraApp::removeProgressListener(FXVProgressBase* listener) {
  ScopedMutex hold(*choreLock_);
  progressListeners_.erase(listener);
}
