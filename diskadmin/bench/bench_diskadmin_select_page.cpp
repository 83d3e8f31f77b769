// The selection page's size line recomputed after a pick, with all 240 partitions of 4 disks of
// 60 partitions each picked (the items loaded by the first recomputation, as a shown page has
// them), beside summing the same 240 used sizes read through da_query. Target: within 2 times.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_item_info.h"
#include "diskadmin/bench/bench_model_engine.h"
#include "diskadmin/bench/headless_da_app.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/wizard/da_select_page.h"
#include "operations/engine_seam.h"

namespace {

constexpr int32_t kPicked = diskbench::kDisks * diskbench::kPartitions;

intptr_t partitionHandle(int disk, int partition) {
  return intptr_t(disk) * 0x100 + partition + 1;
}

struct PageScene {
  FXVDaApp& app = (diskbench::engine(), HeadlessBenchDaApplication());
  // Outlives the wizard, which holds a reference of its own through the page.
  FXVDaBrowser* browser = new FXVDaBrowser(&app, nullptr, 0);
  FXVWizardDialog* wizard = nullptr;

  PageScene() {
    browser->AddRef();
    for (int disk = 1; disk <= diskbench::kDisks; ++disk)
      for (int partition = 0; partition < diskbench::kPartitions; ++partition) {
        std::unique_ptr<FXVBrowserItem> item(FXVDaBrowser::makeDaItem(
            diskbench::kComputer, intptr_t(disk) * 0x100, partitionHandle(disk, partition)));
        browser->setItemState(FXVBrowser::SetSelected, item.get(), true, false);
      }
    wizard = new FXVWizardDialog(&app, FXUnicodeString(), nullptr, nullptr, nullptr,
                                 FXUnicodeString(), FXUnicodeString(), 0xF0000000u, 0, 0, 500,
                                 400);
    FXVWizardItemInfo info;
    info.id = 0;
    FXVWizardDaSelectPage::attachUserData(info, browser, FXUnicodeString(),
                                          FXVWizardDaSelectPage::OptionSizeLine |
                                              FXVWizardDaSelectPage::OptionGraph,
                                          &FXVWizardDaSelectPage::classSlot);
    wizard->appendPage(info);
    wizard->create();
  }
  FXVWizardDaSelectPage* page() {
    return dynamic_cast<FXVWizardDaSelectPage*>(wizard->currentPage());
  }
  static PageScene& instance() {
    static PageScene* scene = new PageScene;
    return *scene;
  }
};

void Fx_SelectPageSizeLine240(benchmark::State& state) {
  PageScene& scene = PageScene::instance();
  FXVWizardDaSelectPage* page = scene.page();
  if (page == nullptr || scene.browser->isItemStateEmpty(FXVBrowser::SetSelected)) {
    state.SkipWithError("the page is not shown over 240 picked partitions");
    return;
  }
  for (auto _ : state) page->updateSelectionSize(nullptr);
  state.SetItemsProcessed(int64_t(state.iterations()) * kPicked);
}
BENCHMARK(Fx_SelectPageSizeLine240)->Unit(benchmark::kMicrosecond);

void Ref_QuerySum240(benchmark::State& state) {
  DaProcessor::EngineSeam& engine = diskbench::engine();
  for (auto _ : state) {
    uint64_t bytes = 0;
    for (int disk = 1; disk <= diskbench::kDisks; ++disk)
      for (int partition = 0; partition < diskbench::kPartitions; ++partition) {
        engine.Command(da_cmd::kSelectPartition, partitionHandle(disk, partition));
        const auto size = uint32_t(engine.Query(da_qry::kSize));
        const auto free = uint32_t(engine.Query(da_qry::kFreeSectors));
        bytes += uint64_t(size - free) * uint32_t(engine.Query(da_qry::kSectorSize));
      }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kPicked);
}
BENCHMARK(Ref_QuerySum240)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
