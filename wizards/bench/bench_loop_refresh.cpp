// The loop page's refresh after each queued partition (the free-region walk, the browser's current
// item, and the reload of the bar graph's and list's browser) on a disk of 60 logical partitions,
// beside the landed browser items' reload of the same disk. Target: within 2 times.
//
// Both run over one in-memory model of the engine behind the operations layer's seam, so the
// figure is the loop's own cost, not the engine's.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "disk/da_ids.h"
#include "diskadmin/bench/bench_model_engine.h"
#include "diskadmin/bench/headless_da_app.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_browser.h"
#include "operations/engine_seam.h"
#include "toolkit/windows/root_window.h"
#include "wizards/mover/mover_wizard.h"

namespace {

constexpr intptr_t kDisk = 0x100;
constexpr int32_t kLoopStep = 7;

// The model's partitions as logical ones, walked by the view cursor too.
class LogicalDiskEngine : public diskbench::ModelEngine {
 public:
  int Command(int code, intptr_t value) override {
    return ModelEngine::Command(code == da_cmd::kNextViewNode ? da_cmd::kNextPartitionOnDisk : code,
                                value);
  }
  intptr_t Query(int id) override {
    if (id == da_qry::kIsPrimary) return 0;
    return ModelEngine::Query(id);
  }
};

LogicalDiskEngine& logicalEngine() {
  static LogicalDiskEngine engine;
  DaProcessor::SetEngine(&engine);
  return engine;
}

class LoopWizard : public FXVMoverWizard {
 public:
  explicit LoopWizard(FXApp* application)
      : FXVMoverWizard(application->getRootWindow(), FXUnicodeString(), nullptr, nullptr,
                       nullptr) {}
  int32_t mapPageId(int32_t step) override {
    return step >= kLoopStep && step < kLoopStep + 6 ? PageLoop + (step - kLoopStep)
                                                     : FXVMoverWizard::mapPageId(step);
  }
};

// The disk item made the browser's location, as the loop's start does.
void locateDisk(FXVDaBrowser& browser) {
  DaProcessor::Engine().Command(da_cmd::kSelectDisk, kDisk);
  DaProcessor::Engine().Command(da_cmd::kSelectPartition, 0);
  std::unique_ptr<FXVBrowserItem> item(FXVDaBrowser::findDaItemForEngineSelection());
  browser.setLocation(item.get(), false);
}

void BM_LoopPageRefresh(benchmark::State& state) {
  logicalEngine();
  FXVDaApp& application = HeadlessBenchDaApplication();
  LoopWizard wizard(&application);
  wizard.loopCount = 1;
  locateDisk(*wizard.workBrowser);
  for (auto _ : state) {
    wizard.loopEnterPage(kLoopStep);
    wizard.workBrowser->reload();
    benchmark::DoNotOptimize(wizard.freeRegionFound);
  }
  state.SetItemsProcessed(state.iterations() * diskbench::kPartitions);
}
BENCHMARK(BM_LoopPageRefresh)->Unit(benchmark::kMicrosecond);

void BM_BrowserItemsReload(benchmark::State& state) {
  logicalEngine();
  FXVDaApp& application = HeadlessBenchDaApplication();
  FXVDaBrowser browser(&application, nullptr, 0);
  locateDisk(browser);
  for (auto _ : state) {
    browser.reload();
    benchmark::DoNotOptimize(browser.getLocation());
  }
  state.SetItemsProcessed(state.iterations() * diskbench::kPartitions);
}
BENCHMARK(BM_BrowserItemsReload)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
