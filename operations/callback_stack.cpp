#include "operations/callback_stack.h"

#include <algorithm>
#include <vector>

#include "disk/engine_thread.h"

namespace DaProcessor {
namespace {

// The callbacks whose calls run on this thread, innermost last. Such a call cannot end while this
// thread waits in RemoveAll: the callback is being destroyed from inside it.
thread_local std::vector<const Callback*> answering_here;

class AnsweringHere {
 public:
  explicit AnsweringHere(const Callback* callback) { answering_here.push_back(callback); }
  ~AnsweringHere() { answering_here.pop_back(); }
  AnsweringHere(const AnsweringHere&) = delete;
  AnsweringHere& operator=(const AnsweringHere&) = delete;
};

int CallsAnsweredHere(const Callback* callback) {
  return int(std::count(answering_here.begin(), answering_here.end(), callback));
}

}  // namespace

CallbackStack& CallbackStack::Instance() {
  // Never destroyed: callbacks with static storage may leave it during exit.
  static CallbackStack* stack = new CallbackStack;
  return *stack;
}

void CallbackStack::Push(Callback* callback) {
  std::lock_guard lock(stack_lock_);
  PushLocked(callback);
}

bool CallbackStack::PushIfEmpty(Callback* callback) {
  std::lock_guard lock(stack_lock_);
  if (!entries_.empty()) return false;
  PushLocked(callback);
  return true;
}

void CallbackStack::PushLocked(Callback* callback) {
  if (entries_.empty()) {
    saved_ = Engine().GetHooks();
    Engine().SetHooks(Trampolines());
  }
  entries_.push_front(callback);
}

void CallbackStack::Pop(Callback* callback) {
  std::lock_guard lock(stack_lock_);
  if (entries_.empty() || entries_.front() != callback) return;
  entries_.pop_front();
  if (entries_.empty()) Engine().SetHooks(saved_);
}

Callback* CallbackStack::Top() const { return entries_.empty() ? nullptr : entries_.front(); }

void CallbackStack::RemoveAll(Callback* callback) {
  std::unique_lock lock(stack_lock_);
  bool was_on_stack = std::erase(entries_, callback) != 0;
  if (was_on_stack && entries_.empty()) Engine().SetHooks(saved_);
  const int answered_here = CallsAnsweredHere(callback);
  call_finished_.wait(lock, [&] { return CallsRunning(callback) <= answered_here; });
}

int CallbackStack::CallsRunning(Callback* callback) const {
  const auto running = calls_running_.find(callback);
  return running == calls_running_.end() ? 0 : running->second;
}

void CallbackStack::SaveHooks() {
  std::lock_guard lock(stack_lock_);
  saved_ = Engine().GetHooks();
}

void CallbackStack::RestoreHooks() {
  std::lock_guard lock(stack_lock_);
  Engine().SetHooks(saved_);
}

intptr_t CallbackStack::Answer(intptr_t fallback, Route route,
                               const std::function<intptr_t(Callback&)>& call) {
  std::lock_guard answering(answer_lock_);
  Callback* callback = Acquire();
  if (callback == nullptr) return fallback;
  struct InUse {
    CallbackStack& stack;
    Callback* callback;
    ~InUse() { stack.Release(callback); }
  } in_use{*this, callback};
  const auto answer = [&] {
    // Whichever thread answers may use the engine while the engine's thread waits for it.
    engine_borrow_scope borrow;
    AnsweringHere here(callback);
    return call(*callback);
  };
  if (route == Route::kDirect) return answer();
  return callback->RunCall(answer);
}

Callback* CallbackStack::Acquire() {
  std::lock_guard lock(stack_lock_);
  Callback* callback = Top();
  if (callback != nullptr) ++calls_running_[callback];
  return callback;
}

void CallbackStack::Release(Callback* callback) {
  std::lock_guard lock(stack_lock_);
  auto running = calls_running_.find(callback);
  if (--running->second == 0) calls_running_.erase(running);
  call_finished_.notify_all();
}

}  // namespace DaProcessor
