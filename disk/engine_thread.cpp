#include "disk/engine_thread.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct engine_threads {
  std::mutex lock;
  std::thread::id holder;
  int hold_depth = 0;
  std::string holder_name;
  // One entry per borrow in force; a thread may borrow more than once (nested answers).
  std::vector<std::thread::id> borrowers;
};

engine_threads& threads() {
  // Never destroyed: engine calls may come during exit.
  static auto* state = new engine_threads;
  return *state;
}

std::string thread_name() {
  char name[32] = {};
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == 0)
    return "unnamed thread";
  return name;
}

void report_and_abort(const std::string& holder, const std::string& caller) {
  std::fprintf(stderr,
               "disk engine called from thread \"%s\" while thread \"%s\" holds it for a commit\n",
               caller.c_str(), holder.c_str());
  std::abort();
}

std::atomic<engine_thread_violation_handler> violation_handler{report_and_abort};

}  // namespace

void da_hold_engine() {
  engine_threads& state = threads();
  std::lock_guard hold(state.lock);
  if (state.hold_depth++ > 0) return;
  state.holder = std::this_thread::get_id();
  state.holder_name = thread_name();
}

void da_release_engine() {
  engine_threads& state = threads();
  std::lock_guard hold(state.lock);
  if (state.hold_depth == 0 || --state.hold_depth > 0) return;
  state.holder = {};
  state.holder_name.clear();
}

void da_borrow_engine() {
  engine_threads& state = threads();
  std::lock_guard hold(state.lock);
  state.borrowers.push_back(std::this_thread::get_id());
}

void da_return_engine() {
  engine_threads& state = threads();
  std::lock_guard hold(state.lock);
  auto found =
      std::find(state.borrowers.begin(), state.borrowers.end(), std::this_thread::get_id());
  if (found != state.borrowers.end()) state.borrowers.erase(found);
}

std::string da_engine_holder_name() {
  engine_threads& state = threads();
  std::lock_guard hold(state.lock);
  return state.holder_name;
}

void da_check_engine_thread() {
#ifndef NDEBUG
  engine_threads& state = threads();
  std::string holder;
  {
    std::lock_guard hold(state.lock);
    auto self = std::this_thread::get_id();
    if (state.hold_depth == 0 || state.holder == self) return;
    if (std::find(state.borrowers.begin(), state.borrowers.end(), self) != state.borrowers.end())
      return;
    holder = state.holder_name;
  }
  violation_handler.load()(holder, thread_name());
#endif
}

engine_thread_violation_handler set_engine_thread_violation_handler(
    engine_thread_violation_handler handler) {
  return violation_handler.exchange(handler ? handler : report_and_abort);
}
