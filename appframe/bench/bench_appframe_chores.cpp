// A worker's traffic to the GUI thread: 100,000 chores queued by a worker and delivered one a
// turn by the GUI thread's event loop, and 100,000 progress records posted by a worker to a
// listener while the GUI thread runs its loop, each beside a std::deque under a mutex and a
// condition variable carrying the same records (within 3 times). The application runs on the
// memory screen, so its loop sleeps and wakes as on the console.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "appframe/bench/headless_app.h"
#include "appframe/tests/quiet_progress_display.h"
#include "appframe/velmora_app.h"

namespace {

constexpr int kRecords = 100000;

class Counter : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    ++count;
    return 1;
  }
  int count = 0;
};

class CountingDisplay : public QuietProgressDisplay {
 public:
  void setPosition(int32_t position) override { last = position; }
  int32_t last = 0;
};

FXVelmoraApp& application() {
  static FXVelmoraApp* app = HeadlessBenchApplication().enableProgressDialog();
  return *app;
}

void BM_Chores(benchmark::State& state) {
  FXVelmoraApp& app = application();
  for (auto _ : state) {
    Counter target;
    std::thread worker([&] {
      for (int i = 0; i < kRecords; ++i) app.addChore(&target, 1, nullptr, nullptr, false);
    });
    while (target.count < kRecords) app.runOneEvent();
    worker.join();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Chores)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Record {
  void* target;
  uint32_t selector;
  void* parameter;
  void* data;
};

void BM_DequeChores(benchmark::State& state) {
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Record> queue;
    Counter target;
    std::thread worker([&] {
      for (int i = 0; i < kRecords; ++i) {
        {
          const std::lock_guard lock(mutex);
          queue.push_back({&target, 1, nullptr, nullptr});
        }
        ready.notify_one();
      }
    });
    while (target.count < kRecords) {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return !queue.empty(); });
      const Record record = queue.front();
      queue.pop_front();
      lock.unlock();
      static_cast<Counter*>(record.target)->handle(nullptr, fxsel(MsgChore, 1), record.data);
    }
    worker.join();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_DequeChores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Progress(benchmark::State& state) {
  FXVelmoraApp& app = application();
  CountingDisplay display;
  app.addProgressListener(&display);
  for (auto _ : state) {
    Counter end;
    std::thread worker([&] {
      FXVProgressRecord record;
      for (int i = 0; i < kRecords; ++i) {
        record.flags = ProgressPosition | ProgressNoRefresh | ProgressNoEvents;
        record.position = i % 101;
        app.postProgress(record);
      }
      app.addChore(&end, 1, nullptr, nullptr, false);
    });
    while (end.count == 0) app.runOneEvent();
    worker.join();
  }
  app.removeProgressListener(&display);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Progress)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DequeProgress(benchmark::State& state) {
  CountingDisplay display;
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<FXVProgressRecord> queue;
    std::thread worker([&] {
      FXVProgressRecord record;
      for (int i = 0; i < kRecords; ++i) {
        record.flags = ProgressPosition | ProgressNoRefresh | ProgressNoEvents;
        record.position = i % 101;
        {
          const std::lock_guard lock(mutex);
          queue.push_back(record);
        }
        ready.notify_one();
      }
    });
    for (int taken = 0; taken < kRecords; ++taken) {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return !queue.empty(); });
      const FXVProgressRecord record = queue.front();
      queue.pop_front();
      lock.unlock();
      display.setPosition(record.position);
    }
    worker.join();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_DequeProgress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
