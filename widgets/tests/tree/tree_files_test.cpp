// The browser tree list over real folders read through the file layer: a browser whose items are
// paths below a temporary folder, listed with the local directory object.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "files/file_error.h"
#include "files/posix_dir.h"
#include "testing/temp_dir.h"
#include "toolkit/controls/tree_list.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/image.h"
#include "widgets/tests/tree/tree_fixture.h"

namespace VELMORA_TEST_FILE {

using browsertest::PathItem;
using browsertest::PathOf;
using treetest::TreeListTest;

std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Walks one folder's entries through the file layer; folders are containers.
class FolderIterator : public FXVBrowserIterator {
 public:
  FolderIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map, std::string folder,
                 bool refuses)
      : FXVBrowserIterator(parent, map), directory(std::move(folder)), refuses(refuses) {}
  bool first() override {
    entries = directory.iterate();
    // As a share that declines the listing: the walk stops on error 15 before any entry.
    if (refuses && entries != nullptr) entries->last_error = fe_cancelled;
    return hasOwnChild();
  }
  bool hasOwnChild() const override {
    return entries != nullptr && entries->last_error == fe_none;
  }
  void next() override {
    if (hasOwnChild()) entries->next();
    FXVBrowserIterator::next();
  }
  FXVBrowserItem* makeCurrent() override {
    if (!hasOwnChild()) return FXVBrowserIterator::makeCurrent();
    const std::u16string base = PathOf(parent) == u"/" ? u"" : PathOf(parent);
    return new PathItem(base + u"/" + entries->get_name(), entries->get_type() >= 128);
  }

 private:
  posix_dir directory;
  bool refuses;
  std::unique_ptr<i_dir::iterator> entries;
};

class FolderBrowser : public FXVBrowser {
 public:
  FolderBrowser(FXVelmoraApp* application, std::string top)
      : FXVBrowser(application), top(std::move(top)) {
    root = new PathItem(u"/", true);
  }
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t) override {
    const std::u16string path = PathOf(parent);
    const bool refuses = std::find(refused.begin(), refused.end(), path) != refused.end();
    return new FolderIterator(parent, map, path == u"/" ? top : top + Utf8(path), refuses);
  }
  FXUnicodeString getItemText(const FXVBrowserItem* item) override {
    return item != nullptr ? item->getName() : FXUnicodeString();
  }
  std::string top;
  // Folders whose listing is refused; changed only while the worker is idle.
  std::vector<std::u16string> refused;
};

class TreeOnFolders : public TreeListTest {
 protected:
  void SetUp() override {
    TreeListTest::SetUp();
    folders = new FolderBrowser(&application(), folder.path());
  }
  void TearDown() override {
    dropList();
    folders->Release();
    TreeListTest::TearDown();
  }
  void makeFolder(const std::string& path) { ASSERT_EQ(mkdir((folder / path).c_str(), 0755), 0); }
  void makeFile(const std::string& path) { std::ofstream(folder / path) << "x"; }
  void showFolders() {
    list = new FXVTreeList(shell, folders, TreeListShowsBoxes, 0, 0, 300, 200);
    list->create();
    list->show();
    settle();
  }
  std::vector<std::u16string> sortedChildren(const std::u16string& path) {
    std::vector<std::u16string> paths = children(path);
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  vtest::TempDir folder;
  FolderBrowser* folders = nullptr;
};

TEST_F(TreeOnFolders, FoldersBecomeNodesAndAFolderOfFilesLosesItsExpander) {
  makeFolder("docs");
  makeFolder("docs/old");
  makeFolder("files");
  makeFile("files/a.txt");
  makeFile("top.txt");
  showFolders();
  EXPECT_EQ(sortedChildren(u"/"), (std::vector<std::u16string>{u"/docs", u"/files"}));
  list->expandTree(node(u"/files"), true);
  settle();
  EXPECT_FALSE(node(u"/files")->hasItems());
  EXPECT_FALSE(node(u"/files")->isExpanded());
}

TEST_F(TreeOnFolders, ARefreshAddsNewFoldersAndKeepsExpandedSurvivors) {
  makeFolder("docs");
  makeFolder("docs/old");
  showFolders();
  list->expandTree(node(u"/docs"), true);
  settle();
  ASSERT_TRUE(node(u"/docs")->isExpanded());
  makeFolder("docs/new");
  makeFolder("more");
  folders->changed(0x11);
  settle();
  EXPECT_EQ(sortedChildren(u"/"), (std::vector<std::u16string>{u"/docs", u"/more"}));
  EXPECT_TRUE(node(u"/docs")->isExpanded());
  EXPECT_EQ(sortedChildren(u"/docs"), (std::vector<std::u16string>{u"/docs/new", u"/docs/old"}));
}

TEST_F(TreeOnFolders, ARefusedListingShowsNoExpanderAndADoubleClickListsItAgain) {
  makeFolder("docs");
  makeFolder("docs/old");
  makeFolder("open");
  folders->refused = {u"/docs"};
  showFolders();
  list->expandTree(node(u"/docs"), true);
  settle();
  EXPECT_FALSE(node(u"/docs")->isExpanded());
  EXPECT_FALSE(node(u"/docs")->hasItems());
  EXPECT_TRUE(children(u"/docs").empty());
  PathItem docs(u"/docs", true);
  EXPECT_FALSE(folders->isListable(&docs));
  EXPECT_TRUE(node(u"/open")->hasItems()) << "only the refused folder is marked";

  folders->refused.clear();
  list->handle(list, fxsel(MsgDoubleClicked, 0), node(u"/docs"));
  settle();
  EXPECT_TRUE(folders->isListable(&docs));
  EXPECT_TRUE(node(u"/docs")->isExpanded());
  EXPECT_EQ(children(u"/docs"), (std::vector<std::u16string>{u"/docs/old"}));
}

// The application hands out one shared picture per embedded image; a plain tree list makes its
// own, since it deletes them with itself: a second list after the first is gone still draws.
TEST_F(TreeListTest, EachPlainTreeListOwnsItsBuiltInPictures) {
  for (int round = 0; round < 2; ++round) {
    auto* plain = new FXTreeList(shell, 5, nullptr, 0, TreeListShowsBoxes, 0, 0, 100, 100);
    plain->create();
    ASSERT_NE(plain->getBoxImage(), nullptr);
    EXPECT_EQ(plain->getBoxImage()->getHeight(), 27);
    plain->destroy();
    delete plain;
  }
}

}  // namespace VELMORA_TEST_FILE
