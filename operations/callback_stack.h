#pragma once
// The process-wide callback stack behind PushCallback and the trampolines. Internal to the
// operations layer.
//
// Two locks: the stack lock guards the entries, the in-use counts and the saved hooks, and is held
// only for those; the answer lock (recursive, so a callback may cause a nested engine call on its
// own thread) is held for a whole engine call, so calls are answered one at a time while pushes and
// pops from the answering thread still go through.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>

#include "operations/callback.h"
#include "operations/engine_seam.h"

namespace DaProcessor {

class CallbackStack {
 public:
  static CallbackStack& Instance();

  void Push(Callback* callback);
  // Pushes only when no callback at all is on the stack; true when it pushed.
  bool PushIfEmpty(Callback* callback);
  void Pop(Callback* callback);
  Callback* Top() const;
  // Removes every entry of the callback, then waits until no call of it runs, but for calls that
  // the calling thread itself is answering (a callback destroyed from inside its own call).
  void RemoveAll(Callback* callback);
  void SaveHooks();
  void RestoreHooks();

  // How a trampoline reaches the top callback.
  enum class Route { kRunCall, kDirect };
  // Answers one engine call with the top callback, or gives fallback when the stack is empty.
  intptr_t Answer(intptr_t fallback, Route route, const std::function<intptr_t(Callback&)>& call);

 private:
  void PushLocked(Callback* callback);
  Callback* Acquire();
  void Release(Callback* callback);
  // With the stack lock held.
  int CallsRunning(Callback* callback) const;

  mutable std::mutex stack_lock_;
  std::condition_variable call_finished_;
  std::recursive_mutex answer_lock_;
  std::list<Callback*> entries_;  // front is the top
  std::map<Callback*, int> calls_running_;
  EngineHooks saved_;
};

// The thirteen trampolines, as hook slot values.
EngineHooks Trampolines();

}  // namespace DaProcessor
