// Name filters from file-dialog filter lines, the kind mask, and what the direct listing and the
// views take from a real folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/files/file_browser_iterator.h"
#include "app/files/file_filter.h"
#include "app/files/file_name_filter.h"
#include "app/tests/files/name_field_fixture.h"

namespace VELMORA_TEST_FILE {

using nametest::Text;
using nametest::Text16;

std::vector<std::u16string> patternsOf(const FileFilter& filter) {
  std::vector<std::u16string> all;
  for (const FXUnicodeString& pattern : filter.patterns) all.push_back(Text16(pattern));
  return all;
}

TEST(FileFilterTest, PatternsAndDefaultExtensionFromOneLine) {
  const struct {
    const char16_t* line;
    std::vector<std::u16string> patterns;
    const char16_t* extension;
  } cases[] = {
      {u"Archives (*.vov; *.VOV2;)", {u"*.VOV", u" *.VOV2"}, u"vov"},
      {u"All files (*)", {u"*"}, u""},
      {u"No list here", {}, u""},
      {u"Open (*.img;*.Iso", {u"*.IMG", u"*.ISO"}, u"img"},
      {u"Odd (*.;x.tar.Gz) (*.z)", {u"*.", u"X.TAR.GZ"}, u"Gz"},
      {u"Empty ()", {}, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
    FileFilter filter(Text(c.line));
    EXPECT_EQ(Text16(filter.description), c.line);
    EXPECT_EQ(patternsOf(filter), c.patterns);
    EXPECT_EQ(Text16(filter.defaultExtension), c.extension);
  }
}

TEST(FileFilterTest, MatchingIgnoresCaseAndStopsAtSlash) {
  const FileFilter archives(Text(u"Archives (*.vov; *.VOV2;)"));
  const FileFilter none(Text(u"Nothing"));
  const FileFilter all(Text(u"All files (*)"));
  const struct {
    const FileFilter& filter;
    const char16_t* name;
    bool matches;
  } cases[] = {
      {archives, u"Backup.Vov", true}, {archives, u"backup.vov", true},
      {archives, u"x.vov2", false},    {archives, u"sub/x.vov", false},
      {archives, u"x.vo", false},      {none, u"Backup.Vov", false},
      {all, u"any.thing", true},       {all, u"a\\b", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileFilterMatches(c.filter, Text(c.name)), c.matches) << Text16(Text(c.name)).size();
  }
}

TEST(FileFilterTest, KindMaskLetsUnnamedKindsThrough) {
  const uint32_t mask = FXVFileBrowser::ShowDirectories | FXVFileBrowser::ShowFiles;
  const struct {
    int32_t kind;
    bool shown;
  } cases[] = {{0, true},    {128, true},  {129, false}, {130, false}, {131, false},
               {132, false}, {133, false}, {134, false}, {136, false}, {137, false},
               {139, false}, {138, true},  {140, true},  {141, true},  {142, true},
               {5, true},    {1, true}};
  for (const auto& c : cases) EXPECT_EQ(fileKindShown(mask, c.kind), c.shown) << c.kind;
  EXPECT_TRUE(fileKindShown(0xFF, 133));
  EXPECT_FALSE(fileKindShown(0, 0));
}

class BrowserFilterTest : public nametest::FileBrowserTest {
 protected:
  void SetUp() override {
    FileBrowserTest::SetUp();
    nametest::MakeTree(folder.path(), {"Backup.Vov", "notes.txt", "sub/", ".hidden", "old.vov2"});
    std::filesystem::create_directory_symlink(folder / "sub", folder / "to-sub");
    std::filesystem::create_symlink(folder / "gone", folder / "dangling");
    std::filesystem::create_symlink(folder / "notes.txt", folder / "to-notes");
    browser = makeBrowser(folderDir.get());
    browser->handle(&listener, fxsel(MsgCreated, 0), nullptr);
  }
  std::vector<std::u16string> listed(uint32_t mask) {
    browser->setKindMask(mask);
    std::vector<std::u16string> names;
    for (auto* item = browser->nextEntry(true); item != nullptr; item = browser->nextEntry(false)) {
      names.push_back(Text16(item->rawName()));
      delete item;
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  FXVFileBrowser* browser = nullptr;
  nametest::Recorder listener;
};

TEST_F(BrowserFilterTest, FiltersNotifyAndTheIndexStaysInRange) {
  EXPECT_TRUE(browser->matchesFilter(Text(u"anything")));
  EXPECT_EQ(browser->currentFilterRecord(), nullptr);
  EXPECT_EQ(browser->setFilters(Text(u"Archives (*.vov; *.VOV2;)\nAll files (*)\n")), 1);
  ASSERT_EQ(browser->getFilters().size(), 2u);
  EXPECT_EQ(listener.dataOf(MsgChanged), std::vector<intptr_t>{16});
  EXPECT_TRUE(browser->matchesFilter(Text(u"Backup.Vov")));
  EXPECT_FALSE(browser->matchesFilter(Text(u"notes.txt")));

  EXPECT_EQ(browser->setFilterIndex(0), 0);
  EXPECT_EQ(browser->setFilterIndex(2), 0);
  EXPECT_EQ(listener.dataOf(MsgChanged).size(), 1u);
  EXPECT_EQ(browser->setFilterIndex(1), 1);
  EXPECT_TRUE(browser->matchesFilter(Text(u"notes.txt")));
  EXPECT_EQ(browser->setFilters(Text(u"Nothing")), 1);
  EXPECT_EQ(browser->getFilters().size(), 3u);
  EXPECT_EQ(browser->setFilterIndex(2), 1);
  EXPECT_FALSE(browser->matchesFilter(Text(u"Backup.Vov")));

  browser->setKindMask(0x40);
  browser->setKindMask(0x40);
  browser->clearFilters();
  browser->clearFilters();
  EXPECT_EQ(listener.dataOf(MsgChanged), (std::vector<intptr_t>{16, 16, 16, 16, -1, 16}));
  EXPECT_EQ(browser->currentFilterRecord(), nullptr);
}

// Links count as their targets; a dangling one keeps the link kind, which no mask bit names.
TEST_F(BrowserFilterTest, DirectListingFollowsTheKindMask) {
  using V = std::vector<std::u16string>;
  EXPECT_EQ(listed(0xFF), (V{u".hidden", u"Backup.Vov", u"dangling", u"notes.txt", u"old.vov2",
                             u"sub", u"to-notes", u"to-sub"}));
  EXPECT_EQ(listed(0x80), (V{u"dangling", u"sub", u"to-sub"}));
  EXPECT_EQ(listed(0x40), (V{u".hidden", u"Backup.Vov", u"dangling", u"notes.txt", u"old.vov2",
                             u"to-notes"}));
}

TEST_F(BrowserFilterTest, ViewsTakeFoldersAndMatchingFilesThroughLinks) {
  browser->setFilters(Text(u"Archives (*.vov)"));
  const struct {
    const char16_t* name;
    bool shown;
  } cases[] = {{u"Backup.Vov", true}, {u"notes.txt", false}, {u"sub", true},
               {u"to-sub", true},     {u"to-notes", false},  {u"dangling", false},
               {u"old.vov2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Text16(Text(c.name)).size());
    auto at = folderDir->iterate_at(c.name);
    ASSERT_NE(at, nullptr);
    FXVFileBrowserItem item(folderDir.get(), at.get());
    EXPECT_EQ(browser->acceptItem(&item), c.shown);
    FXVFileBrowserItem unlooked(folderDir.get(), Text(c.name), false);
    EXPECT_EQ(browser->acceptItem(&unlooked), true);
  }
  browser->setKindMask(0x40);
  auto at = folderDir->iterate_at(u"sub");
  FXVFileBrowserItem folderItem(folderDir.get(), at.get());
  EXPECT_FALSE(browser->acceptItem(&folderItem));
}

TEST_F(BrowserFilterTest, IteratorPositionsPassTheMaskAndTheFilter) {
  browser->setFilters(Text(u"Archives (*.vov)"));
  browser->setKindMask(0xFF & ~FXVFileBrowser::ShowDirectories);
  std::unique_ptr<FXVBrowserIterator> children(browser->createIterator(nullptr, 1));
  ASSERT_NE(children, nullptr);
  std::vector<std::u16string> shown;
  for (; children->isValid(); children->next()) {
    if (browser->acceptCurrent(children.get())) shown.push_back(Text16(children->current()->getName()));
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Backup.Vov"});
}

TEST_F(BrowserFilterTest, TheFilterBoxFillsInItsFirstUpdateAndChoosesTheIndex) {
  browser->setFilters(Text(u"Archives (*.vov)\nImages (*.img)\nAll files (*)"));
  browser->setFilterIndex(2);
  auto* box = new FXVFileNameFilter(shell, browser, 0, 0, 0, 200, 24, 2, 2, 2, 2);
  nametest::Recorder target;
  box->setTarget(&target);
  box->setSelector(5);
  box->create();
  EXPECT_EQ(box->getNumItems(), 0);
  settle();
  ASSERT_EQ(box->getNumItems(), 3);
  EXPECT_EQ(Text16(box->getItemText(1)), u"Images (*.img)");
  EXPECT_EQ(box->getCurrentItem(), 2);
  EXPECT_EQ(box->getNumVisible(), 3);

  box->setCurrentItem(1);
  target.messages.clear();
  box->handle(box, fxsel(MsgCommand, 0), const_cast<char16_t*>(u"Images (*.img)"));
  EXPECT_EQ(browser->getCurrentFilter(), 1u);
  std::vector<std::pair<uint32_t, uint32_t>> told;
  for (const auto& message : target.messages) told.emplace_back(message.type, message.id);
  EXPECT_EQ(told, (std::vector<std::pair<uint32_t, uint32_t>>{{MsgChanged, 5}, {MsgCommand, 5}}));

  browser->clearFilters();
  settle();
  EXPECT_EQ(box->getNumItems(), 0);
  delete box;
}

}  // namespace VELMORA_TEST_FILE
