// Backup places over the real engine: the local computer (under a fixture root) with an image disk
// of two FAT16 sources, a FAT32 safehold labelled "VELMORA SH" and a type-0xBC partition whose
// label is the same in lower case. The list is written through the FAT driver and checked with
// mtools and xmllint.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "core/size_formats.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/holder.h"
#include "disk/mount_vol_handler.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"
#include "fsproc/generic/processor_groups.h"
#include "operations/backup_job.h"
#include "operations/backup_list.h"
#include "operations/backup_place.h"
#include "operations/backup_script.h"
#include "operations/da_holder.h"
#include "operations/place_browser.h"
#include "operations/tests/fat_volume.h"
#include "operations/tests/test_messenger.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using Processor::String;

constexpr uint32_t kDiskSectors = 102400;
constexpr uint32_t kSafeholdStart = 18432;
constexpr uint32_t kSafeholdSectors = 73728;
const char kTable[] =
    "start=2048, size=8192, type=6\n"
    "start=10240, size=8192, type=6\n"
    "start=18432, size=73728, type=bc\n"
    "start=92160, size=8192, type=bc\n";

bool HaveTools() {
  return vtest::HaveTool("mkfs.fat") && vtest::HaveTool("fsck.fat") && vtest::HaveTool("mtype") &&
         vtest::HaveTool("xmllint") && dtest::HaveSfdisk();
}

std::string Utf8(const String& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// 8-4-4-4-12 lower-case hexadecimal digits.
bool IsIdentifier(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    if (dash ? c != '-' : !(std::isdigit(uint8_t(c)) || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

class BackupPlaceDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat, mtools and xmllint";
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    ASSERT_TRUE(Processor::InitSizeFormats());
    RegisterFSProcessors();
    computer_.emplace(dtest::ImageComputer::kLocal);
    disk_ = computer_->AddDisk(kTable, 0x5eed0053, 0x80, kDiskSectors);
    ASSERT_NE(disk_, nullptr);
    testing::FormatFatVolume(computer_->image(0), 2048, 8192, 16, "SOURCEA");
    testing::FormatFatVolume(computer_->image(0), 10240, 8192, 16, "SOURCEB");
    testing::FormatFatVolume(computer_->image(0), kSafeholdStart, kSafeholdSectors, 32,
                             "VELMORA SH");
    testing::FormatFatVolume(computer_->image(0), 92160, 8192, 16, "velmora sh");
    computer_->Refresh();
    da_refresh();
    for (int i = 0; i < 4; ++i)
      handles_.push_back(uint32_t(dtest::NthPartition(*disk_, i)->get_handle()));
  }

  void TearDown() override { Processor::FreeSizeFormats(); }

  // The safehold as a fresh scan finds it; its file system is closed (and flushed) when it goes.
  std::unique_ptr<BackupPlace> Place() {
    std::unique_ptr<BackupPlace> place = FirstBackupPlace();
    EXPECT_NE(place, nullptr);
    return place;
  }

  std::string SafeholdImage() const {
    return computer_->image(0) + "@@" + std::to_string(uint64_t(kSafeholdStart) * 512);
  }

  vtest::CheckerResult Mtools(std::vector<std::string> argv) {
    argv.insert(argv.begin() + 1, {"-i", SafeholdImage()});
    return vtest::RunChecker(argv);
  }

  void PutList(const std::string& text) {
    vtest::TempDir folder;
    vtest::WriteFileBytes(folder / "backup.lst", text);
    vtest::CheckerResult copied = Mtools({"mcopy", "-o", folder / "backup.lst", "::backup.lst"});
    ASSERT_EQ(copied.exit_code, 0) << copied.err;
  }

  // fsck.fat takes no offset: it checks a copy of the safehold's sectors.
  void ExpectSafeholdClean() {
    vtest::TempDir folder;
    const std::string disk = vtest::ReadFileBytes(computer_->image(0));
    vtest::WriteFileBytes(folder / "safehold.img", disk.substr(uint64_t(kSafeholdStart) * 512,
                                                               uint64_t(kSafeholdSectors) * 512));
    vtest::CheckerResult checked = vtest::RunChecker({"fsck.fat", "-n", folder / "safehold.img"});
    EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;
  }

  std::string PartitionIdentifier(int i) {
    DaPartition item(handles_[i]);
    String text;
    EXPECT_TRUE(item.GetText(text));
    return Utf8(text);
  }

  // Writes a list of the partitions through a fresh place.
  bool WriteList(std::initializer_list<int> partitions) {
    std::vector<std::unique_ptr<DaPartition>> items;
    SourceList list;
    for (int i : partitions) {
      items.push_back(std::make_unique<DaPartition>(handles_[i]));
      list.push_back(items.back().get());
    }
    std::unique_ptr<BackupPlace> place = Place();
    return place && WriteBackupList(*place, list);
  }

  // The partitions (by index) that the place's list names; nullopt when it does not read.
  std::optional<std::vector<int>> ReadList() {
    std::unique_ptr<BackupPlace> place = Place();
    SourceList list;
    if (!place || !ReadBackupList(*place, list)) {
      EXPECT_TRUE(list.empty());
      return std::nullopt;
    }
    std::vector<int> found;
    for (Processor::BrowserItem* item : list) {
      for (int i = 0; i < 4; ++i) {
        DaPartition partition(handles_[i]);
        if (partition.IsSame(item)) found.push_back(i);
      }
      delete item;
    }
    return found;
  }

  DiskMountManager mounter_;
  std::optional<dtest::ImageComputer> computer_;
  stddisk* disk_ = nullptr;
  std::vector<uint32_t> handles_;
};

TEST_F(BackupPlaceDiskTest, TheScanTakesTheExactLabelWithItsTrailingBlanksOnly) {
  // FAT keeps the label padded with blanks to eleven bytes: "VELMORA SH ".
  const bool safehold[] = {false, false, true, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(IsSafeholdPartition(handles_[i]), safehold[i]) << i;

  PlaceBrowser browser;
  std::unique_ptr<Processor::Browser::Iterator> places = browser.CreateIterator(0);
  ASSERT_NE(places, nullptr);
  ASSERT_TRUE(places->IsValid());
  auto* place = static_cast<BackupPlace*>(places->Current());
  EXPECT_EQ(place->kind(), kPlaceOnPartition);
  EXPECT_EQ(place->partition(), handles_[2]);
  places->Next();
  EXPECT_FALSE(places->IsValid()) << "the lower-case label is no place";
  EXPECT_TRUE(browser.HasPlaces());
  EXPECT_TRUE(AnyBackupPlace());

  EXPECT_EQ(PlaceSize(*place), uint64_t(kSafeholdSectors) * 512);
  const uint64_t free_space = PlaceFreeSpace(*place);
  EXPECT_GT(free_space, uint64_t(kSafeholdSectors) * 512 * 9 / 10);
  EXPECT_LT(free_space, uint64_t(kSafeholdSectors) * 512);
  String identifier;
  ASSERT_TRUE(PlaceIdentifierText(*place, identifier));
  EXPECT_EQ(Utf8(identifier), PartitionIdentifier(2));
  ASSERT_NE(place->Directory(), nullptr);

  // A partition that is gone is no safehold and has no size, whatever was selected before.
  constexpr uint32_t kGone = 0x7FFF0000;
  BackupPlace gone(kPlaceOnPartition, kGone);
  da_command(51, intptr_t(handles_[2]));
  EXPECT_FALSE(IsSafeholdPartition(kGone));
  EXPECT_EQ(PlaceSize(gone), 0u);
  EXPECT_FALSE(PlaceIdentifierText(gone, identifier));
  EXPECT_EQ(gone.Directory(), nullptr);
}

TEST_F(BackupPlaceDiskTest, AWrittenListIsWellFormedSortedAndReadsBackTheSameSources) {
  ASSERT_TRUE(WriteList({1, 0}));
  vtest::CheckerResult typed = Mtools({"mtype", "::backup.lst"});
  ASSERT_EQ(typed.exit_code, 0) << typed.err;
  const std::string& text = typed.out;
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<backup ", 0),
            0u)
      << text;
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  const std::string opening = "<backup uuid=\"";
  const size_t uuid = text.find(opening);
  ASSERT_NE(uuid, std::string::npos) << text;
  EXPECT_TRUE(IsIdentifier(text.substr(uuid + opening.size(), 36))) << text;
  EXPECT_EQ(text.substr(uuid + opening.size() + 36, 16), "\" version=\"1.0\">") << text;
  for (const std::string& part :
       {"<source strid=\"" + PartitionIdentifier(1) + "\" />",
        "<source strid=\"" + PartitionIdentifier(0) + "\" />",
        std::string("<target place=\"0\" />"),
        std::string("<options backup_velmora_svc=\"false\" compression=\"normal\" />")})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  EXPECT_LT(text.find(PartitionIdentifier(1)), text.find(PartitionIdentifier(0)));

  vtest::TempDir folder;
  vtest::WriteFileBytes(folder / "backup.lst", text);
  vtest::CheckerResult lint = vtest::RunChecker({"xmllint", "--noout", folder / "backup.lst"});
  EXPECT_EQ(lint.exit_code, 0) << lint.err;
  ExpectSafeholdClean();
  EXPECT_EQ(ReadList(), (std::vector<int>{1, 0}));
}

TEST_F(BackupPlaceDiskTest, ListsThatDoNotParseOrNameNothingKnownFailAsAWhole) {
  const std::string first = "<source strid=\"" + PartitionIdentifier(0) + "\" />";
  const struct {
    const char* name;
    std::string text;
    std::vector<uint16_t> logged;
  } cases[] = {
      {"bad XML",
       "<backup uuid=\"x\">\r\n  " + first + "\r\n<source strid=\"a\">\r\n</backup>",
       {105}},
      {"an unknown strid",
       "<backup>" + first + "<source strid=\"part_type(06)num(77)\"/></backup>",
       {1004}},
      {"a place as source", "<backup>" + first + "<source place=\"0\"/></backup>", {}},
      {"no source",
       "<backup uuid=\"x\" version=\"1.0\"><options compression=\"none\"/></backup>",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutList(c.text);
    testing::LogCapture log;
    EXPECT_EQ(ReadList(), std::nullopt);
    EXPECT_EQ(log.Numbers(), c.logged);
    if (c.logged == std::vector<uint16_t>{105}) {
      const std::string line = Utf8(log.Lines()[0].text);
      EXPECT_NE(line.find("line 4, column 1"), std::string::npos) << line;
    }
  }
}

TEST_F(BackupPlaceDiskTest, AListsTargetAndOptionsAreDroppedAndAMissingListIsNoError) {
  testing::LogCapture log;
  EXPECT_EQ(ReadList(), std::nullopt);
  PutList("<backup>\r\n<source strid=\"" + PartitionIdentifier(1) +
          "\"/>\r\n<target cdrw=\"ATA:1,0,0\" file=\"C:\\\\elsewhere\\\\x.vrk\"/>\r\n"
          "<options password=\"from a list\" compression=\"none\"/>\r\n</backup>\r\n");
  EXPECT_EQ(ReadList(), (std::vector<int>{1}));
  EXPECT_TRUE(log.Numbers().empty()) << "no recorder listing, no path opened";
}

TEST_F(BackupPlaceDiskTest, AFailedWriteKeepsTheOldList) {
  ASSERT_TRUE(WriteList({0}));
  // Fill the volume, so that the new list finds no cluster.
  vtest::CheckerResult listing = Mtools({"mdir", "::"});
  const size_t end = listing.out.find(" bytes free");
  ASSERT_NE(end, std::string::npos) << listing.out;
  size_t start = end;
  while (start > 0 &&
         (std::isdigit(uint8_t(listing.out[start - 1])) || listing.out[start - 1] == ' '))
    --start;
  std::string digits = listing.out.substr(start, end - start);
  std::erase(digits, ' ');
  vtest::TempDir folder;
  vtest::WriteFileBytes(folder / "filler", std::string(std::stoull(digits), 'f'));
  vtest::CheckerResult filled = Mtools({"mcopy", folder / "filler", "::filler"});
  ASSERT_EQ(filled.exit_code, 0) << filled.err;

  EXPECT_FALSE(WriteList({1, 0}));
  EXPECT_EQ(ReadList(), (std::vector<int>{0}));
  vtest::CheckerResult after = Mtools({"mdir", "-b", "::"});
  EXPECT_EQ(after.out.find("BACKUP.NEW"), std::string::npos) << after.out;
  ExpectSafeholdClean();
}

// A power cut after each of the replacement's writes in turn: every write from the cut on never
// reaches the disk. The list then reads as the old one or the new one, and the next write, which
// finishes a replacement cut short, goes through.
TEST_F(BackupPlaceDiskTest, APowerCutAtAnyWriteLeavesTheOldListOrTheNew) {
  ASSERT_TRUE(WriteList({0}));
  auto* disk = static_cast<vtest::FileDisk*>(disk_);
  const std::vector<uint8_t> before = disk->Peek(kSafeholdStart, kSafeholdSectors);
  uint32_t writes = 0;
  uint32_t cut = UINT32_MAX;
  std::vector<vtest::FileDisk::Call> written;
  disk->on_device_op = [&](const vtest::FileDisk::Call& call, const void*) {
    if (call.op != kSectorWrite) return;
    written.push_back(call);
    // Once per attempt, so that a retry fails as well.
    if (++writes > cut) disk->FailWrites(call.first, 1);
  };
  auto put_back = [&] {
    for (const vtest::FileDisk::Call& call : written) {
      const uint64_t offset = uint64_t(call.first - kSafeholdStart) * 512;
      disk->Poke(call.first, std::vector<uint8_t>(before.begin() + offset,
                                                  before.begin() + offset + call.count * 512));
    }
    written.clear();
    writes = 0;
  };
  ASSERT_TRUE(WriteList({1}));
  const uint32_t all = writes;
  ASSERT_GT(all, 3u);
  EXPECT_GE(disk->flushes(), 3u) << "each step is made durable before the next";
  put_back();
  ASSERT_EQ(ReadList(), (std::vector<int>{0}));
  for (cut = 0; cut < all; ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(all) + " writes");
    WriteList({1});
    const uint32_t cut_at = cut;
    cut = UINT32_MAX;
    const std::optional<std::vector<int>> found = ReadList();
    EXPECT_TRUE(found == std::vector<int>{0} || found == std::vector<int>{1});
    EXPECT_TRUE(WriteList({0, 1}));
    EXPECT_EQ(ReadList(), (std::vector<int>{0, 1}));
    put_back();
    cut = cut_at;
  }
  disk->on_device_op = nullptr;
}

TEST_F(BackupPlaceDiskTest, AScriptTakesADiskByHandleAndThePlacesListAsSources) {
  ASSERT_TRUE(WriteList({1}));
  Backup job;
  BackupScript script(&job);
  EXPECT_TRUE(script.Pair("source", "disk", String::fromUTF8(std::to_string(disk_->handle))));
  EXPECT_TRUE(script.Pair("source", "place", u"0"));
  EXPECT_TRUE(script.Pair("target", "place", u"0"));
  SourceList sources;
  ASSERT_TRUE(job.CopySources(sources));
  ASSERT_EQ(sources.size(), 2u);
  auto* disk = dynamic_cast<DaHolder*>(sources[0]);
  ASSERT_NE(disk, nullptr);
  EXPECT_TRUE(disk->IsDisk());
  EXPECT_TRUE(DaPartition(handles_[1]).IsSame(sources[1]));
  ASSERT_TRUE(job.TargetIsSafehold());
  std::unique_ptr<BackupPlace> place = job.GetTargetPlace();
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->partition(), handles_[2]);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
