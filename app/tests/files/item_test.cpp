// File items over a real folder tree: kinds, links, extensions, containment, identity and the
// refused (error 15) folder.
#include <gtest/gtest.h>

#include "app/tests/files/files_fixture.h"
#include "files/file_error.h"
#include "files/logon_handler.h"

namespace VELMORA_TEST_FILE {

using filestest::FilesTest;
using filestest::RefusingDir;

FXUnicodeString U(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

class FileItemTest : public FilesTest {};

TEST_F(FileItemTest, EntriesByNameAnswerKindNameAndExtension) {
  auto dir = folder();
  struct Case {
    const char16_t* name;
    int32_t rawKind;  // after the look-up
    int32_t kind;     // through links
    const char16_t* targetName;
    const char16_t* extension;
    bool container;
  } cases[] = {
      {u"archive.tar.gz", 0, 0, u"archive.tar.gz", u".gz", false},
      {u"noext", 0, 0, u"noext", u".", false},
      {u".profile", 0, 0, u".profile", u"", false},
      {u"sub", 128, 128, u"sub", u".", true},
      {u"tosub", 5, 128, u"sub", u".", true},
      {u"gone", 5, 0, u"", u".", false},
      {u"pipe", 3, 3, u"pipe", u".", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    FXVFileBrowserItem item(dir.get(), U(c.name), false);
    EXPECT_EQ(item.rawKind(), -1);
    EXPECT_EQ(item.kind(), c.kind);
    EXPECT_EQ(item.rawKind(), c.rawKind);
    EXPECT_TRUE(item.getFlags() & FXVFileBrowserItem::FlagFound);
    EXPECT_EQ(item.targetName(), U(c.targetName));
    EXPECT_EQ(item.extension(), U(c.extension));
    EXPECT_EQ(item.isContainer(), c.container);
    EXPECT_EQ(item.isPlainFile(), c.kind == 0);
  }
}

TEST_F(FileItemTest, LinksResolveOnceAndDescribeTheirTarget) {
  auto dir = folder();
  FXVFileBrowserItem link(dir.get(), U(u"tosub"), false);
  EXPECT_EQ(link.description(), FXUnicodeString::fromUtf16((pathOf("sub") + u"/").c_str()));
  EXPECT_TRUE(link.getFlags() & FXVFileBrowserItem::FlagLinkTried);
  ASSERT_NE(link.linkTarget(), nullptr);
  EXPECT_EQ(link.linkTarget(), link.linkTarget());
  EXPECT_EQ(link.mediaKind(), dk_local);

  FXVFileBrowserItem dangling(dir.get(), U(u"gone"), false);
  EXPECT_EQ(dangling.linkTarget(), nullptr);
  EXPECT_EQ(dangling.targetDir(), nullptr);
  EXPECT_EQ(dangling.mediaKind(), 137);
  EXPECT_TRUE(dangling.description().empty());
}

TEST_F(FileItemTest, NoLookupAndMissingEntries) {
  auto dir = folder();
  FXVFileBrowserItem untouched(dir.get(), U(u"archive.tar.gz"), true);
  EXPECT_FALSE(untouched.exists());
  EXPECT_EQ(untouched.kind(), -1);
  EXPECT_EQ(untouched.identifier(), nullptr);

  FXVFileBrowserItem missing(dir.get(), U(u"nothing.here"), false);
  EXPECT_FALSE(missing.exists());
  EXPECT_EQ(missing.getFlags() & 0x4C, FXVFileBrowserItem::FlagNotFound);
  EXPECT_EQ(missing.description(), FXUnicodeString::fromUtf16((pathOf("nothing.here")).c_str()));
}

TEST_F(FileItemTest, RefusedFolderIsMarkedWithOneLookup) {
  ASSERT_EQ(::mkdir((tree / "locked").c_str(), 0755), 0);
  RefusingDir refusing(tree / "locked");
  RefusingDir::asked = 0;
  // The look-up never prompts for a logon, and the thread's own handler is back afterwards.
  LogonHandler prompt = [](i_dir&, const char16_t*) { return false; };
  LogonHandler saved = SetLogonHandler(prompt, false);
  FXVFileBrowserItem item(&refusing, U(u"secret"), false);
  EXPECT_EQ(item.kind(), -1);
  EXPECT_FALSE(RefusingDir::promptPossible);
  EXPECT_EQ(GetLogonHandler(), prompt);
  SetLogonHandler(saved, false);
  EXPECT_EQ(item.getFlags() & 0x4C, 0x48u);
  EXPECT_FALSE(item.exists());
  EXPECT_EQ(item.identifier(), nullptr);
  EXPECT_EQ(RefusingDir::asked, 1);

  // A directory that already failed with 15 marks the item at once and is not asked.
  refusing.last_error = fe_cancelled;
  FXVFileBrowserItem marked(&refusing, U(u"other"), false);
  EXPECT_EQ(marked.getFlags(), 0x48u);
  EXPECT_EQ(refusing.last_error, 0);
  EXPECT_FALSE(marked.exists());
  EXPECT_EQ(RefusingDir::asked, 1);

  // Its own listing is refused too: the item of the folder becomes inaccessible.
  FXVFileBrowserItem self(&refusing);
  EXPECT_EQ(self.openChildIterator(), nullptr);
  EXPECT_TRUE(self.getFlags() & FXVFileBrowserItem::FlagInaccessible);
}

TEST_F(FileItemTest, CompareTellsContainmentAndIdentity) {
  auto dir = folder();
  auto sub = folder("sub");
  FXVFileBrowserItem subItself(sub.get());
  FXVFileBrowserItem subEntry(dir.get(), U(u"sub"), false);
  FXVFileBrowserItem inner(sub.get(), U(u"inner.txt"), false);
  FXVFileBrowserItem elsewhere(dir.get(), U(u"noext"), false);
  FXVFileBrowserItem innerAgain(sub.get(), U(u"inner.txt"), true);
  EXPECT_EQ(subItself.compare(&inner), 2);
  EXPECT_EQ(subItself.compare(&subEntry), 1);
  EXPECT_EQ(subItself.compare(&subItself), 1);
  EXPECT_EQ(subItself.compare(&elsewhere), 0);
  EXPECT_EQ(inner.compare(&innerAgain), 1);
  EXPECT_EQ(inner.compare(&elsewhere), 0);
  EXPECT_EQ(inner.compare(&subItself), 0);
  EXPECT_TRUE(subItself.equals(&subEntry));
}

TEST_F(FileItemTest, LocalNamesAreTwoEntriesWhenTheirCaseDiffers) {
  vtest::WriteFileBytes(tree / "backup.vov", "lower");
  auto dir = folder();
  struct Case {
    bool noLookup;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    FXVFileBrowserItem upper(dir.get(), U(u"Backup.vov"), c.noLookup);
    FXVFileBrowserItem lower(dir.get(), U(u"backup.vov"), c.noLookup);
    FXVFileBrowserItem same(dir.get(), U(u"backup.vov"), c.noLookup);
    EXPECT_FALSE(FXVFileBrowserItem::sameEntry(upper, lower)) << c.noLookup;
    EXPECT_TRUE(FXVFileBrowserItem::sameEntry(lower, same)) << c.noLookup;
  }
}

TEST_F(FileItemTest, CopiesOwnTheirDirectoriesAndKeepTheirState) {
  auto dir = folder();
  auto* copy = [&] {
    FXVFileBrowserItem original(dir.get(), U(u"tosub"), false);
    original.kind();
    return static_cast<FXVFileBrowserItem*>(original.clone());
  }();
  dir.reset();
  EXPECT_NE(copy->getParentDir(), nullptr);
  EXPECT_EQ(copy->kind(), 128);
  EXPECT_EQ(copy->targetName(), U(u"sub"));
  delete copy;
}

TEST_F(FileItemTest, TheComputerDirectoryListsDrivesAsContainers) {
  filestest::FolderDrive drive(u'C', tree.path());
  i_dir* computer = manager->GetRootDirectory();
  std::unique_ptr<i_dir::iterator> letters = computer->iterate();
  ASSERT_NE(letters, nullptr);
  ASSERT_EQ(letters->last_error, 0);
  FXVFileBrowserItem entry(computer, letters.get());
  EXPECT_EQ(entry.rawKind(), dk_local);
  EXPECT_TRUE(entry.isDriveEntry());
  EXPECT_EQ(entry.targetName(), U(u"C:"));
  EXPECT_EQ(entry.mediaKind(), dk_local);
  FXVFileBrowserItem itself(computer);
  EXPECT_EQ(itself.compare(&entry), 2);
}

}  // namespace VELMORA_TEST_FILE
