// NTFS directories, files and iterators on mkntfs volumes: what the driver writes is checked by
// ntfsfix, ntfsresize, ntfsls and ntfscat; names, short names, moves, removal, times, attributes
// and sizes through the directory objects, and the refusals that change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/file_identifier.h"
#include "fsdrivers/ntfs/ntfs_directory.h"
#include "fsdrivers/ntfs/ntfs_file.h"
#include "fsdrivers/ntfs/ntfs_file_name.h"
#include "fsdrivers/ntfs/ntfs_iterator.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsdrivers/ntfs/ntfs_time.h"
#include "fsdrivers/tests/ntfs_volume.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::ErrorOf;

using ntfs::NTFSDirectory;
using ntfs::NTFSFile;
using vtest::NtfsVolume;

constexpr uint64_t kMiB = 1 << 20;

// The names the directory shows, in its order; the iterator's short names beside them.
std::vector<std::string> Listing(NTFSDirectory& directory, bool with_short_names = false) {
  std::vector<std::string> names;
  std::unique_ptr<FileSystemDriver::IteratorObject> iterator;
  try {
    iterator.reset(directory.IterateFirst());
    for (;;) {
      std::u16string name = iterator->GetName();
      std::string line(name.begin(), name.end());
      if (with_short_names) {
        const char16_t* short_name = iterator->GetShortName();
        const std::u16string text = short_name ? short_name : u"-";
        line += " " + std::string(text.begin(), text.end());
      }
      names.push_back(line);
      iterator->Next();
    }
  } catch (file_error code) {
    EXPECT_EQ(code, fe_end_of_data);
  }
  return names;
}

// The name spaces of a record's names, by name.
std::multiset<std::string> NameSpaces(NtfsVolume& volume, uint64_t reference) {
  std::multiset<std::string> spaces;
  ntfs::NTFSFileObject file =
      ntfs::NTFSFileObject::OpenRecord(*volume.driver, static_cast<uint32_t>(reference));
  file.ForEachName([&](ntfs::AttributeHolder& name) {
    const std::vector<uint8_t> value = ntfs::ReadFileName(*name.get());
    const std::u16string text = ntfs::KeyName(value.data());
    spaces.insert(std::string(text.begin(), text.end()) + ":" +
                  std::to_string(ntfs::KeyNamespace(value.data())));
    return true;
  });
  return spaces;
}

// What a refused allocation must leave as it was: $MFT's $DATA size, the bits of its $BITMAP (a
// tail of clear bytes that it grew by may stay) and the free clusters.
std::string MftState(NtfsVolume& volume) {
  vtest::OpenAttribute data(*volume.driver, ntfs::kMftRecord);
  vtest::OpenAttribute bitmap(*volume.driver, ntfs::kMftRecord, 0xB0);
  std::string bits(bitmap->GetSize(), '\0');
  bitmap->Read(0, static_cast<uint32_t>(bits.size()), bits.data());
  bits.erase(bits.find_last_not_of('\0') + 1);
  return std::to_string(data->GetSize()) + " " +
         std::to_string(volume.driver->cluster_allocator->CountFree()) + " " + bits;
}

// The checkers' complaints but ntfsresize's refusal to shrink a full volume.
std::string InconsistenciesWhenFull(const std::string& image) {
  const std::string complaints = vtest::Inconsistencies(image);
  const bool only_full = complaints.find("ntfsfix") == std::string::npos &&
                         complaints.find("ERROR") == complaints.find("ERROR: Volume is full");
  return only_full ? "" : complaints;
}

// Fills the volume with one file of 'b's; its size.
uint64_t Fill(NTFSFile& big) {
  const std::string chunk(1 << 20, 'b');
  uint32_t done = 0;
  uint64_t at = 0;
  while (ErrorOf([&] { big.Write(chunk.data(), at, 1 << 20, done); }) == 0) at += done;
  return big.GetSize();
}

class NtfsDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ntfs_test::HaveNtfsTools()) GTEST_SKIP() << "the ntfs-3g tools are not installed";
    image = ntfs_test::MakeNtfsImage(dir, "v.img", 8 * kMiB, 4096);
    ASSERT_FALSE(image.empty());
    Mount();
  }

  void Mount() {
    volume = std::make_unique<NtfsVolume>(image);
    ASSERT_TRUE(volume->driver);
  }
  // Unmounts for the real tools, which must find nothing wrong, and mounts again.
  void Remount() {
    files.clear();
    volume.reset();
    EXPECT_EQ(vtest::Inconsistencies(image), "");
    Mount();
  }
  NTFSDirectory& Directory(uint32_t id = 0) {
    return *static_cast<NTFSDirectory*>(volume->driver->OpenDirectoryObject(id));
  }
  NTFSDirectory& Sub(const char16_t* name, NTFSDirectory& parent) {
    return Directory(parent.FindSubdirectory(name));
  }
  // The file objects the test opened, destroyed with it (the adapters' part).
  NTFSFile* Keep(FileSystemDriver::FileObject* file) {
    auto* ntfs_file = static_cast<NTFSFile*>(file);
    if (std::none_of(files.begin(), files.end(), [&](auto& kept) { return kept.get() == file; })) {
      files.emplace_back(ntfs_file);
    }
    return ntfs_file;
  }
  std::string Cat(const std::string& path) {
    return vtest::RunChecker({"ntfscat", image, path}).out;
  }

  vtest::TempDir dir;
  std::string image;
  std::unique_ptr<NtfsVolume> volume;
  std::vector<std::unique_ptr<NTFSFile>> files;
};

TEST(NtfsTimeTest, ConvertsMillisecondsSince1970ToDiskUnitsAndBackTruncating) {
  struct Case {
    int64_t ms;
    uint64_t disk;
  };
  for (const Case& c :
       {Case{0, 116444736000000000ull}, Case{1, 116444736000010000ull},
        Case{-1, 116444735999990000ull}, Case{1700000000123, 133444736001230000ull}}) {
    EXPECT_EQ(ntfs::DiskTimeOf(c.ms), c.disk) << c.ms;
    EXPECT_EQ(ntfs::MsOfDiskTime(c.disk), c.ms) << c.ms;
  }
  // Parts of a millisecond are cut toward zero on both sides of 1970.
  EXPECT_EQ(ntfs::MsOfDiskTime(116444736000019999ull), 1);
  EXPECT_EQ(ntfs::MsOfDiskTime(116444735999990001ull), 0);
}

TEST(NtfsNameTest, RefusesNamesTheIndexCannotHoldAndShortNamesThatAreNot83) {
  const std::u16string longest(255, u'n');
  for (std::u16string_view good : {std::u16string_view(u"a"), std::u16string_view(longest),
                                   std::u16string_view(u"Überprüfung – ½ 日本語.txt")}) {
    EXPECT_EQ(ErrorOf([&] { ntfs::CheckName(good); }), 0);
  }
  const std::u16string too_long(256, u'n');
  const std::u16string with_nul(u"a\0b", 3);
  for (std::u16string_view bad :
       {std::u16string_view(u""), std::u16string_view(too_long), std::u16string_view(with_nul),
        std::u16string_view(u"a/b"), std::u16string_view(u"a\\b")}) {
    EXPECT_EQ(ErrorOf([&] { ntfs::CheckName(bad); }), fe_cannot_create);
  }
  for (const char16_t* good : {u"A", u"README.TXT", u"A_B~1.TX", u"12345678.123", u"$-!#{}~.@"}) {
    EXPECT_EQ(ErrorOf([&] { ntfs::CheckShortName(good); }), 0);
  }
  for (const char16_t* bad : {u"", u"readme.txt", u"NINECHARS.TXT", u"A.TEXT", u"A B.TXT", u"A.B.C",
                              u"A.", u".TXT", u"A+B.TXT", u"Ä.TXT"}) {
    EXPECT_EQ(ErrorOf([&] { ntfs::CheckShortName(bad); }), fe_cannot_create);
  }
}

TEST(NtfsHiddenEntryTest, HidesSystemRecordsTheSystemDirectoriesContentsAndDosTwins) {
  struct Case {
    uint64_t record;
    uint64_t parent;
    uint8_t name_space;
    bool hidden;
  };
  // References carry a sequence number in their top 16 bits; only the record number counts.
  constexpr uint64_t kSequence = uint64_t{3} << 48;
  const Case cases[] = {
      {0, 5, 3, true},  // $MFT
      {15, 5, 0, true},  {16, 5, 0, false},  {16 | kSequence, 5 | kSequence, 1, false},
      {40, 5, 3, false}, {40, 5, 2, true},  // a DOS twin
      {40, 11, 0, true},                    // inside $Extend
      {40, 15, 0, true}, {40, 16, 0, false}, {40, 4, 1, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> key = ntfs::MakeKey(nullptr, u"name", c.name_space);
    resizer::ntfs_fields::Put64(key.data(), resizer::ntfs_fields::kNameParent, c.parent);
    const std::vector<uint8_t> entry =
        ntfs::MakeEntry(c.record, key.data(), static_cast<uint32_t>(key.size()));
    EXPECT_EQ(ntfs::IsHiddenEntry(entry.data()), c.hidden)
        << c.record << " in " << c.parent << ", name space " << int(c.name_space);
  }
}

TEST_F(NtfsDirectoryTest, NewFilesArePosixNamesFoundInAnyCaseAsOneObject) {
  NTFSDirectory& root = Directory();
  // The root holds only system files and its own "." entry, all hidden.
  EXPECT_EQ(ErrorOf([&] { delete root.IterateFirst(); }), fe_end_of_data);
  EXPECT_EQ(ErrorOf([&] { delete root.IterateAt(u"$MFT"); }), fe_not_found);
  EXPECT_EQ(ErrorOf([&] { root.OpenFile(u"$MFT"); }), fe_not_found);
  EXPECT_EQ(ErrorOf([&] { root.DeleteFile(u"$MFT"); }), fe_cannot_delete);

  NTFSFile* file = Keep(root.CreateFile(u"Readme.txt"));
  EXPECT_EQ(Keep(root.OpenFile(u"README.TXT")), file);
  EXPECT_EQ(ErrorOf([&] { root.MakeDirectory(u"readme.txt"); }), fe_exists);
  EXPECT_EQ(Listing(root, true), std::vector<std::string>{"Readme.txt -"});
  // Identifiers name entries by their names, compared as the index compares them.
  std::unique_ptr<FileSystemDriver::IteratorObject> entry(root.IterateFirst());
  EXPECT_EQ(volume->driver->CompareIds(*entry->GetIdentifier(),
                                       the_identifier(u"README.TXT", nullptr, 0)),
            0);
  EXPECT_LT(volume->driver->CompareIds(the_identifier(u"a", nullptr, 0), *entry->GetIdentifier()),
            0);
  EXPECT_EQ(Keep(root.OpenFileById(*entry->GetIdentifier())), file);
  // Past the last name the iterator stays there.
  for (int again = 0; again < 2; ++again) {
    EXPECT_EQ(ErrorOf([&] { entry->Next(); }), fe_end_of_data);
  }
  EXPECT_EQ(ErrorOf([&] { entry->GetName(); }), fe_end_of_data);
  EXPECT_EQ(ErrorOf([&] { root.OpenFileAt(*entry); }), fe_cannot_open);
  entry.reset();
  EXPECT_EQ(NameSpaces(*volume, file->GetReference()), std::multiset<std::string>{"Readme.txt:0"});
  // Version 3.1 volumes get the 72-byte $STANDARD_INFORMATION.
  EXPECT_EQ(vtest::OpenAttribute(*volume->driver, file->RecordNumber(), 0x10)->GetSize(), 72u);

  const std::string text = vtest::RandomText(5000, 1);
  uint32_t done = 0;
  file->Write(text.data(), 0, static_cast<uint32_t>(text.size()), done);
  EXPECT_EQ(done, text.size());
  // CreateFile of an existing name hands back the same file, truncated.
  EXPECT_EQ(Keep(root.CreateFile(u"readme.TXT")), file);
  EXPECT_EQ(file->GetSize(), 0u);
  file->Write(text.data(), 0, static_cast<uint32_t>(text.size()), done);
  Remount();
  EXPECT_EQ(vtest::Difference(Cat("/Readme.txt"), text), "");
}

// Every new record grows $MFT and so rewrites record 0, whose copy goes to $MFTMirr through its
// $DATA kept open across the files: the mirror's records stay those of $MFT, byte for byte.
TEST_F(NtfsDirectoryTest, ManyNewFilesKeepTheMirrorInStepWithTheMft) {
  NTFSDirectory& root = Directory();
  const std::string text = vtest::RandomText(700, 3);
  for (int i = 0; i < 150; ++i) {
    const std::string name = "new file " + std::to_string(i);
    NTFSFile* file = Keep(root.CreateFile(std::u16string(name.begin(), name.end()).c_str()));
    uint32_t done = 0;
    file->Write(text.data(), 0, static_cast<uint32_t>(text.size()), done);
    ASSERT_EQ(done, text.size());
  }
  Remount();
  const std::string mft = vtest::NtfsCat(image, ntfs::kMftRecord, 0x80);
  const std::string mirror = vtest::NtfsCat(image, ntfs::kMftMirrRecord, 0x80);
  ASSERT_GE(mirror.size(), 4u * 1024);
  ASSERT_GT(mft.size(), 150u * 1024);
  EXPECT_TRUE(mft.compare(0, mirror.size(), mirror) == 0);
  EXPECT_EQ(vtest::Difference(Cat("/new file 149"), text), "");
}

TEST_F(NtfsDirectoryTest, ReadsStopAtTheDataSizeAndWritesKeepEveryNameInStep) {
  NTFSDirectory& root = Directory();
  NTFSFile* file = Keep(root.CreateFile(u"data.bin"));
  std::string text = vtest::RandomText(3000, 2);
  uint32_t done = 0;
  file->Write(text.data(), 0, 3000, done);

  char buffer[16];
  done = 0;
  file->Read(buffer, 3000, sizeof buffer, done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(ErrorOf([&] { file->Read(buffer, 3001, sizeof buffer, done); }), fe_end_of_data);

  // Times set are read back to the millisecond through every name.
  const uint64_t write = 1600000000123, create = 1500000000456, access = 1650000000789;
  file->SetTimes(write, create, access);
  std::unique_ptr<FileSystemDriver::IteratorObject> entry(root.IterateAt(u"data.bin"));
  EXPECT_EQ(entry->GetWriteTime(), write);
  EXPECT_EQ(entry->GetCreateTime(), create);
  EXPECT_EQ(entry->GetAccessTime(), access);
  EXPECT_EQ(entry->GetSize(), 3000u);
  entry.reset();

  // Setting the current size changes nothing, not even the times.
  file->SetSize(3000);
  entry.reset(root.IterateAt(u"data.bin"));
  EXPECT_EQ(entry->GetWriteTime(), write);
  entry.reset();

  // A write past the end grows the sizes of the name; one inside only its times.
  text += vtest::RandomText(10000, 3);
  file->Write(text.data() + 3000, 3000, 10000, done);
  entry.reset(root.IterateAt(u"data.bin"));
  EXPECT_EQ(entry->GetSize(), 13000u);
  EXPECT_EQ(entry->GetAllocatedSize(), 16384u);
  EXPECT_NE(entry->GetWriteTime(), write);
  entry.reset();
  file->SetSize(5000);
  text.resize(5000);
  entry.reset(root.IterateAt(u"data.bin"));
  EXPECT_EQ(entry->GetSize(), 5000u);
  entry.reset();
  Remount();
  EXPECT_EQ(vtest::Difference(Cat("/data.bin"), text), "");
  const std::string listing = vtest::RunChecker({"ntfsls", "-l", image}).out;
  EXPECT_NE(listing.find("5000"), std::string::npos) << listing;
}

TEST_F(NtfsDirectoryTest, AttributesChangeOnlyTheSettableBits) {
  NTFSDirectory& root = Directory();
  Keep(root.CreateFile(u"plain"));
  root.MakeDirectory(u"folder");
  root.SetAttributes(u"plain", 0xFF);
  root.SetAttributes(u"folder", 0x00);
  std::unique_ptr<FileSystemDriver::IteratorObject> entry(root.IterateAt(u"plain"));
  EXPECT_EQ(entry->GetAttributes(), 0x27);
  EXPECT_TRUE(entry->IsHidden());
  entry.reset(root.IterateAt(u"folder"));
  EXPECT_EQ(static_cast<uint32_t>(entry->GetAttributes()), ntfs::kDirectoryAttribute);
  EXPECT_EQ(entry->GetType(), 0x80);
}

TEST_F(NtfsDirectoryTest, UpdatesTakeOnlyTheMaskBitsAndKeepTheDirectoryFlag) {
  NTFSDirectory& root = Directory();
  const uint64_t file = Keep(root.CreateFile(u"plain"))->GetReference();
  root.MakeDirectory(u"folder");
  const uint64_t folder = Directory(root.FindSubdirectory(u"folder")).GetReference();
  struct Case {
    uint64_t reference;
    const char16_t* name;
    uint32_t set;
    uint32_t stored;
  };
  const Case cases[] = {
      {file, u"plain", 0xFFFFFFFF, 0x3127},
      {file, u"plain", 0, 0},
      {folder, u"folder", 0xFFFFFFFF, ntfs::kDirectoryAttribute | 0x3127},
      {folder, u"folder", 0, ntfs::kDirectoryAttribute},
  };
  for (const Case& c : cases) {
    ntfs::FileInfoUpdate update;
    update.attribute_flags = &c.set;
    ntfs::NTFSFileObject object =
        ntfs::NTFSFileObject::OpenRecord(*volume->driver, ntfs::RecordNumberOf(c.reference));
    object.UpdateStandardInformation(update);
    object.UpdateFileNames(update);
    std::unique_ptr<FileSystemDriver::IteratorObject> entry(root.IterateAt(c.name));
    EXPECT_EQ(static_cast<uint32_t>(entry->GetAttributes()), c.stored) << std::hex << c.set;
    uint8_t flags[4];
    vtest::OpenAttribute(*volume->driver, ntfs::RecordNumberOf(c.reference), 0x10)
        ->Read(32, 4, flags);
    EXPECT_EQ(resizer::ntfs_fields::U32(flags, 0), c.stored) << std::hex << c.set;
  }
  Remount();
}

TEST_F(NtfsDirectoryTest, ResidentDataHasNoSectorAndFilesCannotBeMadeContiguous) {
  NTFSFile* file = Keep(Directory().CreateFile(u"small"));
  uint32_t done = 0;
  file->Write("resident", 0, 8, done);
  EXPECT_EQ(ErrorOf([&] { file->GetSector(0); }), fe_not_supported);
  EXPECT_EQ(ErrorOf([&] { file->Relocate(0, 0); }), fe_not_supported);
  const std::string text = vtest::RandomText(20000, 4);
  file->Write(text.data(), 0, static_cast<uint32_t>(text.size()), done);
  EXPECT_EQ(ErrorOf([&] { file->GetSector(4096); }), 0);
}

TEST_F(NtfsDirectoryTest, DirectoriesAreMadeFoundAndRemovedOnlyWhenEmpty) {
  NTFSDirectory& root = Directory();
  root.MakeDirectory(u"sub");
  Keep(root.CreateFile(u"file"));
  const uint32_t sub_id = root.FindSubdirectory(u"SUB");
  NTFSDirectory& sub = Directory(sub_id);
  EXPECT_EQ(sub_id + 5, ntfs::RecordNumberOf(sub.GetReference()));
  // A new directory's index is the empty 48-byte root.
  EXPECT_EQ(vtest::OpenAttribute(*volume->driver, sub_id + 5, 0x90, u"$I30")->GetSize(), 48u);
  EXPECT_EQ(ErrorOf([&] { delete sub.IterateFirst(); }), fe_end_of_data);
  EXPECT_EQ(sub.CountParents(), 1u);

  struct Refusal {
    const char* what;
    std::function<void()> action;
    int32_t code;
  };
  Keep(sub.CreateFile(u"inside"));
  const std::vector<Refusal> refusals = {
      {"subdirectory id of a file", [&] { root.FindSubdirectory(u"file"); }, fe_cannot_open},
      {"absent name", [&] { root.FindSubdirectory(u"none"); }, fe_not_found},
      {"delete a directory", [&] { root.DeleteFile(u"sub"); }, fe_cannot_delete},
      {"remove a file", [&] { root.RemoveEntry(u"file"); }, fe_cannot_delete},
      {"remove a non-empty directory", [&] { root.RemoveEntry(u"sub"); }, fe_cannot_delete},
      {"make an existing name", [&] { root.MakeDirectory(u"FILE"); }, fe_exists},
  };
  for (const Refusal& refusal : refusals) {
    EXPECT_EQ(ErrorOf(refusal.action), refusal.code) << refusal.what;
  }
  for (uint32_t id = 1; id <= 10; ++id) {
    EXPECT_EQ(ErrorOf([&] { delete volume->driver->CreateDirectoryObject(id); }), fe_not_found)
        << id;
  }
  EXPECT_EQ(Listing(root), (std::vector<std::string>{"file", "sub"}));
  EXPECT_EQ(Listing(sub), std::vector<std::string>{"inside"});
  Remount();

  NTFSDirectory& root2 = Directory();
  Sub(u"sub", root2).DeleteFile(u"inside");
  root2.RemoveEntry(u"sub");
  EXPECT_EQ(Listing(root2), std::vector<std::string>{"file"});
  Remount();
}

TEST_F(NtfsDirectoryTest, BadNamesAreRefusedAndChangeNothing) {
  NTFSDirectory& root = Directory();
  Keep(root.CreateFile(u"kept"));
  const std::u16string too_long(256, u'x');
  const std::u16string longest(255, u'y');
  for (const std::u16string& bad :
       {std::u16string(), too_long, std::u16string(u"a/b"), std::u16string(u"a\\b")}) {
    EXPECT_EQ(ErrorOf([&] { root.CreateFile(bad.c_str()); }), fe_cannot_create);
    EXPECT_EQ(ErrorOf([&] { root.MakeDirectory(bad.c_str()); }), fe_cannot_create);
    EXPECT_EQ(ErrorOf([&] { root.MoveEntry(u"kept", root, bad.c_str()); }), fe_cannot_create);
  }
  EXPECT_EQ(ErrorOf([&] { root.SetShortName(u"kept", u"kept.txt"); }), fe_cannot_create);
  // A name the index cannot hold is in no directory; its length would not fit the key's byte.
  const std::u16string wrapping = u"kept" + std::u16string(256, u'x');
  for (const std::u16string& absent : {too_long, wrapping}) {
    EXPECT_EQ(ErrorOf([&] { root.OpenFile(absent.c_str()); }), fe_not_found);
    EXPECT_EQ(ErrorOf([&] { root.DeleteFile(absent.c_str()); }), fe_not_found);
  }
  EXPECT_EQ(Listing(root), std::vector<std::string>{"kept"});
  Keep(root.CreateFile(longest.c_str()));
  EXPECT_EQ(Listing(root).size(), 2u);
  Remount();
  EXPECT_NE(vtest::RunChecker({"ntfsls", image}).out.find(std::string(255, 'y')),
            std::string::npos);
}

TEST_F(NtfsDirectoryTest, MovesAndRenamesKeepContentsAndRefuseTheOwnSubtree) {
  NTFSDirectory& root = Directory();
  root.MakeDirectory(u"a");
  NTFSDirectory& a = Sub(u"a", root);
  a.MakeDirectory(u"b");
  NTFSDirectory& b = Sub(u"b", a);
  NTFSFile* file = Keep(b.CreateFile(u"deep.txt"));
  uint32_t done = 0;
  file->Write("deep", 0, 4, done);
  Keep(root.CreateFile(u"top.txt"));

  // A directory into its own subtree: refused, nothing changed.
  EXPECT_EQ(ErrorOf([&] { root.MoveEntry(u"a", b, u"a"); }), fe_cannot_rename);
  EXPECT_EQ(ErrorOf([&] { root.MoveEntry(u"a", a, u"x"); }), fe_cannot_rename);
  EXPECT_EQ(ErrorOf([&] { root.MoveEntry(u"top.txt", root, u"A"); }), fe_exists);
  // The volume's own files stay where its boot code and the tools look for them.
  EXPECT_EQ(ErrorOf([&] { root.MoveEntry(u"$MFT", a, u"mft"); }), fe_cannot_rename);
  EXPECT_EQ(ErrorOf([&] { root.MoveEntry(u"$Extend", root, u"extend"); }), fe_cannot_rename);
  EXPECT_EQ(Listing(root), (std::vector<std::string>{"a", "top.txt"}));

  // A directory with contents renamed within its parent keeps them.
  a.MoveEntry(u"b", a, u"renamed b");
  EXPECT_EQ(Listing(a), std::vector<std::string>{"renamed b"});
  NTFSDirectory& renamed = Sub(u"renamed b", a);
  EXPECT_EQ(renamed.CountParents(), 1u);
  EXPECT_EQ(Listing(renamed), std::vector<std::string>{"deep.txt"});
  // A file moved to another directory: one name, the target's, in the POSIX name space.
  root.MoveEntry(u"top.txt", renamed, u"Moved.txt");
  EXPECT_EQ(Listing(root), std::vector<std::string>{"a"});
  EXPECT_EQ(Listing(renamed), (std::vector<std::string>{"deep.txt", "Moved.txt"}));
  NTFSFile* moved = Keep(renamed.OpenFile(u"moved.txt"));
  EXPECT_EQ(NameSpaces(*volume, moved->GetReference()), std::multiset<std::string>{"Moved.txt:0"});
  // A directory moved up to the root keeps its contents.
  a.MoveEntry(u"renamed b", root, u"up");
  EXPECT_EQ(Listing(root), (std::vector<std::string>{"a", "up"}));
  EXPECT_EQ(Listing(a), std::vector<std::string>{});
  Remount();
  EXPECT_EQ(Cat("/up/deep.txt"), "deep");
  EXPECT_EQ(Cat("/up/Moved.txt"), "");
}

TEST_F(NtfsDirectoryTest, ShortNamesPairWithTheLongNameAndOpenTheSameFile) {
  NTFSDirectory& root = Directory();
  NTFSFile* file = Keep(root.CreateFile(u"A long file name.text"));
  root.SetShortName(u"a long file name.text", u"ALONGF~1.TEX");
  EXPECT_EQ(NameSpaces(*volume, file->GetReference()),
            (std::multiset<std::string>{"A long file name.text:1", "ALONGF~1.TEX:2"}));
  EXPECT_EQ(Listing(root, true), std::vector<std::string>{"A long file name.text ALONGF~1.TEX"});
  EXPECT_EQ(Keep(root.OpenFile(u"alongf~1.tex")), file);
  // A second short name replaces the first; one that exists is refused.
  Keep(root.CreateFile(u"OTHER.TXT"));
  EXPECT_EQ(ErrorOf([&] { root.SetShortName(u"A long file name.text", u"OTHER.TXT"); }),
            fe_cannot_rename);
  root.SetShortName(u"A long file name.text", u"LONGNA~2.TEX");
  EXPECT_EQ(NameSpaces(*volume, file->GetReference()),
            (std::multiset<std::string>{"A long file name.text:1", "LONGNA~2.TEX:2"}));
  EXPECT_EQ(ErrorOf([&] { root.OpenFile(u"ALONGF~1.TEX"); }), fe_not_found);
  Remount();
  const std::string listing = vtest::RunChecker({"ntfsls", "-x", image}).out;
  EXPECT_NE(listing.find("LONGNA~2.TEX"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("ALONGF~1.TEX"), std::string::npos) << listing;

  // Deleting by either name removes both.
  Directory().DeleteFile(u"longna~2.tex");
  EXPECT_EQ(Listing(Directory()), std::vector<std::string>{"OTHER.TXT"});
  Remount();
}

TEST_F(NtfsDirectoryTest, AFullVolumeRefusesNewRecordsAndNamesWithNoSpaceAndKeepsAllElse) {
  NTFSDirectory& root = Directory();
  // A record nearly full: the longest name and a resident value.
  const std::u16string longest(255, u'f');
  NTFSFile* file = Keep(root.CreateFile(longest.c_str()));
  uint32_t done = 0;
  file->Write(std::string(200, 'r').data(), 0, 200, done);
  // Then no cluster and no record left for new files or the name's room.
  const uint64_t big_size = Fill(*Keep(root.CreateFile(u"big")));
  std::vector<std::string> made{"big", std::string(255, 'f')};
  std::string before;
  int32_t refusal = 0;
  for (int count = 0; count < 1000 && refusal == 0; ++count) {
    const std::string name = "n" + std::to_string(count);
    before = MftState(*volume);
    refusal =
        ErrorOf([&] { delete root.CreateFile(std::u16string(name.begin(), name.end()).c_str()); });
    if (refusal == 0) made.push_back(name);
  }
  EXPECT_EQ(refusal, fe_disk_full);
  EXPECT_EQ(MftState(*volume), before);
  EXPECT_EQ(ErrorOf([&] { root.SetShortName(longest.c_str(), u"FFFFFF~1"); }), fe_disk_full);
  EXPECT_EQ(MftState(*volume), before);
  EXPECT_EQ(ErrorOf([&] { root.OpenFile(u"FFFFFF~1"); }), fe_not_found);
  EXPECT_EQ(NameSpaces(*volume, file->GetReference()),
            std::multiset<std::string>{std::string(255, 'f') + ":0"});
  // Full as it is, the volume passes the checkers (ntfsresize only refuses to shrink it) and
  // reads whole on both sides.
  files.clear();
  volume.reset();
  EXPECT_EQ(InconsistenciesWhenFull(image), "");
  Mount();
  std::sort(made.begin(), made.end());
  std::vector<std::string> listed = Listing(Directory());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, made);
  const std::string real = vtest::RunChecker({"ntfsls", image}).out;
  for (const std::string& name : made) {
    EXPECT_NE(real.find(name + "\n"), std::string::npos) << name;
  }
  EXPECT_TRUE(Cat("/big") == std::string(big_size, 'b'));
  Directory().DeleteFile(u"big");
  Remount();
}

TEST(NtfsMftTest, AGrowthShortOfClustersIsUndoneWithNoRecordTaken) {
  if (!ntfs_test::HaveNtfsTools()) GTEST_SKIP() << "the ntfs-3g tools are not installed";
  struct Case {
    uint32_t cluster_size;
    // Before the volume is filled, new records are held until every number below this is taken.
    uint64_t held_first;
    // Clusters given back after filling.
    uint64_t clusters_left;
  };
  const Case cases[] = {
      // One cluster holds half of the next 1024-byte record: $DATA grows short.
      {512, 0, 1},
      // The MFT bitmap's 64 bits are taken: it grows by 8 bytes before $DATA is refused.
      {4096, 64, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cluster_size);
    vtest::TempDir dir;
    const std::string image = ntfs_test::MakeNtfsImage(dir, "v.img", 8 * kMiB, c.cluster_size);
    ASSERT_FALSE(image.empty());
    uint64_t big_size = 0;
    {
      NtfsVolume volume(image);
      ASSERT_TRUE(volume.driver);
      auto& root = *static_cast<NTFSDirectory*>(volume.driver->OpenDirectoryObject(0));
      std::unique_ptr<NTFSFile> big(static_cast<NTFSFile*>(root.CreateFile(u"big")));
      std::vector<std::unique_ptr<ntfs::RecordHolder>> held;
      const auto hold = [&] {
        held.push_back(std::make_unique<ntfs::RecordHolder>(*volume.driver,
                                                            volume.driver->file_records->Create()));
      };
      while (ntfs::RecordNumberOf(held.empty() ? 0 : held.back()->get()->GetReference()) + 1 <
             c.held_first) {
        hold();
      }
      big_size = Fill(*big) - c.clusters_left * c.cluster_size;
      big->SetSize(big_size);
      ASSERT_EQ(volume.driver->cluster_allocator->CountFree(), c.clusters_left);
      std::string before;
      int32_t refusal = 0;
      for (int count = 0; count < 1000 && refusal == 0; ++count) {
        before = MftState(volume);
        refusal = ErrorOf(hold);
      }
      EXPECT_EQ(refusal, fe_disk_full);
      EXPECT_EQ(MftState(volume), before);
      EXPECT_EQ(vtest::OpenAttribute(*volume.driver, ntfs::kMftRecord)->GetSize() % 1024, 0u);
    }
    EXPECT_EQ(InconsistenciesWhenFull(image), "");
    EXPECT_TRUE(vtest::RunChecker({"ntfscat", image, "/big"}).out == std::string(big_size, 'b'));
  }
}

TEST_F(NtfsDirectoryTest, DosNamesAreHiddenFromIteratorsAndGoWithTheirDirectory) {
  NTFSDirectory& root = Directory();
  root.MakeDirectory(u"Long directory name");
  root.SetShortName(u"Long directory name", u"LONGDI~1");
  std::unique_ptr<FileSystemDriver::IteratorObject> entry(root.IterateAt(u"long directory name"));
  const std::unique_ptr<file_identifier> id = entry->GetIdentifier();
  entry.reset();
  EXPECT_EQ(ErrorOf([&] { delete root.IterateAt(u"LONGDI~1"); }), fe_not_found);
  EXPECT_EQ(ErrorOf([&] { delete root.IterateAtId(the_identifier(u"LONGDI~1", nullptr, 0)); }),
            fe_not_found);
  entry.reset(root.IterateAtId(*id));
  EXPECT_EQ(std::u16string(entry->GetShortName()), u"LONGDI~1");
  entry.reset();
  EXPECT_EQ(root.FindSubdirectory(u"longdi~1"), root.FindSubdirectory(u"Long directory name"));
  // An empty directory goes with both its names; the record is freed.
  root.RemoveEntry(u"LONGDI~1");
  EXPECT_EQ(Listing(root), std::vector<std::string>{});
  EXPECT_EQ(ErrorOf([&] { root.FindSubdirectory(u"Long directory name"); }), fe_not_found);
  Remount();
}

TEST_F(NtfsDirectoryTest, APosixLinkBesideAWin32NameTakesNoShortName) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g cannot mount here";
  volume.reset();
  ASSERT_TRUE(ntfs_test::RunInMount(image, "printf 'ab' >first && ln first second"));
  Mount();
  NTFSDirectory& root = Directory();
  const uint64_t reference = Keep(root.OpenFile(u"first"))->GetReference();
  root.SetShortName(u"first", u"FIRST~1");
  const std::multiset<std::string> named = {"FIRST~1:2", "first:1", "second:0"};
  EXPECT_EQ(NameSpaces(*volume, reference), named);
  // A DOS name pairs with one Win32 name only: the file has one here already.
  EXPECT_EQ(ErrorOf([&] { root.SetShortName(u"second", u"SECOND~1"); }), fe_cannot_rename);
  EXPECT_EQ(NameSpaces(*volume, reference), named);
  EXPECT_EQ(Listing(root, true), (std::vector<std::string>{"first FIRST~1", "second -"}));
  Remount();
}

TEST_F(NtfsDirectoryTest, WritesThroughOneLinkReachTheEntriesInEveryParent) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g cannot mount here";
  volume.reset();
  ASSERT_TRUE(ntfs_test::RunInMount(
      image, "mkdir one two && printf 'ab' >one/linked && ln one/linked two/other"));
  Mount();
  NTFSDirectory& one = Sub(u"one", Directory());
  NTFSDirectory& two = Sub(u"two", Directory());
  NTFSFile* file = Keep(one.OpenFile(u"linked"));
  EXPECT_EQ(Keep(two.OpenFile(u"OTHER")), file);

  struct Expected {
    uint64_t size;
    uint64_t write_time;
  };
  auto in_both = [&](const Expected& expected, const char* step) {
    for (auto [directory, name] :
         {std::pair{&one, u"linked"}, std::pair<NTFSDirectory*, const char16_t*>{&two, u"other"}}) {
      std::unique_ptr<FileSystemDriver::IteratorObject> entry(directory->IterateAt(name));
      EXPECT_EQ(entry->GetSize(), expected.size) << step;
      if (expected.write_time) {
        EXPECT_EQ(entry->GetWriteTime(), expected.write_time) << step;
      }
    }
  };
  // Past the end: the sizes reach every entry (ntfs-3g left its own there).
  std::string text = vtest::RandomText(10000, 5);
  uint32_t done = 0;
  file->Write(text.data(), 0, 10000, done);
  in_both({10000, 0}, "a write past the end");
  file->SetTimes(1600000000123, 1500000000456, 1650000000789);
  in_both({10000, 1600000000123}, "times set");
  // Inside the file: the times change in every entry, the sizes stay.
  file->Write("x", 0, 1, done);
  text[0] = 'x';
  in_both({10000, 0}, "a write inside");
  std::unique_ptr<FileSystemDriver::IteratorObject> entry(two.IterateAt(u"other"));
  EXPECT_NE(entry->GetWriteTime(), 1600000000123u);
  entry.reset();
  Remount();
  EXPECT_EQ(vtest::Difference(Cat("/two/other"), text), "");
}

TEST_F(NtfsDirectoryTest, AThousandNamesListCompletelyInOrderAndGoAgain) {
  NTFSDirectory& root = Directory();
  root.MakeDirectory(u"many");
  NTFSDirectory& many = Sub(u"many", root);
  std::set<std::string> expected;
  for (int i = 0; i < 1000; ++i) {
    const std::string name = "Entry number " + std::to_string(i * 7919 % 1000) + ".txt";
    delete many.CreateFile(std::u16string(name.begin(), name.end()).c_str());
    expected.insert(name);
  }
  std::vector<std::string> listed = Listing(many);
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
  EXPECT_EQ(listed.size(), 1000u);
  Remount();
  std::istringstream ntfsls(vtest::RunChecker({"ntfsls", "-p", "/many", image}).out);
  std::set<std::string> real;
  for (std::string line; std::getline(ntfsls, line);) {
    if (line != ".") real.insert(line);
  }
  EXPECT_EQ(real, expected);

  NTFSDirectory& again = Sub(u"many", Directory());
  for (const std::string& name : expected) {
    again.DeleteFile(std::u16string(name.begin(), name.end()).c_str());
  }
  EXPECT_EQ(Listing(again), std::vector<std::string>{});
  Directory().RemoveEntry(u"many");
  Remount();
}

TEST_F(NtfsDirectoryTest, CompressedFilesWrittenByNtfs3gReadButRefuseWrites) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g cannot mount here";
  volume.reset();
  ASSERT_TRUE(ntfs_test::RunInMount(
      image,
      "mkdir packed && setfattr -n system.ntfs_attrib_be -v 0x00000810 packed && "
      "python3 -c \"print('compressible text ' * 4000, end='')\" >packed/text.txt"));
  Mount();
  NTFSFile* file = Keep(Sub(u"packed", Directory()).OpenFile(u"text.txt"));
  std::string text(72000, '\0');
  uint32_t done = 0;
  file->Read(text.data(), 0, 72000, done);
  EXPECT_EQ(done, 72000u);
  EXPECT_EQ(text.substr(0, 36), "compressible text compressible text ");
  EXPECT_EQ(ErrorOf([&] { file->Write("x", 0, 1, done); }), fe_write_protected);
  Remount();
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
