// The engine's progress callback during a commit: 10,000 calls from a worker, each handed to the
// GUI thread (the callback runs inside the GUI lock), drawn into the shown pending dialog and
// answered back to the worker while the GUI thread runs its loop; beside a bare round trip of
// the same count between two threads through a mutex and a condition variable (within 3 times).
// The application runs on the memory screen, so its loop sleeps and wakes as on the console.

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "diskadmin/bench/headless_da_app.h"
#include "diskadmin/da_app.h"

namespace {

constexpr uint32_t kCalls = 10000;

// The application without the engine's start (the benchmark needs no disks), its pending
// dialog shown.
FXVDaApp& application() {
  static FXVDaApp* app = [] {
    FXVDaApp* made = &HeadlessBenchDaApplication();
    made->showPendingDialog();
    return made;
  }();
  return *app;
}

class Ender : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    done = true;
    return 1;
  }
  bool done = false;
};

void BM_ProgressIntoPendingDialog(benchmark::State& state) {
  FXVDaApp& app = application();
  for (auto _ : state) {
    Ender end;
    std::thread worker([&] {
      for (uint32_t i = 0; i < kCalls; ++i)
        app.RunCall([&app, i] {
          app.OnProgress(i, kCalls);
          return intptr_t(0);
        });
      app.addChore(&end, 1, nullptr, nullptr, false);
    });
    while (!end.done) app.runOneEvent();
    worker.join();
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ProgressIntoPendingDialog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker hands each value over and waits for the answer; the other thread takes it, stores
// it as the dialog would and answers.
void BM_ConditionVariableRoundTrip(benchmark::State& state) {
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable changed;
    uint32_t asked = 0;
    uint32_t answered = 0;
    uint32_t shown = 0;
    std::thread worker([&] {
      for (uint32_t i = 1; i <= kCalls; ++i) {
        std::unique_lock lock(mutex);
        asked = i;
        changed.notify_all();
        changed.wait(lock, [&] { return answered == i; });
      }
    });
    for (uint32_t i = 1; i <= kCalls; ++i) {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return asked == i; });
      shown = asked;
      answered = i;
      changed.notify_all();
    }
    worker.join();
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ConditionVariableRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
