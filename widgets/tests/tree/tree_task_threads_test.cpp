// The tree list's worker against the GUI thread: merging of queued tasks, destroying the list
// while a listing is held, listing with the log-on prompt off, and state sets written by the GUI
// thread while the worker reads them.

#include <gtest/gtest.h>

#include <thread>

#include "files/logon_handler.h"
#include "widgets/browsing/tree_task.h"
#include "widgets/tests/tree/tree_fixture.h"

namespace VELMORA_TEST_FILE {

using browsertest::PathItem;
using treetest::TreeListTest;

class TreeWorker : public TreeListTest {
 protected:
  void SetUp() override {
    TreeListTest::SetUp();
    for (const char16_t* folder : {u"/a", u"/a/b", u"/held", u"/held/inside"})
      tree.add(folder, true);
  }
  // Starts a listing of /held that waits at the gate.
  void holdWorker() {
    testBrowser->gatedParent = u"/held";
    list->expandTree(node(u"/held"), true);
    testBrowser->gate.waitUntilReached();
  }
};

bool DeclineLogon(i_dir&, const char16_t*) { return false; }

TEST_F(TreeWorker, TasksForTheSameNodeAndAnEqualTargetMerge) {
  makeList();
  holdWorker();
  FXVTreeList::_taskManager* manager = list->acquireManager();
  ASSERT_NE(manager, nullptr);
  PathItem sought(u"/a/b", true), same(u"/a/b", true), other(u"/a/c", true);
  list->requestTask(node(u"/a"), &sought, TreeOpSelect, true);
  list->requestTask(node(u"/a"), &same, TreeOpDeselect, true);
  list->requestTask(node(u"/a"), &other, TreeOpSelect, true);
  FXVTreeList::_tagItemTask* merged = manager->findTask(node(u"/a"), &sought);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->ops, uint32_t(TreeOpSelect | TreeOpDeselect));
  merged->Release();
  EXPECT_EQ(manager->findTask(node(u"/a"), nullptr), nullptr) << "no target never merges";

  // Two plain requests are two tasks; the second lists nothing.
  list->requestTask(node(u"/a"), nullptr, TreeOpExpand, true);
  list->requestTask(node(u"/a"), nullptr, TreeOpExpand, true);
  int queued = 0;
  while (FXVTreeList::_tagItemTask* task = manager->popTask()) {
    if (task->item == node(u"/a")) ++queued;
    task->Release();
  }
  EXPECT_EQ(queued, 4);
  testBrowser->gate.open();
  manager->Release();
  settle();
}

TEST_F(TreeWorker, DestroyingTheListDuringASlowListingPostsNothingAndTheWorkerEnds) {
  makeList();
  holdWorker();
  FXVTreeList::_taskManager* manager = list->acquireManager();
  list->destroy();
  delete list;
  list = nullptr;
  testBrowser->gate.open();
  while (!manager->isIdle()) std::this_thread::yield();
  FXVelmoraApp::ChoreRecord chore;
  int forManager = 0;
  std::vector<FXVelmoraApp::ChoreRecord> others;
  while (application().takeChore(chore)) {
    if (chore.target == manager) ++forManager;
    others.push_back(chore);
  }
  for (const auto& record : others)
    application().addChore(record.target, record.selector, record.parameter, record.data, false);
  EXPECT_EQ(forManager, 0);
  EXPECT_EQ(testBrowser->listings(u"/held"), 1);
  // The worker has stopped: dropping the last outside reference joins its thread.
  manager->Release();
  pump();
}

TEST_F(TreeWorker, AListingThatNeedsALogOnNeverPromptsOnTheWorker) {
  LogonHandler previous = SetLogonHandler(&DeclineLogon, true);
  testBrowser->logonParent = u"/a";
  makeList();
  list->expandTree(node(u"/a"), true);
  settle();
  EXPECT_EQ(children(u"/a").size(), 1u);
  EXPECT_EQ(testBrowser->promptsPossible(), 0);
  // The same listing on the GUI thread could prompt: the check sees a handler there.
  PathItem child(u"/a/b", true);
  testBrowser->prepareItem(&child);
  EXPECT_EQ(testBrowser->promptsPossible(), 1);
  SetLogonHandler(previous, true);
}

TEST_F(TreeWorker, TheWorkerReadsStateSetsWhileTheGuiThreadWritesThem) {
  for (int index = 0; index < 40; ++index)
    tree.add(u"/many" + std::u16string(1, char16_t(u'A' + index)), true);
  makeList();
  PathItem a(u"/a", true), b(u"/a/b", true);
  for (FXTreeItem* child = list->getRootItem()->getFirst(); child != nullptr;
       child = child->getNext()) {
    list->requestTask(asTreeNode(child), nullptr, TreeOpRelist | TreeOpExpand, true);
    testBrowser->setItemState(FXVBrowser::SetSelected, &a, true, false);
    testBrowser->setItemState(FXVBrowser::SetUnlistable, &b, true, false);
    testBrowser->setItemState(FXVBrowser::SetSelected, &a, false, false);
    testBrowser->setItemState(FXVBrowser::SetUnlistable, &b, false, false);
  }
  settle();
  EXPECT_EQ(children(u"/a"), (std::vector<std::u16string>{u"/a/b"}));
  EXPECT_FALSE(list->getRootItem()->isBusy());
}

}  // namespace VELMORA_TEST_FILE
