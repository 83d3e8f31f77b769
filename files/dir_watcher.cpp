#include "files/dir_watcher.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "core/thread.h"
#include "files/posix_dir.h"

namespace {

constexpr uint64_t kFullRoundMs = 1000;
constexpr uint64_t kShortestPeriodMs = 100;

}  // namespace

// Named, not anonymous: the watch record below is a type of the header and holds one.
namespace dir_watch {

struct ModTime {
  int64_t seconds;
  int64_t nanoseconds;
  bool operator==(const ModTime&) const = default;
};

constexpr ModTime kNotSeen{0, -1};
constexpr ModTime kStatFailed{0, -2};

}  // namespace dir_watch
using dir_watch::ModTime;
using dir_watch::kNotSeen;
using dir_watch::kStatFailed;

struct WatchRecord {
  std::string path;
  i_dir::notification* notification = nullptr;  // holds one reference
  ModTime last_seen = kNotSeen;
  bool armed = false;
  int count = 1;  // the directory's hold, plus one while a delivery is under way
  WatchRecord* next = nullptr;
  WatchRecord* previous = nullptr;
};

namespace {

struct WatcherState {
  std::mutex lock;
  std::condition_variable wake;
  WatchRecord* position = nullptr;  // the next record to poll; null when the ring is empty
  uint64_t armed_count = 0;
  std::unique_ptr<Processor::Thread> thread;
  bool stop = false;  // nothing sets it: the thread runs for the life of the process
  // Rounds asked for by PollLocalWatchesNow and rounds done for them; done wakes the askers.
  uint64_t rounds_asked = 0;
  uint64_t rounds_done = 0;
  std::condition_variable done;
};

// Made on first use and never destroyed: the thread may still run while statics are torn down.
WatcherState& State() {
  static WatcherState* state = new WatcherState;
  return *state;
}

void Arm(WatcherState& state, WatchRecord* record) {
  if (record->armed) return;
  record->armed = true;
  ++state.armed_count;
  if (!state.position) {
    record->next = record->previous = record;
    state.position = record;
    state.wake.notify_all();
    return;
  }
  // Behind every other record: it is polled last in this round.
  WatchRecord* first = state.position;
  record->next = first;
  record->previous = first->previous;
  first->previous->next = record;
  first->previous = record;
}

void Disarm(WatcherState& state, WatchRecord* record) {
  if (!record->armed) return;
  record->armed = false;
  --state.armed_count;
  if (record->next == record) {
    state.position = nullptr;
  } else {
    record->previous->next = record->next;
    record->next->previous = record->previous;
    if (state.position == record) state.position = record->next;
  }
  record->next = record->previous = nullptr;
}

// Drops one hold; the last frees the record with its notification reference.
void Release(WatcherState& state, WatchRecord* record) {
  if (--record->count > 0) return;
  Disarm(state, record);
  record->notification->release();
  delete record;
}

ModTime Observe(const std::string& path) {
  struct stat64 st {};
  if (::stat64(path.c_str(), &st) != 0) return kStatFailed;
  return ModTime{int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec)};
}

// Calls the record's notification with the lock released.
void Deliver(WatcherState& state, std::unique_lock<std::mutex>& held, WatchRecord* record) {
  Disarm(state, record);
  auto changed = std::make_unique<posix_dir>(record->path);
  ++record->count;
  i_dir::notification* notification = record->notification;
  notification->add_ref();
  held.unlock();
  notification->notify(*changed);
  notification->release();
  changed.reset();
  held.lock();
  Release(state, record);
}

// Polls the record at the ring's position. False when a delivery left the ring empty.
bool PollNext(WatcherState& state, std::unique_lock<std::mutex>& held) {
  WatchRecord* record = state.position;
  state.position = record->next;
  ModTime seen = Observe(record->path);
  if (seen == record->last_seen) return true;
  bool first = record->last_seen == kNotSeen;
  record->last_seen = seen;
  if (first) return true;
  Deliver(state, held, record);
  return state.position != nullptr;
}

bool RoundAsked(const WatcherState& state) { return state.rounds_asked > state.rounds_done; }

// Polls every armed record once, at once, for PollLocalWatchesNow.
void PollRound(WatcherState& state, std::unique_lock<std::mutex>& held) {
  const uint64_t asked = state.rounds_asked;
  for (uint64_t left = state.armed_count; left > 0 && state.position; --left) PollNext(state, held);
  state.rounds_done = asked;
  state.done.notify_all();
}

// Sleeps until the next record is due (on the monotonic clock) or a round is asked for.
void WaitForNextPoll(WatcherState& state, std::unique_lock<std::mutex>& held) {
  uint64_t period =
      std::max(kFullRoundMs / std::max<uint64_t>(state.armed_count, 1), kShortestPeriodMs);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(period);
  state.wake.wait_until(held, deadline, [&] { return RoundAsked(state) || state.stop; });
}

int WatcherThread(void*) {
  WatcherState& state = State();
  std::unique_lock held(state.lock);
  while (!state.stop) {
    if (RoundAsked(state)) {
      PollRound(state, held);
      continue;
    }
    if (!state.position) {
      state.wake.wait(held);
      continue;
    }
    if (PollNext(state, held)) WaitForNextPoll(state, held);
  }
  return 0;
}

bool EnsureThread(WatcherState& state) {
  if (state.thread) return true;
  std::unique_ptr<Processor::Thread> thread = Processor::CreateThread();
  if (thread->Start(WatcherThread, nullptr) != 0) return false;
  state.thread = std::move(thread);
  return true;
}

}  // namespace

int32_t WatchLocalDirectory(WatchRecord*& record, const std::string& path, i_dir::notification* n) {
  WatcherState& state = State();
  std::lock_guard held(state.lock);
  if (!record) {
    if (!EnsureThread(state)) return fe_cannot_open;
    record = new (std::nothrow) WatchRecord;
    if (!record) return fe_no_memory;
    record->path = path;
  }
  // Referenced before the old one is dropped: they may be the same notification.
  n->add_ref();
  if (record->notification) record->notification->release();
  record->notification = n;
  Arm(state, record);
  return fe_none;
}

void EndLocalWatch(WatchRecord*& record) {
  if (!record) return;
  WatcherState& state = State();
  std::lock_guard held(state.lock);
  Release(state, record);
  record = nullptr;
}

void RearmLocalWatch(WatchRecord* record) {
  if (!record) return;
  WatcherState& state = State();
  std::lock_guard held(state.lock);
  Arm(state, record);
}

bool PollLocalWatchesNow(std::chrono::milliseconds timeout) {
  WatcherState& state = State();
  std::unique_lock held(state.lock);
  if (!state.thread) return true;
  const uint64_t asked = ++state.rounds_asked;
  state.wake.notify_all();
  return state.done.wait_for(held, timeout, [&] { return state.rounds_done >= asked; });
}
