#pragma once
// The tree list's tests: a browser over an in-memory tree whose listings the test controls (one
// parent's listing held at a gate until released, parents whose listing fails, a count of
// listings per parent), and a list on the headless screen with a way to wait, without sleeping,
// until its worker has delivered everything.

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "appframe/tests/browser/browser_fixture.h"
#include "widgets/browsing/tree_list.h"

namespace treetest {

// A listing waits here from the moment it reaches the gate until the test opens it.
class Gate {
 public:
  void pass();
  void waitUntilReached();
  void open();

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool reached = false;
  bool opened = false;
};

class TestBrowser : public browsertest::TreeBrowser {
 public:
  using TreeBrowser::TreeBrowser;
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t flags) override;
  // Runs for every accepted entry while it is listed (the worker's display data).
  bool prepareItem(const FXVBrowserItem* item) override;

  // Adds one command to the pane and notes the item, as a browser with an item menu does.
  bool buildItemMenu(FXMenuPane* pane, void* data) override;

  int listings(const std::u16string& path);
  int promptsPossible();

  // Parents whose listing starts but fails, as a declined network log-on does.
  std::vector<std::u16string> failing;
  // Entries below this parent wait at the gate.
  std::u16string gatedParent;
  Gate gate;
  // Listing this parent would need a network log-on.
  std::u16string logonParent;
  // The item of each item menu built, GUI thread.
  std::vector<std::u16string> menusBuilt;

 private:
  std::mutex lock;
  std::map<std::u16string, int> listed;
  int prompts = 0;
};

class TreeListTest : public browsertest::BrowserTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A created, shown list over the browser; the first update pass lists the root.
  FXVTreeList* makeList(uint32_t options = 0);
  // Waits for the worker, then destroys and deletes the list.
  void dropList();
  // Runs the loop until the worker has nothing queued, running or undelivered.
  void settle();
  // Runs loop turns while there is anything to do.
  void pump();
  // The node of a path, or null.
  FXVTreeItem* node(const std::u16string& path);
  // The paths of a node's children in tree order.
  std::vector<std::u16string> children(const std::u16string& path);
  std::u16string currentPath();
  void press(uint32_t code);
  void doubleClick(FXVTreeItem* item);

  TestBrowser* testBrowser = nullptr;
  FXVTreeList* list = nullptr;
};

}  // namespace treetest
