// The loop page's refresh after each queued partition (the free-region walk, the work browser's
// current item, then the bar graph and the partition list filled again) on a disk of 60 logical
// partitions, beside the landed browser items' reload of the same disk into the same two views.
// Target: within 2 times.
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
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_partition_list.h"
#include "operations/engine_seam.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/shell.h"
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

// The loop page's two views of a browser, in a shown shell.
struct LoopViews {
  explicit LoopViews(FXVDaBrowser* browser) {
    FXApp* app = browser->getApp();
    shell = new FXShell(app, 0, 0, 0, 640, 480);
    graph = new FXVDaGraphView(shell, browser, 0);
    list = new FXVDaPartitionList(shell, browser, 0);
    shell->create();
    shell->show();
    graph->position(0, 0, 640, 120);
    list->position(0, 120, 640, 360);
    refill();
  }
  ~LoopViews() { delete shell; }
  // Both pairs must fill the list with the disk's partitions, or the figures compare nothing.
  bool showsDisk(benchmark::State& state) const {
    if (list->countElements() == diskbench::kPartitions) return true;
    state.SkipWithError("the list does not show the disk's 60 partitions");
    return false;
  }
  void refill() {
    graph->update(FXVBrowser::ChangeItems);
    list->update(FXVBrowser::ChangeItems);
  }
  FXShell* shell;
  FXVDaGraphView* graph;
  FXVDaPartitionList* list;
};

void BM_LoopPageRefresh(benchmark::State& state) {
  logicalEngine();
  FXVDaApp& application = HeadlessBenchDaApplication();
  LoopWizard wizard(&application);
  wizard.loopCount = 1;
  locateDisk(*wizard.workBrowser);
  LoopViews views(wizard.workBrowser);
  if (!views.showsDisk(state)) return;
  for (auto _ : state) {
    wizard.loopEnterPage(kLoopStep);
    views.refill();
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
  LoopViews views(&browser);
  if (!views.showsDisk(state)) return;
  for (auto _ : state) {
    browser.reload();
    views.refill();
    benchmark::DoNotOptimize(browser.getLocation());
  }
  state.SetItemsProcessed(state.iterations() * diskbench::kPartitions);
}
BENCHMARK(BM_BrowserItemsReload)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
