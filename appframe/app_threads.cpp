// The cross-thread services of the application: calls with the GUI held, chores, busy state and
// the worker runner. A plain first form: chores run in order, the worker runs on the calling
// thread, the busy state only counts.

#include "appframe/velmora_app.h"
#include "core/mutex.h"
#include "core/scoped_mutex.h"
#include "graphics/event_wait.h"

bool FXVelmoraApp::peekEvent() {
  {
    ScopedMutex hold(*choreLock_);
    if (!chores_.empty()) return true;
  }
  return FXApp::peekEvent();
}

bool FXVelmoraApp::runWhileEvents(FXWindow* window) { return FXApp::runWhileEvents(window); }

// True when a chore ran: the loop turn then ends without waiting for input.
bool FXVelmoraApp::handleChores() {
  ChoreRecord chore;
  if (!takeChore(chore)) return FXApp::handleChores();
  chore.target->handle(this, fxsel(MsgChore, chore.selector & 0xFFFF), chore.data);
  delete chore.parameter;
  return true;
}

void FXVelmoraApp::suspendEvents() {
  ScopedMutex hold(*choreLock_);
  suspendedChores_.insert(suspendedChores_.end(), chores_.begin(), chores_.end());
  chores_.clear();
}

void FXVelmoraApp::resumeEvents() {
  ScopedMutex hold(*choreLock_);
  chores_.insert(chores_.begin(), suspendedChores_.begin(), suspendedChores_.end());
  suspendedChores_.clear();
}

bool FXVelmoraApp::isGuiThread() const { return pthread_equal(pthread_self(), guiThread_) != 0; }

int32_t FXVelmoraApp::callOnGuiThread(int32_t (*function)(void*), void* argument) {
  if (isGuiThread()) return function(argument);
  lockGui();
  lockGui();
  const int32_t answer = function(argument);
  unlockGui(false);
  unlockGui(true);
  return answer;
}

int32_t FXVelmoraApp::callOnGuiThread(int32_t (*function)(int32_t), int32_t argument) {
  if (isGuiThread()) return function(argument);
  lockGui();
  lockGui();
  const int32_t answer = function(argument);
  unlockGui(false);
  unlockGui(true);
  return answer;
}

void FXVelmoraApp::lockGui() { GrLockGui(); }
void FXVelmoraApp::unlockGui(bool wake) { GrUnlockGui(wake); }
void FXVelmoraApp::wakeEventLoop() { GrWakeUp(); }

void FXVelmoraApp::addChore(FXObject* target, uint32_t selector, choreParam* parameter,
                            void* data, bool replace) {
  {
    ScopedMutex hold(*choreLock_);
    if (replace) removeChores(target, selector);
    chores_.push_back({target, selector, parameter, data});
  }
  wakeEventLoop();
}

bool FXVelmoraApp::takeChore(ChoreRecord& chore) {
  ScopedMutex hold(*choreLock_);
  if (chores_.empty()) return false;
  chore = chores_.front();
  chores_.pop_front();
  return true;
}

void FXVelmoraApp::removeChores(FXObject* target, uint32_t selector) {
  ScopedMutex hold(*choreLock_);
  for (auto* list : {&chores_, &suspendedChores_}) {
    std::erase_if(*list, [&](const ChoreRecord& chore) {
      if (chore.target != target || (selector != 0 && chore.selector != selector)) return false;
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

int32_t FXVelmoraApp::runInWorkerThread(int32_t (*function)(void*), void* argument) {
  return function(argument);
}

int32_t FXVelmoraApp::beginBusy() { return ++busyCount_; }

int32_t FXVelmoraApp::endBusy(int32_t restore) {
  busyCount_ = restore != 0 ? restore : busyCount_ - 1;
  return busyCount_;
}

int32_t FXVelmoraApp::postProgress(const FXVProgressRecord& record) {
  progressFlags_ = record.flags;
  return 1;
}

void FXVelmoraApp::addProgressListener(FXVProgressBase* listener) {
  ScopedMutex hold(*choreLock_);
  progressListeners_.insert(listener);
}

void FXVelmoraApp::removeProgressListener(FXVProgressBase* listener) {
  ScopedMutex hold(*choreLock_);
  progressListeners_.erase(listener);
}

int32_t FXVelmoraApp::onBusyTimeout(FXObject*, uint32_t, void*) { return 1; }
