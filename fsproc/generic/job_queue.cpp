#include "fsproc/generic/job_queue.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>

#include "core/scoped_mutex.h"
#include "fsproc/generic/memory_guard.h"

namespace resizer {

namespace {

// The slots the ring offers: at least 1, and no more than the free-slot semaphore can count.
// A ring past that would take gigabytes of job pointers, so it is refused as memory.
unsigned RingSlots(unsigned slots) {
  if (slots > SEM_VALUE_MAX) ThrowNotEnoughMemory();
  return std::max(slots, 1u);
}

std::atomic<unsigned> workerLimit{0};

// The workers a clonable queue starts.
unsigned ClonableWorkerCount() {
  const unsigned limit = workerLimit.load(std::memory_order_relaxed);
  return limit != 0 ? limit : JobQueue::OnlineProcessors();
}

}  // namespace

void JobQueue::SetWorkerLimit(unsigned n) { workerLimit.store(n, std::memory_order_relaxed); }

unsigned JobQueue::WorkerLimit() { return workerLimit.load(std::memory_order_relaxed); }

void JobQueue::Thread::Discard(void* job) { delete[] static_cast<char*>(job); }

std::unique_ptr<JobQueue::Thread> JobQueue::Thread::Clone() { return nullptr; }

unsigned JobQueue::OnlineProcessors() {
  static const unsigned count = [] {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online < 1 ? 1u : static_cast<unsigned>(online);
  }();
  return count;
}

JobQueue::JobQueue(std::unique_ptr<Thread> prototype, unsigned slots, ThreadFactory makeThread,
                   unsigned maxWorkers)
    : prototype_(std::move(prototype)),
      ring_(std::size_t{RingSlots(slots)} + 1, nullptr),
      jobs_(0),
      free_(RingSlots(slots)) {
  prototype_->queue_ = this;
  try {
    StartWorkers(makeThread, maxWorkers);
  } catch (...) {
    Finish(false);  // the workers already running must not outlive the queue
    throw;
  }
  onFeeder_ = threads_.empty();
}

JobQueue::~JobQueue() {
  Finish(false);
  DiscardQueued();  // jobs submitted after Finish
}

void JobQueue::StartWorkers(ThreadFactory makeThread, unsigned maxWorkers) {
  unsigned count = 1;
  std::unique_ptr<Thread> firstClone;
  unsigned wanted = ClonableWorkerCount();
  if (maxWorkers != 0) wanted = std::min(wanted, maxWorkers);
  if (wanted > 1) {
    firstClone = prototype_->Clone();
    if (firstClone) count = wanted;
  }
  threads_.reserve(count);
  for (unsigned i = 0; i + 1 < count; ++i) {
    std::unique_ptr<Thread> clone = i == 0 ? std::move(firstClone) : prototype_->Clone();
    if (clone) StartWorker(std::move(clone), makeThread);
  }
  StartWorker(nullptr, makeThread);  // the prototype serves as the last worker
}

// A worker whose thread cannot be started is left out; the rest serve alone.
void JobQueue::StartWorker(std::unique_ptr<Thread> clone, ThreadFactory makeThread) {
  Thread* worker = clone ? clone.get() : prototype_.get();
  worker->queue_ = this;
  std::unique_ptr<Processor::Thread> thread = makeThread();
  if (thread->Start(&JobQueue::WorkerEntry, worker) != 0) return;
  threads_.push_back(Worker{std::move(clone), std::move(thread)});
}

int JobQueue::WorkerEntry(void* raw) {
  auto* worker = static_cast<Thread*>(raw);
  JobQueue* queue = worker->queue_;
  if (ErrorText failure = queue->RunWorker(worker)) queue->StoreFailure(failure);
  return 0;
}

ErrorText JobQueue::RunWorker(Thread* worker) {
  return RunGuarded([&] {
    void* job = nullptr;
    while (TakeJob(&job)) worker->Process(job);
  });
}

// False when the worker is to stop: a stop signal, or a failure stored by another worker.
bool JobQueue::TakeJob(void** job) {
  jobs_.Wait();
  {
    ScopedMutex lock(mutex_);
    if (head_ == tail_ || error_) {
      jobs_.Post();  // pass the stop on to the next worker
      return false;
    }
    *job = ring_[tail_];
    tail_ = (tail_ + 1) % ring_.size();
  }
  free_.Post();
  return true;
}

void JobQueue::StoreFailure(ErrorText message) {
  ScopedMutex lock(mutex_);
  if (!error_) error_ = message;
  free_.Post();  // a feeder blocked on a full ring wakes up and sees the failure
}

void JobQueue::Submit(void* job) {
  if (onFeeder_) {
    ProcessOnFeeder(job);
    return;
  }
  free_.Wait();
  ErrorText failure = nullptr;
  {
    ScopedMutex lock(mutex_);
    failure = error_;
    if (!failure) {
      ring_[head_] = job;
      head_ = (head_ + 1) % ring_.size();
    }
  }
  if (!failure) {
    jobs_.Post();
    return;
  }
  free_.Post();  // the slot was not used
  prototype_->Discard(job);
  throw Error(failure);
}

void JobQueue::ProcessOnFeeder(void* job) {
  ErrorText failure = nullptr;
  {
    ScopedMutex lock(mutex_);
    failure = error_;
  }
  if (failure) {
    prototype_->Discard(job);
    throw Error(failure);
  }
  failure = RunGuarded([&] { prototype_->Process(job); });
  if (!failure) return;
  StoreFailure(failure);  // another feeder's failure may have come first and stays
  throw Error(failure);
}

void JobQueue::Finish(bool rethrow) {
  if (!running_) return;
  running_ = false;
  if (!rethrow) DiscardQueued();
  jobs_.Post();
  for (Worker& worker : threads_) worker.thread->Join();
  threads_.clear();
  DiscardQueued();  // left behind by workers that stopped on a failure
  if (!rethrow) return;
  ErrorText failure = nullptr;
  {
    ScopedMutex lock(mutex_);
    failure = error_;
  }
  if (failure) throw Error(failure);
}

void JobQueue::DiscardQueued() {
  ScopedMutex lock(mutex_);
  while (tail_ != head_) {
    prototype_->Discard(ring_[tail_]);
    tail_ = (tail_ + 1) % ring_.size();
  }
}

}  // namespace resizer
