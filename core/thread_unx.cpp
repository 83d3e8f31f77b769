#include "core/thread_unx.h"

#include <csignal>
#include <cstdint>

namespace Processor {

namespace {

struct StartRecord {
  ThreadFunction fn;
  void* arg;
};

void* Entry(void* raw) {
  const StartRecord start = *static_cast<StartRecord*>(raw);
  delete static_cast<StartRecord*>(raw);
  return reinterpret_cast<void*>(static_cast<intptr_t>(start.fn(start.arg)));
}

}  // namespace

std::unique_ptr<Thread> CreateThread() { return std::make_unique<ThreadUnx>(); }

ThreadUnx::~ThreadUnx() {
  if (id_ == 0) return;
  // A thread that deletes its own object cannot wait for itself; detaching lets the
  // system reclaim it when it ends.
  if (IsCallingThread())
    pthread_detach(id_);
  else
    pthread_join(id_, nullptr);
}

int ThreadUnx::Start(ThreadFunction fn, void* arg) {
  auto* start = new StartRecord{fn, arg};
  // The new thread inherits the creator's mask: block everything around the creation.
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  // glibc stores the identifier before the thread runs, so a thread that deletes this
  // object straight away still finds it; after success this object may be gone.
  const int error = pthread_create(&id_, nullptr, Entry, start);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (error == 0) return 0;
  id_ = 0;
  delete start;
  return error;
}

void ThreadUnx::Join() {
  if (id_ == 0 || IsCallingThread()) return;
  pthread_join(id_, nullptr);
  id_ = 0;
}

void ThreadUnx::Detach(bool wait) {
  if (id_ == 0) return;
  // A joined thread is already gone; detaching it as well would name a dead thread.
  if (wait && !IsCallingThread())
    pthread_join(id_, nullptr);
  else
    pthread_detach(id_);
  id_ = 0;
}

bool ThreadUnx::IsCallingThread() const { return pthread_equal(id_, pthread_self()) != 0; }

}  // namespace Processor
