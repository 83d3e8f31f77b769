// The safehold partition page's refresh after a change of the checks (the room sum over the
// location's 60 partitions, each item read from the engine again, and the size row kept in step
// with a moved slider), with the page's partition list filled again, beside the landed browser
// items' reload of the same disk into the same list. Target: within 2 times.
//
// Both run over one in-memory model of the engine behind the operations layer's seam, so the
// figure is the page's own cost, not the engine's.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "disk/da_ids.h"
#include "diskadmin/bench/bench_model_engine.h"
#include "diskadmin/bench/headless_da_app.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_partition_list.h"
#include "operations/engine_seam.h"
#include "toolkit/windows/shell.h"
#include "wizards/manage/manage_pages.h"
#include "wizards/manage/size_row.h"

namespace {

constexpr intptr_t kDisk = 0x100;
// The partition browser's mode and pick set, as the wizard sets them.
constexpr uint32_t kCheckMode = 16;
constexpr int32_t kCheckSet = 1;

diskbench::ModelEngine& modelEngine() {
  static diskbench::ModelEngine engine;
  DaProcessor::SetEngine(&engine);
  return engine;
}

void locateDisk(FXVDaBrowser& browser) {
  DaProcessor::Engine().Command(da_cmd::kSelectDisk, kDisk);
  DaProcessor::Engine().Command(da_cmd::kSelectPartition, 0);
  std::unique_ptr<FXVBrowserItem> item(FXVDaBrowser::findDaItemForEngineSelection());
  browser.setLocation(item.get(), false);
}

// Every other partition of the location checked.
void checkHalf(FXVDaBrowser& browser) {
  std::unique_ptr<FXVBrowserIterator> children(browser.createIterator(browser.getLocation(), 1));
  bool check = true;
  for (; children && children->isValid(); children->next(), check = !check)
    if (check) browser.checkItem(children->current(), 0, false);
}

struct PartitionView {
  explicit PartitionView(FXVDaBrowser* browser) {
    shell = new FXShell(browser->getApp(), 0, 0, 0, 640, 480);
    list = new FXVDaPartitionList(shell, browser, 0);
    shell->create();
    shell->show();
    list->position(0, 0, 640, 480);
    refill();
  }
  ~PartitionView() { delete shell; }
  bool showsDisk(benchmark::State& state) const {
    if (list->countElements() == diskbench::kPartitions) return true;
    state.SkipWithError("the list does not show the disk's 60 partitions");
    return false;
  }
  void refill() { list->update(FXVBrowser::ChangeItems); }
  FXShell* shell;
  FXVDaPartitionList* list;
};

FXVDaBrowser* checkBrowser(FXVDaApp& application) {
  auto* browser = new FXVDaBrowser(&application, nullptr, 0);
  browser->setMode(kCheckMode);
  browser->setActivationSet(kCheckSet);
  return browser;
}

void BM_ManagePageRefresh(benchmark::State& state) {
  modelEngine();
  FXVDaApp& application = HeadlessBenchDaApplication();
  FXVDaBrowser* browser = checkBrowser(application);
  locateDisk(*browser);
  checkHalf(*browser);
  auto* data = new FXVWizardDaSelectPage::UserData(browser, 0, FXUnicodeString());
  FXVManageSelectPage page;
  page.setUserData(data);
  {
    PartitionView view(browser);
    if (!view.showsDisk(state)) return;
    wizards::SizeRowMemory memory;
    wizards::SizeRowState row{0, 0, 0, 0};
    int32_t position = 1000;
    for (auto _ : state) {
      page.updateSelectionSize(nullptr);
      benchmark::DoNotOptimize(page.roomSum());
      row.sliderValue = row.sliderPosition = ++position;
      benchmark::DoNotOptimize(wizards::keepInStep(row, memory));
      view.refill();
    }
  }
  data->Release();
  browser->Release();
  state.SetItemsProcessed(state.iterations() * diskbench::kPartitions);
}
BENCHMARK(BM_ManagePageRefresh)->Unit(benchmark::kMicrosecond);

void BM_BrowserItemsReload(benchmark::State& state) {
  modelEngine();
  FXVDaApp& application = HeadlessBenchDaApplication();
  FXVDaBrowser* browser = checkBrowser(application);
  locateDisk(*browser);
  checkHalf(*browser);
  {
    PartitionView view(browser);
    if (!view.showsDisk(state)) return;
    for (auto _ : state) {
      browser->reload();
      view.refill();
      benchmark::DoNotOptimize(browser->getLocation());
    }
  }
  browser->Release();
  state.SetItemsProcessed(state.iterations() * diskbench::kPartitions);
}
BENCHMARK(BM_BrowserItemsReload)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
