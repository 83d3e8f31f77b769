#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <optional>

#include "core/event.h"
#include "core/mutex.h"
#include "core/semaphore.h"

// A queue of calls made on one consuming thread.
//
// Producers, on any thread: Post queues a call and returns; Call queues one and waits for
// its result; TakeOver moves another queue's calls to the end of this one. The consumer,
// exactly one thread: Run, or a loop of WaitForWork and ProcessAll. Calls run in the order
// in which they were queued, with no lock held.
//
// Shutdown: Close refuses further calls and wakes the consumer; Run runs every call queued
// before Close and returns. The destructor closes, waits until Run has returned and then
// wakes every Call whose item never ran; such a Call returns no result.
class CallQueue {
 public:
  using Function = int (*)(void*);

  CallQueue();
  ~CallQueue();
  CallQueue(const CallQueue&) = delete;
  CallQueue& operator=(const CallQueue&) = delete;

  // False, queueing nothing, once the queue is closed.
  bool Post(Function fn, void* arg);
  // The result of fn(arg) run on the consumer; nullopt at once when the queue is already
  // closed, or later when the queue is destroyed with the call unrun.
  std::optional<int> Call(Function fn, void* arg);

  // Runs the first queued call; false when there was none.
  bool ProcessOne();
  void ProcessAll();
  // Waits for work when none is queued; false once the queue is closed.
  bool WaitForWork();
  // The consumer's loop; returns after Close, once everything queued has run.
  void Run();

  void Close();
  // Waits until Run is not running.
  void WaitIdle();
  // Moves other's calls, in their order, to the end of this queue. Locks this queue, then other.
  void TakeOver(CallQueue& other);
  // Whether Run is inside its loop.
  bool IsRunning() const { return running_; }

 private:
  struct Item {
    Function fn;
    void* arg;
    std::optional<int>* result;  // null for a posted call
    Processor::Event* done;      // set once a waited-for call has run or can no longer run
  };

  bool Append(const Item& item);

  std::atomic<bool> running_{false};
  std::atomic<bool> closed_{false};
  const std::unique_ptr<Processor::Semaphore> work_;  // one unit per queued item, one for Close
  const std::unique_ptr<Processor::Event> idle_;      // signalled whenever Run is not running
  Mutex list_lock_;
  std::list<Item> items_;
};
