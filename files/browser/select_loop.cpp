#include "files/browser/select_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/scoped_mutex.h"
#include "files/browser/sockets.h"

namespace {

// The loop whose thread is the calling one, if any.
thread_local const SelectLoop* currentLoop = nullptr;

timespec MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

// Milliseconds until the deadline, rounded up; negative once it has passed.
int64_t MillisecondsUntil(const timespec& deadline) {
  const timespec now = MonotonicNow();
  const int64_t nanoseconds =
      (int64_t(deadline.tv_sec) - now.tv_sec) * 1000000000 + (deadline.tv_nsec - now.tv_nsec);
  if (nanoseconds < 0) return -1;
  return (nanoseconds + 999999) / 1000000;
}

}  // namespace

SelectLoop::~SelectLoop() {
  {
    ScopedMutex hold(lock_);
    if (thread_) {
      Wake();
      thread_->Join();
      thread_.reset();
    }
  }
  if (wakeRead_ != -1) close(wakeRead_);
  if (wakeWrite_ != -1) close(wakeWrite_);
}

void SelectLoop::SetDeadline(uint32_t milliseconds) {
  timespec when = MonotonicNow();
  when.tv_sec += milliseconds / 1000;
  when.tv_nsec += long(milliseconds % 1000) * 1000000;
  if (when.tv_nsec >= 1000000000) {
    when.tv_sec += 1;
    when.tv_nsec -= 1000000000;
  }
  deadline_ = when;
  hasDeadline_ = true;
}

int32_t SelectLoop::Finish(int32_t result) {
  if (result != kServed) hasDeadline_ = false;
  return result;
}

int32_t SelectLoop::RunOnce() {
  for (;;) {
    std::vector<pollfd> waiting;
    std::vector<Socket*> owners;
    for (Socket* socket : sockets_) {
      if (socket->fd == -1) continue;
      waiting.push_back({socket->fd, POLLIN, 0});
      owners.push_back(socket);
    }
    if (owners.empty()) return Finish(kNothingToWaitOn);
    if (wakeRead_ != -1) waiting.push_back({wakeRead_, POLLIN, 0});

    int timeoutMs = -1;
    if (hasDeadline_) {
      const int64_t left = MillisecondsUntil(deadline_);
      if (left < 0) return Finish(kDeadlinePassed);
      timeoutMs = int(left);
    }
    const int ready = poll(waiting.data(), waiting.size(), timeoutMs);
    if (ready == 0 && hasDeadline_) return Finish(kDeadlinePassed);
    if (ready < 1) continue;

    if (wakeRead_ != -1 && waiting.back().revents != 0) return Finish(kWoken);
    for (size_t i = 0; i < owners.size(); ++i) {
      if (waiting[i].revents == 0) continue;
      owners[i]->OnReadable();
      return kServed;
    }
  }
}

void SelectLoop::Wake() {
  const char wake = 0;
  // A full pipe already holds wake-ups, so a failed write loses nothing.
  if (write(wakeWrite_, &wake, 1) < 0) return;
}

bool SelectLoop::OnLoopThread() const { return currentLoop == this; }

template <class Change>
void SelectLoop::ChangeSockets(Change change) {
  // The loop thread changes its set at once and without the lock: a thread stopping the loop holds
  // the lock while it waits for the loop thread to end.
  bool bracket = false;
  if (!OnLoopThread()) {
    ScopedMutex hold(lock_);
    bracket = threadMode_;
  }
  if (!bracket) {
    change();
    return;
  }
  Acquire();
  change();
  Release();
}

void SelectLoop::Add(Socket* socket) {
  ChangeSockets([&] { sockets_.insert(socket); });
}

void SelectLoop::Remove(Socket* socket) {
  ChangeSockets([&] { sockets_.erase(socket); });
}

void SelectLoop::Acquire() {
  ScopedMutex hold(lock_);
  threadMode_ = true;
  if (useCount_++ != 0 || !thread_) return;
  Wake();
  thread_->Join();
  thread_.reset();
}

void SelectLoop::Release() {
  ScopedMutex hold(lock_);
  if (--useCount_ != 0 || sockets_.empty()) return;
  MakeWakePipe();
  if (wakeRead_ == -1) return;
  char drained[32];
  while (read(wakeRead_, drained, sizeof drained) == ssize_t(sizeof drained)) {
  }
  thread_ = Processor::CreateThread();
  if (thread_->Start(&SelectLoop::RunThread, this) != 0) thread_.reset();
}

int SelectLoop::RunThread(void* argument) {
  auto* loop = static_cast<SelectLoop*>(argument);
  currentLoop = loop;
  while (loop->RunOnce() == kServed) {
  }
  currentLoop = nullptr;
  return 0;
}

void SelectLoop::MakeWakePipe() {
  if (wakeRead_ != -1) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  for (int end : ends) fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
  wakeRead_ = ends[0];
  wakeWrite_ = ends[1];
}
