// The file selector at 800 x 600 at 32 bits over a folder of 10,000 files on tmpfs, the folder
// expanded in its tree: every window of the selector laid out again and the whole selector
// repainted, beside a memcpy of the window's bytes. Target: within 5 times.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/bench/large_folder.h"
#include "app/browsing/dir_tree_list.h"
#include "app/files/file_browser.h"
#include "app/files/file_selector.h"
#include "appframe/velmora_app.h"
#include "core/message_catalogue.h"
#include "diskadmin/bench/window_copy_reference.h"
#include "files/posix_dir.h"
#include "graphics/event_wait.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/window.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/windows/shell.h"

namespace {

constexpr grtest::HeadlessMode kScreen{"800x600x32", 800, 600, 32};
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int kEntries = 10000;
// The save dialog's selector: tool row, new-file button, filter, preview.
constexpr uint32_t kSaveStyle = 0x67e;

FXVelmoraApp& application() {
  static FXVelmoraApp* app = [] {
    // The labels and buttons carry their real texts.
    LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
    grtest::PrepareHeadlessScreen(kScreen);
    auto* made = new FXVelmoraApp;
    openDisplayWithDefaults(*made);
    made->create();
    return made;
  }();
  return *app;
}

void markForLayout(FXWindow* window) {
  window->setFlagBits(FXWindow::FlagNeedsLayout, true);
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
    markForLayout(child);
}

FXVDirTreeList* findTree(FXWindow* window) {
  if (auto* tree = dynamic_cast<FXVDirTreeList*>(window)) return tree;
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
    if (FXVDirTreeList* tree = findTree(child)) return tree;
  return nullptr;
}

// A shown shell filling the screen holding the selector over the folder, its tree expanded and
// every node dressed.
class SelectorOnFolder {
 public:
  explicit SelectorOnFolder(const std::string& path) : app(application()), dir(path) {
    browser = FXVFileBrowser::makeFileBrowser(&dir, &app, nullptr, 0);
    shell = new FXShell(&app, 0, 0, 0, kWidth, kHeight);
    selector = new FXVFileSelector(shell, browser, nullptr, 0, kSaveStyle,
                                   FXVFileSelector::WithButtons | 0xc00);
    shell->create();
    shell->show();
    shell->position(0, 0, kWidth, kHeight);
    selector->position(0, 0, kWidth, kHeight);
    tree = findTree(selector);
  }
  ~SelectorOnFolder() {
    delete shell;
    browser->Release();
  }
  SelectorOnFolder(const SelectorOnFolder&) = delete;
  SelectorOnFolder& operator=(const SelectorOnFolder&) = delete;

  // The rows under the folder once its node has expanded; 0 when it did not.
  int expand() {
    const GrTimeout patience{0, 10000};
    for (int turn = 0; turn < 200000; ++turn) {
      app.forceRefresh();
      FXTreeItem* root = tree != nullptr ? tree->getRootItem() : nullptr;
      if (root != nullptr && root->isExpanded() && tree->pendingDecorations() == 0) {
        int count = 0;
        for (FXTreeItem* node = root->getFirst(); node; node = node->getNext()) ++count;
        if (count >= kEntries) {
          app.forceRefresh();
          app.runWhileEventsFor(nullptr);
          return count;
        }
      }
      if (app.handleChores()) continue;
      GrInputEvent ignored{};
      GrWaitEvent(&ignored, &patience);
    }
    return 0;
  }
  void relayoutAndRepaint() {
    markForLayout(selector);
    selector->layout();
    selector->handle(selector, fxsel(MsgCommand, FXWindow::IdRedraw), nullptr);
    GrFlushExposes(nullptr, nullptr);
  }

 private:
  FXVelmoraApp& app;
  posix_dir dir;
  FXVFileBrowser* browser = nullptr;
  FXShell* shell = nullptr;
  FXVFileSelector* selector = nullptr;
  FXVDirTreeList* tree = nullptr;
};

void BM_SelectorRelayoutAndRepaint(benchmark::State& state) {
  static appbench::LargeFolder folder(kEntries);
  SelectorOnFolder shown(folder.path);
  const int rows = shown.expand();
  if (rows < kEntries) {
    state.SkipWithError("the folder did not expand");
    return;
  }
  shown.relayoutAndRepaint();
  for (auto _ : state) shown.relayoutAndRepaint();
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_SelectorRelayoutAndRepaint)->Unit(benchmark::kMicrosecond);

void BM_MemcpyWindowBytes(benchmark::State& state) {
  diskbench::copyWindowBytes(state, kWidth, kHeight);
}
BENCHMARK(BM_MemcpyWindowBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
