#pragma once
// One background task of a window. The window (GUI thread) owns an FXVThreadControl; starting a
// task makes a _taskManager for the window and runs the task on the manager's thread. The worker
// holds its own reference to the manager until it returns, reads the window only under the
// manager's proxy lock and reaches the window only through chores posted while it is attached.
//
// Stopping (GUI thread): detach, forget the window under the proxy lock, drop the holder's
// reference, then remove the window's queued chores of that task. After that no result of the
// stopped task reaches the window. Lock order for a worker: proxy lock, then state lock.

#include <cstdint>

#include "appframe/thread_manager.h"

class FXWindow;

// The concrete manager of a window's task; the release hook has nothing to do.
class _taskManager : public FXVThreadManager {
 public:
  explicit _taskManager(FXWindow* window) : FXVThreadManager(window) {}

 protected:
  void OnRelease(FXWindow*) override {}
  ~_taskManager() override = default;
};

// The start of a task's argument record: the manager the task reports through. The worker keeps
// its own reference to it while it runs.
struct FXVTaskArgument {
  virtual ~FXVTaskArgument() = default;
  FXVThreadManager* manager = nullptr;
};

class FXVThreadControl {
 public:
  FXVThreadControl() = default;
  FXVThreadControl(const FXVThreadControl&) = delete;
  FXVThreadControl& operator=(const FXVThreadControl&) = delete;
  // Stops the task; its queued chores are the window's to remove.
  virtual ~FXVThreadControl();

  // Stops the running task, then runs function(argument) on a new manager for the window, whose
  // address goes into argument->manager first. False when no thread could be made; the argument
  // is then still the caller's.
  bool startTask(FXWindow* window, int32_t (*function)(void*), FXVTaskArgument* argument);
  // Stops the task and removes the window's queued chores with that id (none for 0).
  void stopTask(FXWindow* window, uint32_t choreId);

  FXVThreadManager* manager() const { return manager_; }

 private:
  void stop();

  FXVThreadManager* manager_ = nullptr;  // one reference held; null when no task runs
};

// Posts chores for the manager's window as one step: nothing when it was detached. Any thread.
// Each entry's parameter is taken over (deleted when nothing is posted).
struct FXVTaskChore {
  uint32_t id;
  FXVelmoraApp::choreParam* parameter;
};
void postTaskChores(FXVThreadManager& manager, const FXVTaskChore* chores, int32_t count);
