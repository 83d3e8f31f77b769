// The partition list in DETAILS mode over 240 rows (4 disks of 60 partitions each, grouped under
// their disks) on the memory screen at 800x600, 32 bits a pixel, repainted whole, beside a copy
// of the window's bytes (800 x 600 x 4). Target: within 4 times. The rows are made and their
// cells filled before the timing; a repaint draws the header and the rows in view.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "diskadmin/bench/bench_model_engine.h"
#include "diskadmin/bench/headless_da_app.h"
#include "diskadmin/bench/window_copy_reference.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_partition_list.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr grtest::HeadlessMode kScreen{"800x600x32", 800, 600, 32};
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kRows = diskbench::kDisks * diskbench::kPartitions;

struct ListScene {
  FXVDaApp& app = (diskbench::engine(), HeadlessBenchDaApplication(kScreen));
  // Outlives the list, which the root window keeps.
  FXVDaBrowser* browser = new FXVDaBrowser(&app, nullptr, 0);
  FXComposite* shell = nullptr;
  FXVDaPartitionList* list = nullptr;

  ListScene() {
    GrSetEventCallback(PaintBenchExpose);
    shell = new FXComposite(app.getRootWindow(), 0, 0, 0, kWidth, kHeight);
    shell->create();
    shell->show();
    shell->position(0, 0, kWidth, kHeight);
    list = new FXVDaPartitionList(shell, browser, FXVDaListView::GroupByDisk);
    list->pushViewMode(FXVIconList::ModeDetails);
    list->position(0, 0, kWidth, kHeight);
    list->create();
    list->update(FXVBrowser::ChangeItems);
    UpdateAndShowTree(shell);
    MemoryScreenApp::paintExposes();
  }
  static ListScene& instance() {
    static ListScene* scene = new ListScene;
    return *scene;
  }
};

void Fx_DetailsListRepaint240(benchmark::State& state) {
  ListScene& scene = ListScene::instance();
  if (scene.list->countElements() != kRows) {
    state.SkipWithError("the list does not show 240 rows");
    return;
  }
  FXWindow* window = scene.list;
  for (auto _ : state) {
    window->update();
    MemoryScreenApp::paintExposes();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(Fx_DetailsListRepaint240)->Unit(benchmark::kMicrosecond);

void Ref_MemcpyWindowBytes(benchmark::State& state) {
  diskbench::copyWindowBytes(state, kWidth, kHeight);
}
BENCHMARK(Ref_MemcpyWindowBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
