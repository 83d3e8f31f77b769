#include "widgets/tests/tree/tree_fixture.h"

#include <thread>

#include "files/logon_handler.h"
#include "toolkit/app/event.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "widgets/browsing/tree_task.h"

namespace treetest {

using browsertest::PathOf;

namespace {

bool IsChildOf(const std::u16string& parent, const std::u16string& path) {
  const size_t slash = path.rfind(u'/');
  return (slash == 0 ? u"/" : path.substr(0, slash)) == parent;
}

// A listing that cannot be read: it starts on nothing.
class FailingIterator : public FXVBrowserIterator {
 public:
  using FXVBrowserIterator::FXVBrowserIterator;
  bool first() override { return false; }
  bool hasOwnChild() const override { return false; }
};

}  // namespace

void Gate::pass() {
  std::unique_lock<std::mutex> hold(mutex);
  reached = true;
  changed.notify_all();
  changed.wait(hold, [this] { return opened; });
}

void Gate::waitUntilReached() {
  std::unique_lock<std::mutex> hold(mutex);
  changed.wait(hold, [this] { return reached; });
}

void Gate::open() {
  std::lock_guard<std::mutex> hold(mutex);
  opened = true;
  changed.notify_all();
}

FXVBrowserIterator* TestBrowser::createOwnIterator(const FXVBrowserItem* parent,
                                                   const FXVDelegationMap* map, uint32_t flags) {
  const std::u16string path = PathOf(parent);
  {
    std::lock_guard<std::mutex> hold(lock);
    ++listed[path];
  }
  for (const std::u16string& bad : failing)
    if (bad == path) return new FailingIterator(parent, map);
  return TreeBrowser::createOwnIterator(parent, map, flags);
}

bool TestBrowser::prepareItem(const FXVBrowserItem* item) {
  const std::u16string path = PathOf(item);
  if (!logonParent.empty() && IsChildOf(logonParent, path) && GetLogonHandler() != nullptr) {
    std::lock_guard<std::mutex> hold(lock);
    ++prompts;
  }
  if (!gatedParent.empty() && IsChildOf(gatedParent, path)) gate.pass();
  return true;
}

bool TestBrowser::buildItemMenu(FXMenuPane* pane, void* data) {
  menusBuilt.push_back(PathOf(static_cast<const FXVBrowserItem*>(data)));
  new FXMenuCommand(pane, FXUnicodeString::fromUtf16(u"Open"));
  return true;
}

int TestBrowser::listings(const std::u16string& path) {
  std::lock_guard<std::mutex> hold(lock);
  auto found = listed.find(path);
  return found == listed.end() ? 0 : found->second;
}

int TestBrowser::promptsPossible() {
  std::lock_guard<std::mutex> hold(lock);
  return prompts;
}

void TreeListTest::SetUp() {
  BrowserTest::SetUp();
  testBrowser = new TestBrowser(&application(), tree);
  browsers.push_back(testBrowser);
}

void TreeListTest::TearDown() {
  dropList();
  BrowserTest::TearDown();
}

void TreeListTest::dropList() {
  if (list == nullptr) return;
  settle();
  list->destroy();
  delete list;
  list = nullptr;
}

FXVTreeList* TreeListTest::makeList(uint32_t options) {
  list = new FXVTreeList(shell, testBrowser, options | TreeListShowsBoxes, 0, 0, 300, 200);
  list->create();
  list->show();
  shell->layout();
  settle();
  return list;
}

void TreeListTest::settle() {
  FXVTreeList::_taskManager* manager = list != nullptr ? list->acquireManager() : nullptr;
  for (int round = 0; round < 1000; ++round) {
    while (manager != nullptr && !manager->isIdle()) std::this_thread::yield();
    pump();
    // Idle means the last chore was posted before: the loop then sees it.
    if (manager == nullptr || (manager->isIdle() && !application().peekEvent())) break;
  }
  if (manager != nullptr) {
    EXPECT_TRUE(manager->isIdle());
    manager->Release();
  }
}

// A loop turn that delivers the last toolkit chore goes on to wait for input, so the chores are
// delivered here and the turns run only for the rest (the update pass, notices).
void TreeListTest::pump() {
  for (int turns = 0; turns < 10000; ++turns) {
    while (application().handleChores()) {
    }
    if (!application().peekEvent()) return;
    application().runOneEvent();
  }
}

FXVTreeItem* TreeListTest::node(const std::u16string& path) {
  for (FXTreeItem* item = list->getFirstItem(); item != nullptr; item = item->getBelow())
    if (PathOf(asTreeNode(item)->browserItem) == path) return asTreeNode(item);
  return nullptr;
}

std::vector<std::u16string> TreeListTest::children(const std::u16string& path) {
  std::vector<std::u16string> paths;
  FXVTreeItem* parent = node(path);
  if (parent == nullptr) return paths;
  for (FXTreeItem* child = parent->getFirst(); child != nullptr; child = child->getNext())
    paths.push_back(PathOf(asTreeNode(child)->browserItem));
  return paths;
}

std::u16string TreeListTest::currentPath() {
  auto* current = asTreeNode(list->getCurrentItem());
  return current != nullptr ? PathOf(current->browserItem) : u"";
}

void TreeListTest::press(uint32_t code) {
  FXEvent event;
  event.type = MsgKeyPress;
  event.code = code;
  list->handle(list, fxsel(MsgKeyPress, 0), &event);
  settle();
}

void TreeListTest::doubleClick(FXVTreeItem* item) {
  list->handle(list, fxsel(MsgDoubleClicked, 0), item);
  settle();
}

}  // namespace treetest
