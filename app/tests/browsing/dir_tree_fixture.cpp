#include "app/tests/browsing/dir_tree_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "toolkit/app/app.h"
#include "widgets/browsing/tree_task.h"

namespace dirtreetest {

namespace {

constexpr auto kWatchdog = std::chrono::seconds(20);

}  // namespace

int32_t TargetRecorder::handleUnmapped(FXObject*, uint32_t selector, void* data) {
  seen.push_back({selector, data});
  return 1;
}

void DirTreeTest::SetUp() {
  FilesTest::SetUp();
  for (const char* name : {".hidden", "alpha", "sub/deep"})
    ASSERT_EQ(::mkdir((tree / name).c_str(), 0755), 0);
  shell = new FXComposite(&*app, nullptr, 0, 0, 0, 400, 300);
  shell->create();
  shell->show();
  treeDir = folder();
}

void DirTreeTest::TearDown() {
  // The list goes with its window without waiting for its worker, which may still be listing
  // the tree's folder with a reference to the browser. The folder, the browser and then the
  // application go only once the worker has let go of them: a last release on the worker would
  // reach the application after it is gone.
  FXVTreeList::_taskManager* manager = list != nullptr ? list->acquireManager() : nullptr;
  delete shell;
  shell = nullptr;
  list = nullptr;
  if (manager != nullptr) {
    EXPECT_TRUE(runUntil([&] { return manager->isIdle(); }));
    manager->Release();
  }
  treeDir.reset();
  FilesTest::TearDown();
}

FXVDirTreeList* DirTreeTest::makeList(uint32_t options) {
  browser = makeBrowser(treeDir.get());
  list = new FXVDirTreeList(shell, browser, options, 0, 0, 400, 300);
  list->create();
  list->updateFromTarget(0x11);
  settle();
  return list;
}

bool DirTreeTest::runUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    app->runWhileEvents(nullptr);
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

namespace {

bool anyBusy(const FXTreeItem* node) {
  for (; node != nullptr; node = node->getNext())
    if (node->isBusy() || anyBusy(node->getFirst())) return true;
  return false;
}

}  // namespace

bool DirTreeTest::settle() {
  // The cursor goes back when a delivery finds the queue empty, which it may be while the
  // worker still runs a task it took: a node stays busy until its task is delivered.
  FXCursor* idle = app->getCursor(FXVTreeList::IdleCursor);
  return runUntil([&] {
    return list->getDefaultCursor() == idle && list->pendingDecorations() == 0 &&
           !list->resetQueued() && !anyBusy(list->getFirstItem());
  });
}

std::vector<std::u16string> DirTreeTest::childTexts(FXVTreeItem* node) const {
  if (node == nullptr) node = list->getRootItem();
  std::vector<std::u16string> texts;
  for (FXTreeItem* item = node->getFirst(); item != nullptr; item = item->getNext())
    texts.push_back(item->getText().text());
  return texts;
}

FXVTreeItem* DirTreeTest::child(const std::u16string& text, FXVTreeItem* node) const {
  if (node == nullptr) node = list->getRootItem();
  for (FXTreeItem* item = node->getFirst(); item != nullptr; item = item->getNext())
    if (item->getText().text() == text) return static_cast<FXVTreeItem*>(item);
  return nullptr;
}

void DirTreeTest::touch(const std::string& name, int seconds) {
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (tree / name).c_str(), times, 0), 0);
}

}  // namespace dirtreetest
