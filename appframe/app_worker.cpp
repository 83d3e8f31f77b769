// The worker runner: a job on a new thread while the GUI thread keeps running its event loop.
//
// Roles: the GUI thread starts the worker, turns its loop until the worker marks the run done,
// then joins it with the GUI lock given up for the join. The worker runs the job with every
// signal blocked, stores the answer, marks the run done (a release the GUI thread acquires) and
// queues a chore that ends the loop's turn. A job flagged as a busy run enters the busy state; a
// time-out armed for it turns the wait cursor and the busy window on when the job outlasts it.

#include <signal.h>

#include <atomic>

#include "appframe/velmora_app.h"
#include "toolkit/core/diagnostics.h"

namespace {

constexpr uint32_t kBusyTimeoutMs = 5000;

// The target of the chore a worker queues when it ends. A wake-up alone could be spent by a loop
// turn's poll for input, after which that turn would block with the run already done; the chore
// makes the turn that takes it end at once, so the runner sees the end.
class RunEndNotice : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override { return 1; }
};

RunEndNotice& runEndNotice() {
  static RunEndNotice notice;
  return notice;
}

struct WorkerRun {
  FXVelmoraApp* application;
  int32_t (*function)(void*);
  void* argument;
  std::atomic<bool> done{false};
  int32_t answer = 0;  // written by the worker before done, read after the join
};

void* workerBody(void* raw) {
  auto* run = static_cast<WorkerRun*>(raw);
  run->answer = run->function(run->argument);
  run->done.store(true, std::memory_order_release);
  run->application->addChore(&runEndNotice(), 0, nullptr, nullptr, false);
  return nullptr;
}

// The new thread inherits the fully blocked mask; the caller's mask is back either way.
bool startWorker(WorkerRun& run, pthread_t& thread) {
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  const int error = pthread_create(&thread, nullptr, workerBody, &run);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return error == 0;
}

}  // namespace

// Answers 0, the answer of a failed job, when no thread could be made.
int32_t FXVelmoraApp::runInWorkerThread(int32_t (*function)(void*), void* argument) {
  if (!isGuiThread()) fxfatal("%s::runInWorkerThread: called off the GUI thread.\n", getClassName());
  bool armed = false;
  const int32_t busyToken = enterBusyRun(armed);
  WorkerRun run{this, function, argument};
  pthread_t thread;
  if (!startWorker(run, thread)) {
    leaveBusyRun(busyToken, armed);
    return 0;
  }
  while (!run.done.load(std::memory_order_acquire)) runOneEvent();
  unlockGui(false);
  pthread_join(thread, nullptr);
  lockGui();
  leaveBusyRun(busyToken, armed);
  return run.answer;
}

int32_t FXVelmoraApp::enterBusyRun(bool& armed) {
  armed = false;
  if ((progressFlags_ & ProgressBusyRun) == 0) return 0;
  const int32_t token = beginBusy();
  if (token != 0 && !busyTimer_) {
    busyTimer_ = addTimeout(kBusyTimeoutMs, this, IdBusyTimeout);
    armed = true;
  }
  return token;
}

// Only the run that armed the time-out undoes it: a nested run leaves the outer run's alone.
void FXVelmoraApp::leaveBusyRun(int32_t busyToken, bool armed) {
  if (busyToken == 0) return;
  if (armed && busyTimer_) {
    removeTimeout(busyTimer_);
    busyTimer_ = FXTimer{};
  } else if (armed) {
    endWaitCursor(false);
  }
  endBusy(busyToken);
}

int32_t FXVelmoraApp::onBusyTimeout(FXObject*, uint32_t, void*) {
  busyTimer_ = FXTimer{};
  beginWaitCursor(1);
  FXVProgressRecord record;
  record.flags = ProgressBusyTimeout;
  postProgress(record);
  return 1;
}
