// The directory tree over a folder of 100,000 files on tmpfs. Expanding: the list's worker lists
// the folder and the GUI thread merges the nodes, against iterating the same folder through the
// file layer's directory object alone (names and kinds), CPU time against CPU time. Scrolling: one page down and one back,
// painted, on the expanded tree of 100,000 nodes against the same with 1,000.
#include <benchmark/benchmark.h>

#include "app/bench/large_folder.h"
#include "app/browsing/dir_tree_list.h"
#include "appframe/bench/headless_app.h"
#include "appframe/velmora_app.h"
#include "files/posix_dir.h"
#include "graphics/event_wait.h"
#include "graphics/window.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kLarge = 100000;
constexpr int kSmall = 1000;

const appbench::LargeFolder& folderOf(int entries) {
  static appbench::LargeFolder large(kLarge);
  static appbench::LargeFolder small(kSmall);
  return entries == kLarge ? large : small;
}

// A file-showing tree on a browser over the folder, in a window of its own.
class TreeOnFolder {
 public:
  explicit TreeOnFolder(const std::string& path) : app(HeadlessBenchApplication()), dir(path) {
    shell = new FXComposite(app.getRootWindow(), 0, 0, 0, 400, 600);
    shell->create();
    shell->show();
    shell->position(0, 0, 400, 600);
    browser = FXVFileBrowser::makeFileBrowser(&dir, &app, nullptr, 0);
    list = new FXVDirTreeList(shell, browser, DirTreeShowsFiles, 0, 0, 400, 600);
    list->create();
  }
  ~TreeOnFolder() {
    delete shell;
    browser->Release();
  }
  TreeOnFolder(const TreeOnFolder&) = delete;
  TreeOnFolder& operator=(const TreeOnFolder&) = delete;

  // The rebuild, the worker's listing and the merge, chore by chore, until the root node has
  // expanded; the nodes' later decoration is not part of it. Between chores the GUI thread sleeps
  // in the loop's own wait, which the worker's chore ends, as the application's loop does: a
  // spinning GUI thread would take the pinned core from the worker. Answers the number of
  // children.
  int expand() {
    list->updateFromTarget(0x11);
    const GrTimeout patience{0, 10000};
    while (list->getRootItem() == nullptr || !list->getRootItem()->isExpanded()) {
      if (app.handleChores()) continue;
      GrInputEvent ignored{};
      GrWaitEvent(&ignored, &patience);
    }
    int count = 0;
    for (FXTreeItem* node = list->getRootItem()->getFirst(); node; node = node->getNext()) ++count;
    return count;
  }
  // One page down (or back up) and the list painted.
  void page(bool down) {
    list->setPosition(0, down ? -list->getViewportHeight() : 0);
    GrFlushExposes(nullptr, nullptr);
  }
  int32_t position() const { return list->getYPosition(); }
  // Every node dressed and the list laid out and painted.
  void layOut() {
    while (list->pendingDecorations() > 0) app.handleChores();
    list->layout();
    app.runWhileEvents(nullptr);
    GrFlushExposes(nullptr, nullptr);
  }

 private:
  FXVelmoraApp& app;
  posix_dir dir;
  FXComposite* shell = nullptr;
  FXVFileBrowser* browser = nullptr;
  FXVDirTreeList* list = nullptr;
};

void BM_TreeExpandLargeFolder(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = std::make_unique<TreeOnFolder>(folderOf(kLarge).path);
    state.ResumeTiming();
    if (tree->expand() != kLarge) state.SkipWithError("expansion incomplete");
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
}

void BM_DirectoryObjectIterateLargeFolder(benchmark::State& state) {
  posix_dir dir(folderOf(kLarge).path);
  for (auto _ : state) {
    int count = 0;
    std::unique_ptr<i_dir::iterator> it = dir.iterate();
    for (; it != nullptr && it->last_error == 0; it->next()) {
      benchmark::DoNotOptimize(it->get_name());
      benchmark::DoNotOptimize(it->get_type());
      ++count;
    }
    if (count != kLarge) state.SkipWithError("listing incomplete");
  }
}

void BM_TreeScrollPage(benchmark::State& state) {
  TreeOnFolder tree(folderOf(int(state.range(0))).path);
  tree.expand();
  tree.layOut();
  tree.page(true);
  if (tree.position() == 0) state.SkipWithError("the list did not scroll");
  tree.page(false);
  for (auto _ : state) {
    tree.page(true);
    tree.page(false);
  }
}

}  // namespace

// The expansion's CPU time is the process's: the worker's listing and the GUI thread's merge.
BENCHMARK(BM_TreeExpandLargeFolder)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DirectoryObjectIterateLargeFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeScrollPage)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
