// The directory tree over a real folder tree, with its worker: nodes by option, quiet probes,
// changes delivered by the folder watch, links, the remembered name, rebuilds and F5.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/browsing/dir_tree_fixture.h"
#include "core/message_catalogue.h"
#include "files/dir_watcher.h"
#include "files/logon_handler.h"
#include "files/posix_dir.h"
#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/message_types.h"
#include "widgets/dialogs/message_arg.h"

namespace VELMORA_TEST_FILE {

using namespace std::chrono_literals;
using dirtreetest::DirTreeTest;
using Texts = std::vector<std::u16string>;

FXUnicodeString U(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

const FXVFileBrowserItem* fileOf(FXVTreeItem* node) {
  return FXVFileBrowser::asFileItem(node->browserItem);
}

bool watching(FXVTreeItem* node) { return static_cast<FXVDirTreeItem*>(node)->watching; }

struct OptionCase {
  uint32_t options;
  const char16_t* filter;
  Texts texts;
};

// One list per application: each case runs in a fixture of its own.
class DirTreeOptions : public DirTreeTest, public testing::WithParamInterface<OptionCase> {};

TEST_P(DirTreeOptions, DecideWhichEntriesBecomeNodes) {
  browser = makeBrowser(treeDir.get());
  if (GetParam().filter != nullptr) browser->setFilters(U(GetParam().filter));
  list = new FXVDirTreeList(shell, browser, GetParam().options, 0, 0, 400, 300);
  list->create();
  list->updateFromTarget(0x11);
  ASSERT_TRUE(settle());
  EXPECT_EQ(childTexts(), GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirTreeOptions,
    testing::Values(
        OptionCase{0, nullptr, {u"alpha", u"sub", u"tosub"}},
        OptionCase{DirTreeShowsHidden, nullptr, {u".hidden", u"alpha", u"sub", u"tosub"}},
        OptionCase{DirTreeShowsFiles, u"Archives (*.gz;*.vov)",
                   // The name filter is for files: the FIFO passes it.
                   {u"alpha", u"sub", u"Backup.vov", u"archive.tar.gz", u"pipe", u"tosub"}}));

TEST_F(DirTreeTest, FoldersAreProbedQuietlyAndDressedOnePerChore) {
  makeList(0);
  ASSERT_TRUE(list->getRootItem()->isExpanded());
  // sub holds a folder, alpha none: only sub keeps its expander.
  EXPECT_TRUE(child(u"sub")->hasItems());
  EXPECT_FALSE(child(u"alpha")->hasItems());
  EXPECT_TRUE(watching(list->getRootItem()));
  EXPECT_FALSE(watching(child(u"sub")));

  // A refresh makes new nodes for nothing: the survivors are the same nodes.
  FXVTreeItem* sub = child(u"sub");
  list->requestTask(list->getRootItem(), nullptr, TreeOpRefresh, true);
  list->requestTask(child(u"alpha"), nullptr, TreeOpUpdateSelf | TreeOpNoList, true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(child(u"sub"), sub);
  EXPECT_EQ(childTexts(), (Texts{u"alpha", u"sub", u"tosub"}));
}

TEST_F(DirTreeTest, WatchedFolderChangesApplyInPlaceAndSorted) {
  makeList(0);
  FXVTreeItem* sub = child(u"sub");
  // The first poll only notes the folder's time.
  ASSERT_TRUE(PollLocalWatchesNow(5s));
  struct Step {
    const char* what;
    std::function<int()> change;
    Texts texts;
  };
  const Step steps[] = {
      {"mkdir", [&] { return ::mkdir((tree / "beta").c_str(), 0755); },
       {u"alpha", u"beta", u"sub", u"tosub"}},
      {"rename", [&] { return ::rename((tree / "alpha").c_str(), (tree / "zeta").c_str()); },
       {u"beta", u"sub", u"zeta", u"tosub"}},
      {"rmdir", [&] { return ::rmdir((tree / "beta").c_str()); }, {u"sub", u"zeta", u"tosub"}},
  };
  int seconds = 1000000;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_EQ(step.change(), 0);
    touch("", ++seconds);
    ASSERT_TRUE(PollLocalWatchesNow(5s));
    ASSERT_TRUE(runUntil([&] { return childTexts() == step.texts; }))
        << testing::PrintToString(childTexts());
    ASSERT_TRUE(settle());
    EXPECT_EQ(child(u"sub"), sub);
  }
}

TEST_F(DirTreeTest, ACollapsedFolderChangesNothing) {
  makeList(0);
  FXVTreeItem* sub = child(u"sub");
  ASSERT_FALSE(sub->isExpanded());
  ASSERT_EQ(::mkdir((tree / "sub/later").c_str(), 0755), 0);
  touch("sub", 1000100);
  ASSERT_TRUE(PollLocalWatchesNow(5s));
  // The folder's own change record, as the browser sends it for a watched folder.
  auto subDir = folder("sub");
  FXVFileBrowserItem subItem(subDir.get());
  FXVFileBrowser::ChangeRecord record{&subItem, nullptr, FXVFileBrowser::ChangeChildren};
  browser->notifyListeners(33, &record);
  ASSERT_TRUE(settle());
  EXPECT_EQ(sub->getFirst(), nullptr);
  EXPECT_FALSE(sub->isExpanded());
  EXPECT_EQ(childTexts(), (Texts{u"alpha", u"sub", u"tosub"}));
}

TEST_F(DirTreeTest, ChangeRecordsEditTheTreeWithoutListing) {
  makeList(0);
  ASSERT_EQ(::mkdir((tree / "made").c_str(), 0755), 0);
  FXVFileBrowserItem made(treeDir.get(), U(u"made"), false);
  FXVFileBrowserItem alpha(treeDir.get(), U(u"alpha"), false);
  FXVFileBrowser::ChangeRecord added{&made, nullptr, 1};
  browser->notifyListeners(33, &added);
  EXPECT_EQ(childTexts(), (Texts{u"alpha", u"made", u"sub", u"tosub"}));
  FXVFileBrowser::ChangeRecord removed{&alpha, nullptr, 2};
  browser->notifyListeners(33, &removed);
  EXPECT_EQ(childTexts(), (Texts{u"made", u"sub", u"tosub"}));
  ASSERT_TRUE(settle());
}

TEST_F(DirTreeTest, RebuildMasksOfOneEventGiveOneRebuildWithTheWaitCursor) {
  makeList(0);
  list->updateFromTarget(0x11);
  list->updateFromTarget(0x10);
  list->updateFromTarget(0x20);
  EXPECT_TRUE(list->resetQueued());
  EXPECT_EQ(list->getPendingMask(), 0x31u);
  // One count of the wait cursor is held: the first end counts down, the second finds none.
  EXPECT_EQ(app->endWaitCursor(), 1);
  EXPECT_EQ(app->endWaitCursor(), 0);
  app->beginWaitCursor(1);
  ASSERT_TRUE(settle());
  EXPECT_EQ(list->getPendingMask(), 0u);
  EXPECT_EQ(app->endWaitCursor(), 0);
  EXPECT_EQ(childTexts(), (Texts{u"alpha", u"sub", u"tosub"}));
}

TEST_F(DirTreeTest, ALinkToAFolderOpensTheTargetFromTheTop) {
  makeList(0);
  FXVTreeItem* link = child(u"tosub");
  list->expandTree(link, true);
  ASSERT_TRUE(runUntil([&] { return child(u"sub")->isExpanded(); }));
  ASSERT_TRUE(settle());
  EXPECT_FALSE(link->isExpanded());
  EXPECT_EQ(childTexts(child(u"sub")), (Texts{u"deep"}));
  auto subDir = folder("sub");
  FXVFileBrowserItem subItem(subDir.get());
  ASSERT_NE(browser->getCurrentItem(), nullptr);
  EXPECT_EQ(browser->getCurrentItem()->relation(&subItem), FXVBrowserItem::Same);
}

TEST_F(DirTreeTest, TheRememberedNameMovesToAClickedFolder) {
  makeList(0);
  FXVFileBrowserItem typed(treeDir.get(), U(u"report.txt"), false);
  browser->setRememberedItem(&typed);
  browser->setCurrentItem(&typed, false);
  list->selectBrowserItem(child(u"sub")->browserItem, 0, 0);
  const FXVFileBrowserItem* moved = browser->getRememberedItem();
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(std::u16string(moved->targetName().text()), u"report.txt");
  EXPECT_EQ(std::u16string(moved->description().text()), pathOf("sub/report.txt"));
  EXPECT_TRUE(browser->isSelected(moved));

  // Clicking the folder that already holds the name selects the folder itself.
  browser->setCurrentItem(moved, false);
  list->selectBrowserItem(child(u"sub")->browserItem, 0, 0);
  EXPECT_TRUE(browser->isSelected(child(u"sub")->browserItem));
  ASSERT_TRUE(settle());
}

TEST_F(DirTreeTest, ADoubleClickLetsTheNextListingAskForALogOnAgain) {
  makeList(0);
  FXVTreeItem* sub = child(u"sub");
  auto* item = dynamic_cast<FXVFileBrowserItem*>(sub->browserItem);
  ASSERT_NE(item, nullptr);
  item->setInaccessible(true);
  list->handle(list, fxsel(MsgDoubleClicked, 0), sub);
  EXPECT_EQ(item->getFlags() & FXVFileBrowserItem::FlagInaccessible, 0u);
  // Without a target the double click also expands the folder.
  ASSERT_TRUE(runUntil([&] { return sub->isExpanded(); }));
  EXPECT_EQ(childTexts(sub), (Texts{u"deep"}));
  ASSERT_TRUE(settle());
}

TEST_F(DirTreeTest, F5AsksTheTargetToRefresh) {
  makeList(0);
  dirtreetest::TargetRecorder target;
  list->setTarget(&target);
  list->setSelector(7);
  FXEvent key;
  key.type = MsgKeyPress;
  key.code = 0xffc2;
  EXPECT_EQ(list->handle(list, fxsel(MsgKeyPress, 0), &key), 1);
  ASSERT_EQ(target.seen.size(), 1u);
  EXPECT_EQ(target.seen[0].selector, fxsel(MsgChanged, 7));
  EXPECT_EQ(target.seen[0].data, reinterpret_cast<void*>(intptr_t(-1)));
  list->disable();
  target.seen.clear();
  list->handle(list, fxsel(MsgKeyPress, 0), &key);
  EXPECT_TRUE(target.seen.empty());
  ASSERT_TRUE(settle());
}

// Names whose order is easy to get wrong: case, long shared beginnings (past the eight bytes a
// key's prefix holds), digits, punctuation, letters outside ASCII, folders among files.
TEST_F(DirTreeTest, OrderKeysAnswerAsTheSortFunctionForEveryPair) {
  ASSERT_EQ(::mkdir((tree / "order").c_str(), 0755), 0);
  std::vector<std::string> names = {
      "a", "A", "b", "B", "ab", "a b", "a.b", "a_b", "aaaaaaaa", "aaaaaaaa1", "aaaaaaaa10",
      "aaaaaaaa2", "aaaaaaab", "AAAAAAAAA", "9", "10", "09", "~x", "_x", "-x", "\xc3\xa9t\xc3\xa9",
      "ete", "Ete", "\xc3\x84rger", "zz", "Zz", "\xe6\x97\xa5\xe6\x9c\xac", ".dot"};
  for (const std::string& name : names)
    std::fclose(std::fopen((tree / ("order/" + name)).c_str(), "w"));
  for (const char* name : {"Folder", "folder2", "aaaaaaaaX", "adir"}) {
    ASSERT_EQ(::mkdir((tree / ("order/" + std::string(name))).c_str(), 0755), 0);
    names.push_back(name);
  }
  browser = makeBrowser(treeDir.get());
  posix_dir orderDir(tree / "order");
  std::vector<FXVDirTreeItem*> nodes;
  for (const std::string& name : names) {
    auto* item =
        new FXVFileBrowserItem(&orderDir, FXUnicodeString::fromCodepage(name.c_str(), "UTF-8"), false);
    item->identifier();  // looked up, as a listing gives it
    ASSERT_TRUE(item->ordersByKey()) << name;
    nodes.push_back(new FXVDirTreeItem(item, browser));
    nodes.back()->setText(browser->getItemText(item));
  }
  for (FXTreeItem* a : nodes)
    for (FXTreeItem* b : nodes)
      ASSERT_EQ(FXVDirTreeList::goesBefore(b, a, browser),
                FXVDirTreeList::compareNodes(b, a, browser) < 0)
          << testing::PrintToString(std::u16string(a->getText().text())) << " / "
          << testing::PrintToString(std::u16string(b->getText().text()));
  // Folders go before files.
  EXPECT_TRUE(FXVDirTreeList::goesBefore(nodes.back(), nodes.front(), browser));
  for (FXVDirTreeItem* node : nodes) node->Release();
}

// A file browser that notes, for every entry it prepares off the GUI thread, whether a log-on
// prompt could be raised there.
class PromptWatchingBrowser : public FXVFileBrowser {
 public:
  PromptWatchingBrowser(i_dir* dir, FXVelmoraApp* application)
      : FXVFileBrowser(dir, application, nullptr, 0) {}
  bool prepareItem(const FXVBrowserItem* item) override {
    if (std::this_thread::get_id() != guiThread) {
      ++preparedOnWorker;
      if (GetLogonHandler() != nullptr) ++promptsPossible;
    }
    return FXVFileBrowser::prepareItem(item);
  }
  const std::thread::id guiThread = std::this_thread::get_id();
  std::atomic<int> preparedOnWorker{0};
  std::atomic<int> promptsPossible{0};
};

bool DeclineLogon(i_dir&, const char16_t*) { return false; }

TEST_F(DirTreeTest, TheWorkerNeverPromptsForALogOnWhileListingOrProbing) {
  const LogonHandler previous = SetLogonHandler(&DeclineLogon, true);
  auto* watched = new PromptWatchingBrowser(treeDir.get(), &*app);
  browsers.push_back(watched);
  browser = watched;
  list = new FXVDirTreeList(shell, browser, 0, 0, 0, 400, 300);
  list->create();
  list->updateFromTarget(0x11);
  ASSERT_TRUE(settle());
  list->expandTree(child(u"sub"), true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(childTexts(child(u"sub")), (Texts{u"deep"}));
  EXPECT_GT(watched->preparedOnWorker.load(), 0);
  EXPECT_EQ(watched->promptsPossible.load(), 0);
  EXPECT_NE(GetLogonHandler(), nullptr) << "the GUI thread keeps its prompt";
  SetLogonHandler(previous, true);
}

// Type texts are kept per extension on each thread: in any order, and on another thread as on
// the GUI thread, each answers as formatting it afresh (capitals, no dot; "File" without one).
TEST_F(DirTreeTest, KeptTypeTextsAnswerAsTextsFormattedAfresh) {
  ASSERT_EQ(::mkdir((tree / "types").c_str(), 0755), 0);
  const char* names[] = {"a.txt", "b.TXT", "c.Txt", "d.tar.gz", "e.", "f", ".hidden",
                         "g.\xc3\xa4rger", "h.txt", "i.gz", "j.i", "k.txt"};
  for (const char* name : names)
    std::fclose(std::fopen((tree / ("types/" + std::string(name))).c_str(), "w"));
  browser = makeBrowser(treeDir.get());
  posix_dir typesDir(tree / "types");
  const FXUnicodeString pattern = FXUnicodeString::fromUtf16(CatalogText(901));
  std::vector<FXUnicodeString> expected;
  for (const char* name : names) {
    FXVFileBrowserItem item(&typesDir, FXUnicodeString::fromCodepage(name, "UTF-8"), false);
    FXUnicodeString extension = item.extension();
    if (extension.length() <= 1) {
      expected.push_back(FXUnicodeString::fromUtf16(CatalogText(911)));
      continue;
    }
    MessageArg argument(extension.mid(1, extension.length() - 1).upper());
    expected.push_back(formatMessage(pattern, &argument, 1));
  }
  auto typeTexts = [&] {
    std::vector<FXUnicodeString> texts;
    for (int round = 0; round < 2; ++round)
      for (const char* name : names) {
        FXVFileBrowserItem item(&typesDir, FXUnicodeString::fromCodepage(name, "UTF-8"), false);
        texts.push_back(browser->typeText(&item));
      }
    return texts;
  };
  std::vector<FXUnicodeString> twice = expected;
  twice.insert(twice.end(), expected.begin(), expected.end());
  EXPECT_EQ(typeTexts(), twice);
  std::vector<FXUnicodeString> onWorker;
  std::thread worker([&] { onWorker = typeTexts(); });
  worker.join();
  EXPECT_EQ(onWorker, twice);
}

}  // namespace VELMORA_TEST_FILE
