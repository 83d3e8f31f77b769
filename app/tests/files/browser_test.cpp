// The file browser over a real folder tree and the computer directory: locations, the listing
// and its order, icons, file types and display texts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/files/file_browser_iterator.h"
#include "app/files/file_icons.h"
#include "app/tests/files/files_fixture.h"
#include "core/message_catalogue.h"
#include "toolkit/draw/icon.h"

namespace VELMORA_TEST_FILE {

using filestest::FilesTest;

FXUnicodeString U(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }
std::u16string S(const FXUnicodeString& text) { return text.text(); }

class FileBrowserTest : public FilesTest {
 protected:
  // Every child of the item (the root for null), in listing order; owned by the caller.
  std::vector<FXVFileBrowserItem*> children(FXVFileBrowser* browser, const FXVBrowserItem* item) {
    std::vector<FXVFileBrowserItem*> found;
    FXVBrowserIterator* it = browser->createIterator(item, 1);
    for (; it != nullptr && it->isValid(); it->next())
      found.push_back(static_cast<FXVFileBrowserItem*>(it->current()->clone()));
    delete it;
    return found;
  }
  FXVFileBrowserItem* child(std::vector<FXVFileBrowserItem*>& items, const char16_t* name) {
    for (FXVFileBrowserItem* item : items)
      if (item->rawName() == U(name)) return item;
    return nullptr;
  }
};

void Free(std::vector<FXVFileBrowserItem*>& items) {
  for (FXVFileBrowserItem* item : items) delete item;
  items.clear();
}

TEST_F(FileBrowserTest, LocationAndRootFollowTheDirectoryGiven) {
  filestest::FolderDrive drive(u'C', tree.path());
  std::unique_ptr<i_dir> computer = manager->GetRootDirectory()->open_dir(u".");
  FXVFileBrowser* overComputer = makeBrowser(computer.get());
  EXPECT_EQ(overComputer->getLocationDir()->compare_dir(*computer), 0);
  auto* root = static_cast<FXVFileBrowserItem*>(overComputer->getRootItem());
  EXPECT_EQ(root->getOwnDir()->compare_dir(*computer), 0);
  EXPECT_NE(overComputer->computerDirectory(), nullptr);

  auto sub = folder("sub");
  FXVFileBrowser* overSub = makeBrowser(sub.get());
  EXPECT_EQ(overSub->getLocationDir()->compare_dir(*sub), 0);
  auto* subRoot = static_cast<FXVFileBrowserItem*>(overSub->getRootItem());
  EXPECT_EQ(subRoot->targetName(), U(u"sub"));
  EXPECT_TRUE(overSub->getLocation()->equals(subRoot));
}

TEST_F(FileBrowserTest, ListingGivesEveryEntryWithItsIconAndOrder) {
  auto dir = folder();
  FXVFileBrowser* browser = makeBrowser(dir.get());
  std::vector<FXVFileBrowserItem*> items = children(browser, nullptr);
  struct Case {
    const char16_t* name;
    int32_t rawKind;
    int32_t icon;
    int32_t openIcon;
    bool hidden;
  } cases[] = {
      {u"archive.tar.gz", 0, 4, 4, false}, {u"noext", 0, 4, 4, false},
      {u".profile", 0, 4, 4, true},        {u"Backup.vov", 0, 4, 4, false},
      {u"tool.exe", 0, 5, 5, false},       {u"sub", 128, 6, 7, false},
      {u"tosub", 5, 6, 7, false},          {u"gone", 5, 4, 4, false},
      {u"pipe", 3, 11, 11, false},
  };
  ASSERT_EQ(items.size(), std::size(cases));
  for (const Case& c : cases) {
    FXVFileBrowserItem* item = child(items, c.name);
    ASSERT_NE(item, nullptr) << S(U(c.name)).size();
    EXPECT_EQ(item->rawKind(), c.rawKind);
    EXPECT_EQ(browser->getItemIcon(item, 0), browser->sharedIcon(c.icon)) << c.icon;
    EXPECT_EQ(browser->getItemOpenIcon(item, 0), browser->sharedIcon(c.openIcon)) << c.icon;
    EXPECT_EQ((item->getFlags() & FXVFileBrowserItem::FlagHidden) != 0, c.hidden);
  }
  std::stable_sort(items.begin(), items.end(), [&](auto* a, auto* b) {
    return browser->compareItems(a, {}, b, {}) < 0;
  });
  std::vector<std::u16string> order;
  for (FXVFileBrowserItem* item : items) order.push_back(S(item->rawName()));
  EXPECT_EQ(order, (std::vector<std::u16string>{u"sub", u".profile", u"Backup.vov",
                                                u"archive.tar.gz", u"gone", u"noext", u"pipe",
                                                u"tool.exe", u"tosub"}));
  Free(items);
}

TEST_F(FileBrowserTest, DrivesComeBeforeDirectoriesAndThoseBeforeFiles) {
  filestest::FolderDrive drive(u'C', tree.path());
  i_dir* computer = manager->GetRootDirectory();
  auto dir = folder();
  FXVFileBrowser* browser = makeBrowser(dir.get());
  std::unique_ptr<i_dir::iterator> letter = computer->iterate();
  std::vector<FXVFileBrowserItem*> items = {
      new FXVFileBrowserItem(dir.get(), U(u"archive.tar.gz"), false),
      new FXVFileBrowserItem(dir.get(), U(u"zzz"), true),
      new FXVFileBrowserItem(dir.get(), U(u"sub"), false),
      new FXVFileBrowserItem(computer, letter.get()),
  };
  items[2]->kind();
  std::vector<FXVBrowserItem*> ordered(items.begin(), items.end());
  browser->orderItems(ordered);
  std::stable_sort(items.begin(), items.end(), [&](auto* a, auto* b) {
    return browser->compareItems(a, {}, b, {}) < 0;
  });
  std::vector<std::u16string> order;
  for (FXVFileBrowserItem* item : items) order.push_back(S(item->rawName()));
  EXPECT_EQ(order, (std::vector<std::u16string>{u"C:", u"sub", u"archive.tar.gz", u"zzz"}));
  EXPECT_EQ(ordered, std::vector<FXVBrowserItem*>(items.begin(), items.end()));
  Free(items);
}

TEST_F(FileBrowserTest, ItemsOfOneListingShareTheirFolderButCopiesDoNot) {
  auto dir = folder();
  FXVFileBrowser* browser = makeBrowser(dir.get());
  FXVBrowserIterator* it = browser->createIterator(nullptr, 1);
  ASSERT_TRUE(it != nullptr && it->isValid());
  auto* first = static_cast<FXVFileBrowserItem*>(it->makeCurrent());
  it->next();
  auto* second = static_cast<FXVFileBrowserItem*>(it->makeCurrent());
  auto* copy = static_cast<FXVFileBrowserItem*>(first->clone());
  EXPECT_EQ(first->getParentDir(), second->getParentDir());
  EXPECT_NE(copy->getParentDir(), first->getParentDir());
  delete it;
  EXPECT_TRUE(copy->equals(first));
  delete first;
  delete second;
  EXPECT_TRUE(copy->exists());
  delete copy;
}

// A listed item's name is made from its identifier when first asked: it is the entry's name also
// when asked only on a copy whose original is gone, or after a refresh, and for names that are no
// plain ASCII.
TEST_F(FileBrowserTest, ListedNamesAreTheEntriesNamesHoweverLateTheyAreAsked) {
  ASSERT_EQ(::mkdir((tree / "late").c_str(), 0755), 0);
  for (const char* name : {"plain.txt", "\xc3\xa9t\xc3\xa9", "bad\xff", "\xf0\x9f\x98\x80"})
    ::close(::open((tree / "late/" + name).c_str(), O_CREAT | O_WRONLY, 0644));
  auto dir = folder("late");
  FXVFileBrowser* browser = makeBrowser(dir.get());
  auto* it = static_cast<FXVFileBrowserIterator*>(browser->createIterator(nullptr, 1));
  size_t count = 0;
  for (; it != nullptr && it->isValid(); it->next(), ++count) {
    const std::u16string name = it->dirIterator()->get_name();
    auto make = [&] { return std::unique_ptr<FXVFileBrowserItem>(
                          static_cast<FXVFileBrowserItem*>(it->makeCurrent())); };
    auto listed = make(), refreshed = make();
    std::unique_ptr<FXVBrowserItem> copy(make()->clone());
    refreshed->refresh();
    EXPECT_EQ(S(listed->rawName()), name);
    EXPECT_EQ(S(copy->getName()), name);
    EXPECT_EQ(S(refreshed->text()), name);
    EXPECT_EQ(S(listed->getPath()), S(U(dir->get_path())) + name);
    EXPECT_TRUE(copy->equals(listed.get()) && refreshed->equals(listed.get()));
  }
  delete it;
  EXPECT_EQ(count, 4u);
}

// Files are ordered as the folder orders their identifiers, however the items came to be:
// listed, copied, made by name and looked up later, or refreshed; names that share their first
// bytes, differ only in case, or hold bytes above 0x7f.
TEST_F(FileBrowserTest, FilesOrderAsTheFolderComparesTheirIdentifiers) {
  ASSERT_EQ(::mkdir((tree / "names").c_str(), 0755), 0);
  for (const char* name : {"abcdefgh", "abcdefgh1", "abcdefgh0", "abcdefgi", "Backup.vov",
                           "backup.vov", "b", "ab", "\xc3\xa9t\xc3\xa9", "zz", "~", "a b"})
    ::close(::open((tree / "names/" + name).c_str(), O_CREAT | O_WRONLY, 0644));
  auto dir = folder("names");
  FXVFileBrowser* browser = makeBrowser(dir.get());
  std::vector<FXVFileBrowserItem*> items;
  FXVBrowserIterator* it = browser->createIterator(nullptr, 1);
  for (; it != nullptr && it->isValid(); it->next())
    items.push_back(static_cast<FXVFileBrowserItem*>(it->makeCurrent()));
  delete it;
  ASSERT_EQ(items.size(), 12u);
  items.push_back(static_cast<FXVFileBrowserItem*>(items[3]->clone()));
  items.push_back(new FXVFileBrowserItem(dir.get(), U(u"abcdefgh1"), false));
  items.push_back(new FXVFileBrowserItem(dir.get(), U(u"Backup.vov"), false));
  items.back()->kind();
  items[5]->refresh();
  auto sign = [](int32_t value) { return (value > 0) - (value < 0); };
  for (size_t a = 0; a < items.size(); ++a)
    for (size_t b = 0; b < items.size(); ++b) {
      int32_t byBrowser = browser->compareItems(items[a], {}, items[b], {});
      int32_t byDir = dir->compare_ids(*items[a]->identifier(), *items[b]->identifier());
      EXPECT_EQ(sign(byBrowser), sign(byDir)) << a << " " << b;
    }
  // Ordering the whole listing at once gives what sorting with compareItems gives; the subfolder
  // and the link to it come first.
  ASSERT_EQ(::mkdir((tree / "names/sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("sub", (tree / "names/link").c_str()), 0);
  std::vector<std::unique_ptr<FXVBrowserItem>> fresh;
  it = browser->createIterator(nullptr, 1);
  for (; it != nullptr && it->isValid(); it->next()) fresh.emplace_back(it->makeCurrent());
  delete it;
  std::vector<FXVBrowserItem*> listed(items.begin(), items.end());
  for (auto& item : fresh) listed.push_back(item.get());
  std::vector<FXVBrowserItem*> ordered = listed;
  browser->orderItems(ordered);
  std::stable_sort(listed.begin(), listed.end(), [&](auto* a, auto* b) {
    return browser->compareItems(a, {}, b, {}) < 0;
  });
  EXPECT_EQ(ordered, listed);
  EXPECT_EQ(S(static_cast<FXVFileBrowserItem*>(ordered.front())->rawName()), u"sub");
  // A listing alone, every item ordered by its key, with copies whose keys equal their
  // originals': the same order, and equal items stay in the order given.
  std::vector<FXVBrowserItem*> keyed;
  for (auto& item : fresh) keyed.push_back(item.get());
  for (FXVBrowserItem* item : keyed)
    EXPECT_TRUE(static_cast<FXVFileBrowserItem*>(item)->ordersByKey());
  for (size_t at = 0; at < 4; ++at) fresh.emplace_back(keyed[at]->clone());
  for (size_t at = keyed.size(); at < fresh.size(); ++at) keyed.insert(keyed.begin(), fresh[at].get());
  ordered = keyed;
  browser->orderItems(ordered);
  std::stable_sort(keyed.begin(), keyed.end(), [&](auto* a, auto* b) {
    return browser->compareItems(a, {}, b, {}) < 0;
  });
  EXPECT_EQ(ordered, keyed);
  Free(items);
}

TEST_F(FileBrowserTest, UnlistableFolderIsMarkedAndGivesNoIterator) {
  ASSERT_EQ(::mkdir((tree / "locked").c_str(), 0755), 0);
  filestest::RefusingDir refusing(tree / "locked");
  FXVFileBrowser* browser = makeBrowser(&refusing);
  EXPECT_EQ(browser->createIterator(nullptr, 1), nullptr);
  EXPECT_FALSE(browser->isListable(browser->getRootItem()));
}

TEST_F(FileBrowserTest, EmptyFolderGivesAnEmptyListing) {
  ASSERT_EQ(::mkdir((tree / "empty").c_str(), 0755), 0);
  auto empty = folder("empty");
  FXVFileBrowser* browser = makeBrowser(empty.get());
  FXVBrowserIterator* it = browser->createIterator(nullptr, 1);
  ASSERT_NE(it, nullptr);
  EXPECT_FALSE(it->isValid());
  delete it;
  EXPECT_TRUE(browser->isListable(browser->getRootItem()));
}

TEST_F(FileBrowserTest, FileTypesAddedLaterComeFirst) {
  auto dir = folder();
  FXVFileBrowser* browser = makeBrowser(dir.get());
  FXVFileBrowserItem file(dir.get(), U(u"noext"), false);
  FXVFileBrowserItem exe(dir.get(), U(u"tool.exe"), false);
  FXVFileBrowserItem sub(dir.get(), U(u"sub"), false);
  EXPECT_EQ(browser->findFileType(sub), &browser->getFileTypes().front());
  EXPECT_EQ(browser->findFileType(exe)->pattern, U(u"*.exe"));
  FXIcon* cd = browser->sharedIcon(20);
  browser->addFileType({U(u"*"), cd, cd});
  EXPECT_EQ(browser->getItemIcon(&exe, 0), cd);
  EXPECT_EQ(browser->getItemIcon(&file, 0), cd);
  EXPECT_EQ(browser->getItemIcon(&sub, 0), browser->sharedIcon(6));
  browser->removeFileType(U(u"*.exe"));
  EXPECT_EQ(browser->findFileTypeByPattern(U(u"*.exe")), nullptr);
  EXPECT_EQ(browser->getFileTypes().size(), 3u);
}

TEST_F(FileBrowserTest, IconsAreLoadedByTheFirstBrowserAndReleasedByTheLast) {
  auto dir = folder();
  int32_t loads = FXVFileIcons::loads();
  FXVFileBrowser* first = makeBrowser(dir.get());
  FXVFileBrowser* second = makeBrowser(dir.get());
  EXPECT_EQ(FXVFileIcons::loads(), loads + 1);
  EXPECT_EQ(FXVFileBrowser::liveCount(), 2);
  FXIcon* folderIcon = second->sharedIcon(6);
  ASSERT_NE(folderIcon, nullptr);
  EXPECT_EQ(folderIcon->getWidth(), 16);
  EXPECT_EQ(folderIcon->getHeight(), 48);
  browsers.erase(browsers.begin());
  first->Release();
  EXPECT_EQ(second->sharedIcon(6), folderIcon);
  browsers.clear();
  second->Release();
  EXPECT_EQ(FXVFileBrowser::liveCount(), 0);
  EXPECT_EQ(FXVFileIcons::icon(6), nullptr);
  makeBrowser(dir.get());
  EXPECT_EQ(FXVFileIcons::loads(), loads + 2);
}

TEST_F(FileBrowserTest, DisplayNamesAndTypeTexts) {
  filestest::FolderDrive drive(u'C', tree.path());
  auto dir = folder();
  FXVFileBrowser* browser = makeBrowser(dir.get());
  i_dir* computer = manager->GetRootDirectory();
  std::unique_ptr<i_dir::iterator> letter = computer->iterate();
  FXVFileBrowserItem driveItem(computer, letter.get());
  FXVFileBrowserItem computerItem(computer);
  auto text = [](int slot) { return U(CatalogText(slot)); };
  struct Case {
    FXVFileBrowserItem* item;
    FXUnicodeString name;
    FXUnicodeString type;
  };
  FXVFileBrowserItem gz(dir.get(), U(u"archive.tar.gz"), false);
  FXVFileBrowserItem noext(dir.get(), U(u"noext"), false);
  FXVFileBrowserItem sub(dir.get(), U(u"sub"), false);
  FXVFileBrowserItem pipe(dir.get(), U(u"pipe"), false);
  FXUnicodeString localDisk = text(885);
  localDisk += U(u" (C:)");
  Case cases[] = {
      {&gz, U(u"archive.tar.gz"), U(u"GZ File")},
      {&noext, U(u"noext"), text(911)},
      {&sub, U(u"sub"), text(880)},
      {&pipe, U(u"pipe"), text(884)},
      {&driveItem, localDisk, text(886)},
      {&computerItem, text(1546), U(u"")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S(browser->itemText(c.item)), S(c.name));
    EXPECT_EQ(S(browser->typeText(c.item)), S(c.type));
  }
  // The record is kept until the item is looked up again.
  ASSERT_NE(gz.getDisplayInfo(), nullptr);
  gz.refresh();
  EXPECT_EQ(gz.getDisplayInfo(), nullptr);
}

}  // namespace VELMORA_TEST_FILE
