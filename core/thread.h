#pragma once

#include <memory>

namespace Processor {

// A thread function: its result becomes the thread's exit value, which nothing reads.
using ThreadFunction = int (*)(void*);

// A thread of execution, started with every signal blocked so that asynchronous signals
// reach only threads that unblock them. One owner calls Start once, then Join, Detach or
// deletes the object; deleting it waits for the thread unless the thread deletes it itself.
class Thread {
 public:
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs fn(arg) on a new thread. Returns 0, or the error number when no thread could be
  // made, in which case Join, Detach and the destructor do nothing.
  virtual int Start(ThreadFunction fn, void* arg) = 0;
  // Waits for the thread to end.
  virtual void Join() = 0;
  // Lets the thread end on its own; with wait, and when not called on the thread itself,
  // first waits for it to end.
  virtual void Detach(bool wait) = 0;
  virtual ~Thread() = default;

 protected:
  Thread() = default;
};

// A new thread object, not started.
std::unique_ptr<Thread> CreateThread();

}  // namespace Processor
