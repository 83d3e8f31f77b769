#include "core/call_queue.h"

#include "core/scoped_mutex.h"

CallQueue::CallQueue() : work_(Processor::CreateSemaphore(0)), idle_(Processor::CreateEvent(true)) {
  idle_->Set();
}

CallQueue::~CallQueue() {
  Close();
  WaitIdle();
  // Nothing will run these any more. A woken Call frees its event, so each is touched
  // once and last.
  for (const Item& item : items_) {
    if (item.done) item.done->Set();
  }
}

bool CallQueue::Post(Function fn, void* arg) { return Append({fn, arg, nullptr, nullptr}); }

std::optional<int> CallQueue::Call(Function fn, void* arg) {
  std::optional<int> result;
  const auto done = Processor::CreateEvent(false);
  if (!Append({fn, arg, &result, done.get()})) return std::nullopt;
  // Once queued, this call no longer touches the queue: the destructor may free it.
  done->Wait(Processor::Event::kInfinite);
  return result;
}

bool CallQueue::ProcessOne() {
  Item item{};
  {
    ScopedMutex hold(list_lock_);
    if (items_.empty()) return false;
    item = items_.front();
    items_.pop_front();
  }
  const int value = item.fn(item.arg);
  if (item.result) *item.result = value;
  if (item.done) item.done->Set();
  return true;
}

void CallQueue::ProcessAll() {
  while (ProcessOne()) {
  }
}

bool CallQueue::WaitForWork() {
  bool empty;
  {
    ScopedMutex hold(list_lock_);
    empty = !closed_ && items_.empty();
  }
  if (empty) work_->Wait();
  return !closed_;
}

void CallQueue::Run() {
  {
    // Tested together with Close, so a destructor never sees idle while Run starts.
    ScopedMutex hold(list_lock_);
    if (closed_) return;
    running_ = true;
    idle_->Reset();
  }
  for (;;) {
    if (!closed_) work_->Wait();
    {
      ScopedMutex hold(list_lock_);
      if (closed_ && items_.empty()) break;
    }
    ProcessOne();
  }
  running_ = false;
  idle_->Set();
}

void CallQueue::Close() {
  ScopedMutex hold(list_lock_);
  if (closed_) return;
  closed_ = true;
  work_->Post();
}

void CallQueue::WaitIdle() { idle_->Wait(Processor::Event::kInfinite); }

void CallQueue::TakeOver(CallQueue& other) {
  if (&other == this) return;
  ScopedMutex hold_this(list_lock_);
  ScopedMutex hold_other(other.list_lock_);
  // The moved items need their units here, or a waiting Run would not see them.
  for (size_t moved = other.items_.size(); moved > 0; --moved) work_->Post();
  items_.splice(items_.end(), other.items_);
}

bool CallQueue::Append(const Item& item) {
  ScopedMutex hold(list_lock_);
  if (closed_) return false;
  items_.push_back(item);
  work_->Post();
  return true;
}
