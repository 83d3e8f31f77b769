// FAT directories on mkfs.fat volumes, checked with fsck.fat and mtools after the driver let go.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/message_catalogue.h"
#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "fsdrivers/fat/fat_directory.h"
#include "fsdrivers/fat/fat_file.h"
#include "fsdrivers/fat/fat_iterator.h"
#include "fsdrivers/tests/fat_image.h"

namespace VELMORA_TEST_FILE {

namespace {

using FATDirectory = FATDriver::FATDirectory;
using FileObject = FileSystemDriver::FileObject;
using IteratorObject = FileSystemDriver::IteratorObject;

struct Layout {
  const char* label;
  std::vector<std::string> args;
  uint32_t kib;
};

// One volume of each FAT kind, with one sector per cluster so that directories grow often.
const Layout kFat12 = {"FAT12", {"-F", "12"}, 1440};
const Layout kFat16 = {"FAT16", {"-F", "16", "-s", "1"}, 4200};
const Layout kFat32 = {"FAT32", {"-F", "32", "-s", "1"}, 40000};
const Layout kLayouts[] = {kFat12, kFat16, kFat32};

class FatDirectoryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }
  void SetUp() override {
    if (!vtest::HaveFatTools()) GTEST_SKIP() << "mkfs.fat, fsck.fat or mtools missing";
  }
};

FATDirectory& Root(FATDriver& driver) {
  return *static_cast<FATDirectory*>(driver.OpenDirectoryObject(0));
}

FATDirectory& Subdirectory(FATDriver& driver, FATDirectory& parent, const char16_t* name) {
  return *static_cast<FATDirectory*>(driver.OpenDirectoryObject(parent.FindSubdirectory(name)));
}

file_error ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (file_error code) {
    return code;
  }
  return fe_none;
}

void FlushLocked(FATDriver& driver) {
  ScopedMutex locked(driver.cache_lock);
  driver.Flush();
}

// Creates an empty file and lets it go as the file adapter would.
void Touch(FATDirectory& directory, const char16_t* name) {
  std::unique_ptr<FileObject> file(directory.CreateFile(name));
  file->Commit();
}

std::string ShortNameOf(vtest::FatImage& image, const std::string& path) {
  vtest::CheckerResult shown = image.Mtools({"mshortname", "::/" + path});
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  return shown.out.substr(0, shown.out.find('\n'));
}

// "::/A_~XXXX1.TXT" with four upper-case hexadecimal digits.
bool IsRandomTail(const std::string& name) {
  if (name.size() != 15 || name.compare(0, 6, "::/A_~") != 0 || name.compare(10, 5, "1.TXT") != 0)
    return false;
  return name.substr(6, 4).find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

std::string Listing(vtest::FatImage& image, const std::string& path = "") {
  vtest::CheckerResult listed = image.Mtools({"mdir", "-a", "::/" + path});
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  return listed.out;
}

using Change = std::function<void(FATDriver&, vtest::FatImage&)>;
using Check = std::function<void(vtest::FatImage&)>;

// Mounts a new volume, lets change work on it, unmounts, and once fsck.fat finds the volume
// clean hands it to check.
void ChangeThenCheck(const Layout& layout, const Change& change, const Check& check) {
  SCOPED_TRACE(layout.label);
  vtest::FatImage image(layout.args, layout.kib);
  {
    std::unique_ptr<FATDriver> driver = image.Mount();
    ASSERT_NE(driver, nullptr);
    change(*driver, image);
  }
  image.Close();
  image.Fsck();
  check(image);
}

void OnEachKind(const Change& change, const Check& check) {
  for (const Layout& layout : kLayouts) ChangeThenCheck(layout, change, check);
}

TEST_F(FatDirectoryTest, GeneratedShortNamesAreWhatMtoolsReads) {
  OnEachKind(
      [](FATDriver& driver, vtest::FatImage&) {
        FATDirectory& root = Root(driver);
        // Ten names whose basis is A_B.TXT: nine take A_B~1 to A_B~9, the tenth A_~XXXX1.
        for (const char16_t* name :
             {u"a+b.txt", u"a,b.txt", u"a;b.txt", u"a=b.txt", u"a[b.txt", u"a]b.txt", u"a +b.txt",
              u"a+ b.txt", u"a+b .txt", u"a+b. txt"})
          Touch(root, name);
        Touch(root, u".profile");
        Touch(root, u"Readme.Txt");
        root.MakeDirectory(u"Long Directory Name");
      },
      [](vtest::FatImage& image) {
        EXPECT_EQ(ShortNameOf(image, "a+b.txt"), "::/A_B~1.TXT");
        EXPECT_EQ(ShortNameOf(image, "a+b .txt"), "::/A_B~9.TXT");
        const std::string random = ShortNameOf(image, "a+b. txt");
        EXPECT_TRUE(IsRandomTail(random)) << random;
        EXPECT_EQ(ShortNameOf(image, ".profile"), "::/PROFIL~1");
        EXPECT_EQ(ShortNameOf(image, "Readme.Txt"), "::/README.TXT");
        EXPECT_EQ(ShortNameOf(image, "Long Directory Name"), "::/LONGDI~1");
        const std::string listing = Listing(image);
        EXPECT_NE(listing.find("Readme.Txt"), std::string::npos) << listing;
        EXPECT_NE(listing.find("LONGDI~1     <DIR>"), std::string::npos) << listing;
      });
}

TEST_F(FatDirectoryTest, NamesAreFoundByShortFormAndByLongNameInAnyCase) {
  vtest::FatImage image({"-F", "12"}, 1440);
  const std::string local = image.dir / "NOTES.TXT";
  ASSERT_EQ(vtest::RunChecker({"touch", local}).exit_code, 0);
  ASSERT_EQ(image.Mtools({"mcopy", local, "::/NOTES.TXT"}).exit_code, 0);
  ASSERT_EQ(image.Mtools({"mmd", "::/Mixed Case Dir"}).exit_code, 0);
  std::unique_ptr<FATDriver> driver = image.Mount();
  ASSERT_NE(driver, nullptr);
  FATDirectory& root = Root(*driver);
  std::unique_ptr<IteratorObject> notes(root.IterateAt(u"notes.txt"));
  EXPECT_EQ(std::u16string(notes->GetShortName()), u"NOTES.TXT");
  EXPECT_EQ(std::u16string(notes->GetName()), u"NOTES.TXT");
  const uint32_t id = root.FindSubdirectory(u"MIXED CASE DIR");
  EXPECT_EQ(root.FindSubdirectory(u"mixed case dir"), id);
  EXPECT_EQ(root.FindSubdirectory(u"MIXEDC~1"), id);
  // Long names compare after full case mapping, also where it changes their length.
  root.MakeDirectory(u"Stra\u00dfe Caf\u00e9");
  EXPECT_EQ(root.FindSubdirectory(u"STRASSE CAF\u00c9"),
            root.FindSubdirectory(u"stra\u00dfe caf\u00e9"));
  EXPECT_EQ(ErrorOf([&] { root.FindSubdirectory(u"STRASSE CAFE"); }), fe_cannot_open);
  EXPECT_EQ(ErrorOf([&] { root.FindSubdirectory(u"notes.txt"); }), fe_cannot_open);
  EXPECT_EQ(ErrorOf([&] { root.FindSubdirectory(u"absent"); }), fe_cannot_open);
  EXPECT_EQ(ErrorOf([&] { root.IterateAt(u"absent"); }), fe_not_found);
  // Iterators open files of their own directory only, and an empty directory has no first entry.
  root.MakeDirectory(u"empty");
  FATDirectory& empty = Subdirectory(*driver, root, u"empty");
  EXPECT_EQ(ErrorOf([&] { empty.IterateFirst(); }), fe_end_of_data);
  EXPECT_EQ(ErrorOf([&] { empty.OpenFileAt(*notes); }), fe_cannot_open);
  std::unique_ptr<FileObject> opened(root.OpenFileAt(*notes));
  EXPECT_EQ(opened.get(), root.OpenFile(u"NOTES.TXT"));
  // The identifier of an entry leads back to it.
  std::unique_ptr<file_identifier> key = notes->GetIdentifier();
  std::unique_ptr<IteratorObject> again(root.IterateAtId(*key));
  EXPECT_EQ(std::u16string(again->GetShortName()), u"NOTES.TXT");
}

TEST_F(FatDirectoryTest, BadNamesAndFullRootAreRefused) {
  const Layout small_root = {
      "FAT16 with 64 root entries", {"-F", "16", "-s", "1", "-r", "64"}, 4200};
  ChangeThenCheck(
      small_root,
      [](FATDriver& driver, vtest::FatImage&) {
        FATDirectory& root = Root(driver);
        const std::u16string longest(255, u'n');
        root.MakeDirectory(longest.c_str());
        uint32_t long_entries = 0;
        root.ReadLongName(root.FindByName(longest), &long_entries);
        EXPECT_EQ(long_entries, 20u);
        for (const std::u16string& bad :
             {std::u16string(256, u'n'), std::u16string(u"a:b"), std::u16string(u"a*b"),
              std::u16string(u"."), std::u16string(u"..")}) {
          EXPECT_EQ(ErrorOf([&] { root.MakeDirectory(bad.c_str()); }), fe_cannot_create);
          EXPECT_EQ(ErrorOf([&] { Touch(root, bad.c_str()); }), fe_cannot_create);
        }
        EXPECT_EQ(ErrorOf([&] { root.MakeDirectory(longest.c_str()); }), fe_exists);
        // The long name took 21 of the fixed root's 64 slots: 8.3 names fill the rest.
        int created = 0;
        file_error last = fe_none;
        while (last == fe_none) {
          const std::u16string name = u"F" + std::u16string(1, char16_t(u'A' + created / 26)) +
                                      std::u16string(1, char16_t(u'A' + created % 26));
          last = ErrorOf([&] { Touch(root, name.c_str()); });
          if (last == fe_none) ++created;
        }
        EXPECT_EQ(last, fe_cannot_create);
        EXPECT_EQ(root.EntryCount(), 64);
        EXPECT_EQ(created, 64 - 21);
      },
      [](vtest::FatImage&) {});
}

// Fills a directory's slots with three-slot groups, so that the last groups need a new cluster.
void Overfill(FATDirectory& directory) {
  const int32_t slots = directory.EntryCount();
  for (int i = 0; i < slots / 3 + 1; ++i) {
    const std::u16string name = u"file number " + std::u16string(1, char16_t(u'a' + i / 26)) +
                                std::u16string(1, char16_t(u'a' + i % 26));
    Touch(directory, name.c_str());
  }
  EXPECT_GT(directory.EntryCount(), slots);
}

TEST_F(FatDirectoryTest, FullClusterDirectoriesGrowByAZeroedCluster) {
  OnEachKind(
      [](FATDriver& driver, vtest::FatImage&) {
        Root(driver).MakeDirectory(u"grow");
        Overfill(Subdirectory(driver, Root(driver), u"grow"));
        if (driver.kind == FATDriver::Kind::kFat32) Overfill(Root(driver));
      },
      [](vtest::FatImage& image) {
        const std::string listing = Listing(image, "grow");
        EXPECT_NE(listing.find("file number aa"), std::string::npos) << listing;
      });
}

TEST_F(FatDirectoryTest, OpenFilesCannotBeDeletedOrRecreated) {
  ChangeThenCheck(
      kFat16,
      [](FATDriver& driver, vtest::FatImage&) {
        FATDirectory& root = Root(driver);
        std::unique_ptr<FileObject> file(root.CreateFile(u"open.bin"));
        uint32_t done = 0;
        const std::string data(5000, 'x');
        file->Write(data.data(), 0, uint32_t(data.size()), done);
        EXPECT_EQ(ErrorOf([&] { root.DeleteFile(u"open.bin"); }), fe_cannot_create);
        EXPECT_EQ(ErrorOf([&] { root.RemoveEntry(u"open.bin"); }), fe_cannot_create);
        EXPECT_EQ(ErrorOf([&] { root.CreateFile(u"OPEN.BIN"); }), fe_cannot_create);
        file->Commit();
        file.reset();
        root.MakeDirectory(u"dir");
        EXPECT_EQ(ErrorOf([&] { root.DeleteFile(u"dir"); }), fe_cannot_delete);
        root.DeleteFile(u"open.bin");
        EXPECT_EQ(ErrorOf([&] { root.IterateAt(u"open.bin"); }), fe_not_found);
      },
      [](vtest::FatImage& image) {
        EXPECT_EQ(Listing(image).find("open.bin"), std::string::npos);
      });
}

TEST_F(FatDirectoryTest, MovesRenameAndRefuseConflictsAndCycles) {
  OnEachKind(
      [](FATDriver& driver, vtest::FatImage&) {
        FATDirectory& root = Root(driver);
        root.MakeDirectory(u"top");
        FATDirectory& top = Subdirectory(driver, root, u"top");
        top.MakeDirectory(u"middle");
        FATDirectory& middle = Subdirectory(driver, top, u"middle");
        middle.MakeDirectory(u"bottom");
        FATDirectory& bottom = Subdirectory(driver, middle, u"bottom");
        Touch(root, u"other.txt");
        // A directory cannot go below itself.
        EXPECT_EQ(ErrorOf([&] { root.MoveEntry(u"top", bottom, u"top"); }), fe_cannot_rename);
        EXPECT_EQ(ErrorOf([&] { root.MoveEntry(u"top", top, u"top"); }), fe_cannot_rename);
        EXPECT_EQ(ErrorOf([&] { top.MoveEntry(u"middle", bottom, u"m"); }), fe_cannot_rename);
        // Names taken by another entry.
        EXPECT_EQ(ErrorOf([&] { root.MoveEntry(u"other.txt", root, u"TOP"); }), fe_cannot_rename);
        // An open file stays in its directory but may be renamed there.
        std::unique_ptr<FileObject> open(root.CreateFile(u"open.txt"));
        EXPECT_EQ(ErrorOf([&] { root.MoveEntry(u"open.txt", top, u"open.txt"); }),
                  fe_cannot_rename);
        root.MoveEntry(u"open.txt", root, u"Renamed While Open.txt");
        uint32_t done = 0;
        open->Write("written after the rename", 0, 24, done);
        open->Commit();
        open.reset();
        // A change of case only, and a directory moved up two levels.
        root.MoveEntry(u"other.txt", root, u"OTHER.txt");
        middle.MoveEntry(u"bottom", root, u"bottom up");
      },
      [](vtest::FatImage& image) {
        EXPECT_NE(Listing(image).find("OTHER.txt"), std::string::npos);
        EXPECT_NE(Listing(image, "bottom up").find(".."), std::string::npos);
        vtest::CheckerResult read = image.Mtools({"mtype", "::/Renamed While Open.txt"});
        EXPECT_EQ(read.out, "written after the rename");
      });
}

TEST_F(FatDirectoryTest, AttributesKeepTheKindBits) {
  ChangeThenCheck(
      kFat12,
      [](FATDriver& driver, vtest::FatImage&) {
        FATDirectory& root = Root(driver);
        Touch(root, u"plain.txt");
        root.MakeDirectory(u"folder");
        root.SetAttributes(u"plain.txt", 0xFF);
        root.SetAttributes(u"folder", fat_entry::kHidden);
        EXPECT_EQ(root.SlotData(root.FindByName(u"plain.txt"))[fat_entry::kAttributes], 0x27);
        EXPECT_EQ(root.SlotData(root.FindByName(u"folder"))[fat_entry::kAttributes], 0x12);
      },
      [](vtest::FatImage& image) {
        vtest::CheckerResult shown = image.Mtools({"mattrib", "::/plain.txt"});
        EXPECT_NE(shown.out.find("A  SHR"), std::string::npos) << shown.out;
      });
}

TEST_F(FatDirectoryTest, ChosenShortNamesDisplaceGeneratedOnes) {
  ChangeThenCheck(
      kFat16,
      [](FATDriver& driver, vtest::FatImage&) {
        FATDirectory& root = Root(driver);
        Touch(root, u"first long name.txt");
        Touch(root, u"second long name.txt");
        Touch(root, u"SHORT.TXT");
        // FIRSTL~1.TXT is taken by the first file: it moves on to FIRSTL~2.TXT.
        root.SetShortName(u"second long name.txt", u"firstl~1.txt");
        EXPECT_EQ(ErrorOf([&] { root.SetShortName(u"SHORT.TXT", u"S.TXT"); }), fe_cannot_rename);
        EXPECT_EQ(ErrorOf([&] { root.SetShortName(u"second long name.txt", u"bad name.html"); }),
                  fe_cannot_rename);
        for (const char16_t* unfit : {u"a*b.txt", u"what?.txt", u"a+b.txt", u"semi;.txt"}) {
          EXPECT_EQ(ErrorOf([&] { root.SetShortName(u"second long name.txt", unfit); }),
                    fe_cannot_rename);
        }
        EXPECT_EQ(ErrorOf([&] { root.SetShortName(u"first long name.txt", u"short.txt"); }),
                  fe_exists);
      },
      [](vtest::FatImage& image) {
        EXPECT_EQ(ShortNameOf(image, "second long name.txt"), "::/FIRSTL~1.TXT");
        EXPECT_EQ(ShortNameOf(image, "first long name.txt"), "::/FIRSTL~2.TXT");
      });
}

TEST_F(FatDirectoryTest, EntriesMovedFirstKeepTheirLookInTheRoot) {
  OnEachKind(
      [](FATDriver& driver, vtest::FatImage& image) {
        FATDirectory& root = Root(driver);
        for (const char16_t* name : {u"one.txt", u"Two.txt", u"a long name.bin"}) Touch(root, name);
        root.MakeDirectory(u"boot");
        // Open files follow their entries, those moved first and those moved up alike.
        std::unique_ptr<FileObject> loader(root.CreateFile(u"loader.sys"));
        std::unique_ptr<FileObject> two(root.OpenFile(u"Two.txt"));
        driver.MoveToFront(u"LOADER.SYS", u"boot");
        EXPECT_EQ(std::string(reinterpret_cast<char*>(root.SlotData(0)), 11), "LOADER  SYS");
        EXPECT_EQ(std::string(reinterpret_cast<char*>(root.SlotData(1)), 11), "BOOT       ");
        uint32_t done = 0;
        loader->Write("boot code", 0, 9, done);
        loader->Commit();
        two->Write("two", 0, 3, done);
        two->Commit();
        loader.reset();
        two.reset();
        // Already in place: nothing is written.
        FlushLocked(driver);
        const uint64_t written = image.disk->sectors_written();
        driver.MoveToFront(u"loader.sys", u"BOOT");
        FlushLocked(driver);
        EXPECT_EQ(image.disk->sectors_written(), written);
        EXPECT_EQ(ErrorOf([&] { driver.MoveToFront(u"a long name.bin", nullptr); }), fe_not_found);
      },
      [](vtest::FatImage& image) {
        // The moved entries lost their long names but kept their lower-case look.
        vtest::CheckerResult bare = image.Mtools({"mdir", "-b", "::/"});
        EXPECT_EQ(bare.out.substr(0, bare.out.find("::/one.txt")), "::/loader.sys\n::/boot/\n");
        EXPECT_EQ(image.Mtools({"mtype", "::/loader.sys"}).out, "boot code");
        EXPECT_EQ(image.Mtools({"mtype", "::/Two.txt"}).out, "two");
      });
}

TEST_F(FatDirectoryTest, DamagedDirectoriesAreCorrupt) {
  vtest::FatImage image({"-F", "16", "-s", "1"}, 4200);
  ASSERT_EQ(image.Mtools({"mmd", "::/sub"}).exit_code, 0);
  std::unique_ptr<FATDriver> driver = image.Mount();
  ASSERT_NE(driver, nullptr);
  const uint32_t id = Root(*driver).FindSubdirectory(u"sub");
  // A chain that runs back into itself.
  driver->SetEntry(id, id);
  EXPECT_EQ(ErrorOf([&] { driver->OpenDirectoryObject(id); }), fe_corrupted);
  driver->SetEntry(id, driver->EndOfChain());
  // A "." entry that names another cluster.
  {
    FileSystemDriver::BlockRef block = driver->GetCluster(id, false);
    block.data()[fat_entry::kClusterLow] ^= 1;
  }
  EXPECT_EQ(ErrorOf([&] { driver->OpenDirectoryObject(id); }), fe_corrupted);
  EXPECT_EQ(ErrorOf([&] { driver->OpenDirectoryObject(driver->cluster_count + 2); }),
            fe_cannot_open);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
