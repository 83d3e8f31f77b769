// The whole-disk restore on the real engine over image disks: a 64 MiB source disk (FAT32 with
// files copied in by mcopy, a FAT16 safehold of type 0xBC, Linux swap made by mkswap and ext2 made
// by mke2fs from a folder) backed up by the engine into an archive, attached as an archive
// computer; its disk restored as it is and laid out onto a larger and a too small disk, the
// journal committed and the result read back with sfdisk, fsck.vfat, e2fsck, mcopy and debugfs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/message_catalogue.h"
#include "disk/archive_computer.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/fs_record.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/builder_sink.h"
#include "imaging/backup/reader_archive.h"
#include "imaging/tests/imaging_test_support.h"
#include "operations/tests/fat_volume.h"
#include "testing/checker.h"
#include "testing/host_file.h"
#include "wizards/restore/whole_disk_layout.h"

namespace VELMORA_TEST_FILE {
namespace {

using restorelayout::LayoutStatus;
using restorelayout::WholeDiskLayout;

constexpr uint32_t kUnit = 16 * 63;
constexpr uint32_t kSourceSectors = 131072;
struct Slot {
  uint32_t start;
  uint32_t size;
  uint8_t type;
};
constexpr Slot kFat32 = {2048, 81920, 0x0c};
constexpr Slot kSafehold = {83968, 8192, 0xbc};
constexpr Slot kSwap = {92160, 4096, 0x82};
constexpr Slot kExt2 = {96256, 32768, 0x83};

std::string Script() {
  std::string script = "label: dos\n";
  for (const Slot& slot : {kFat32, kSafehold, kSwap, kExt2}) {
    char line[96];
    std::snprintf(line, sizeof line, "start=%u, size=%u, type=%x\n", slot.start, slot.size,
                  slot.type);
    script += line;
  }
  return script;
}

void RunTool(const std::vector<std::string>& argv) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  ASSERT_EQ(result.exit_code, 0) << argv.front() << ": " << result.out << result.err;
}

std::string Offset(const Slot& slot) { return std::to_string(uint64_t(slot.start) * 512); }

void WriteFile(const std::filesystem::path& path, const std::string& text, size_t repeat) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  for (size_t i = 0; i < repeat; ++i) out << text << i << '\n';
}

class WholeDiskRestoreTest : public dtest::ApplyTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }

  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "mcopy", "mke2fs", "mkswap", "fsck.vfat", "e2fsck",
                             "debugfs", "diff"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << "needs " << tool;
    ApplyTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    files_ = dir_ / "files";
    WriteFile(files_ / "readme.txt", "restored line ", 200);
    WriteFile(files_ / "sub" / "deep" / "data.bin", "0123456789abcdef", 40000);
    source_ = Disk(Script(), kSourceSectors, [this](const std::string& image) { Fill(image); });
    ASSERT_TRUE(source_);
    for (holder* node : Partitions(source_)) get_or_create_fs_record(node, nullptr, 1);
    BackUp();
    ASSERT_FALSE(HasFatalFailure());
    archive_computer* computer = OpenArchive();
    ASSERT_TRUE(computer);
    archiveDisk_ = computer->first_disk->handle;
    // The engine's start scan puts the view options in force, which the partition walks follow.
    da_register_view_options();
  }

  void Fill(const std::string& image) {
    using DaProcessor::testing::FormatFatVolume;
    FormatFatVolume(image, kFat32.start, kFat32.size, 32, "SOURCE32");
    FormatFatVolume(image, kSafehold.start, kSafehold.size, 16, "VELMORA SH");
    RunTool({"mcopy", "-s", "-i", image + "@@" + Offset(kFat32), (files_ / "readme.txt").string(),
         (files_ / "sub").string(), "::"});
    const std::string swap = dir_ / "swap.img";
    RunTool({"truncate", "-s", std::to_string(uint64_t(kSwap.size) * 512), swap});
    RunTool({"mkswap", swap});
    RunTool({"dd", "if=" + swap, "of=" + image, "bs=512", "seek=" + std::to_string(kSwap.start),
         "conv=notrunc", "status=none"});
    RunTool({"mke2fs", "-q", "-F", "-t", "ext2", "-I", "128", "-O", "^resize_inode", "-L", "extsource",
         "-d", files_.string(), "-E", "offset=" + Offset(kExt2), image,
         std::to_string(kExt2.size / 2) + "k"});
  }

  // The engine's backup of the whole source disk into the archive file.
  void BackUp() {
    std::unique_ptr<BackupImageBuilder> builder;
    vtest::WriteFileBytes(archive_, "");
    ASSERT_EQ(vtest::Text(CreateBackupImageBuilder(std::make_unique<vtest::HostFile>(archive_),
                                                   builder)),
              vtest::Text(nullptr));
    da_command(da_cmd::kSelectDisk, source_->handle);
    da_command(da_cmd::kSetDiskBackupLevel, 1);
    for (holder* node : Partitions(source_)) {
      da_command(da_cmd::kSelectPartitionByHandle, node->get_handle());
      da_command(da_cmd::kSetBackupLevel, 1);
    }
    da_command(da_cmd::kRunBackup, reinterpret_cast<intptr_t>(new resizer::BuilderSink(
                                       std::move(builder), false, true)));
    ASSERT_EQ(da_query(da_qry::kLastError), 0);
  }

  archive_computer* OpenArchive() {
    std::unique_ptr<BackupImageReader> reader;
    EXPECT_EQ(vtest::Text(OpenBackupImageReader(std::make_unique<vtest::HostFile>(archive_, true),
                                                reader)),
              vtest::Text(nullptr));
    if (!reader) return nullptr;
    da_command(da_cmd::kOpenArchive,
               reinterpret_cast<intptr_t>(new resizer::ReaderArchive(std::move(reader))));
    EXPECT_EQ(da_query(da_qry::kLastError), 0);
    return as_archive_computer(da_computer_by_handle(int32_t(da_query(da_qry::kCurrentComputer))));
  }

  // The codes of the journal, oldest first.
  static std::vector<int> JournalCodes() {
    std::vector<int> codes;
    for (const auto& [code, value] : Journal()) codes.push_back(code);
    return codes;
  }

  // The restore as the wizard leaves it in the journal: a mark, the copy, journaling off.
  bool Build(stddisk* target, bool resize) {
    da_command(da_cmd::kJournalOff, 0);
    da_command(da_cmd::kStepMark, restorelayout::restoreJournalMark());
    const bool built = layout_.buildDiskCopy(archiveDisk_, target->handle, resize);
    da_command(da_cmd::kJournalOff, 1);
    return built;
  }

  void ExpectSameFiles(int image, const std::vector<dtest::listed>& partitions) {
    const dtest::listed& fat = partitions[0];
    const std::string fatCopy = Region(image, fat.start, fat.size);
    const vtest::CheckerResult fsck = vtest::RunChecker({"fsck.vfat", "-n", fatCopy});
    EXPECT_EQ(fsck.exit_code, 0) << fsck.out << fsck.err;
    const std::filesystem::path fatTree = dir_ / ("fat" + std::to_string(image));
    std::filesystem::create_directories(fatTree);
    RunTool({"mcopy", "-s", "-n", "-i", fatCopy, "::/readme.txt", "::/sub", fatTree.string()});
    ExpectSameTree(fatTree);
    const dtest::listed& ext = partitions[3];
    const std::string extCopy = Region(image, ext.start, ext.size);
    const vtest::CheckerResult e2fsck = vtest::RunChecker({"e2fsck", "-fn", extCopy});
    EXPECT_EQ(e2fsck.exit_code, 0) << e2fsck.out << e2fsck.err;
    const std::filesystem::path extTree = dir_ / ("ext" + std::to_string(image));
    std::filesystem::create_directories(extTree);
    RunTool({"debugfs", "-R", "rdump / " + extTree.string(), extCopy});
    std::filesystem::remove_all(extTree / "lost+found");
    ExpectSameTree(extTree);
  }

  void ExpectSameTree(const std::filesystem::path& tree) {
    const vtest::CheckerResult same = vtest::RunChecker({"diff", "-r", files_, tree});
    EXPECT_EQ(same.exit_code, 0) << same.out << same.err;
  }

  std::filesystem::path files_;
  std::string archive_ = dir_ / "archive.img";
  stddisk* source_ = nullptr;
  intptr_t archiveDisk_ = 0;
  WholeDiskLayout layout_;
};

TEST_F(WholeDiskRestoreTest, SameGeometryAndRoomTakesTheDiskAsItIs) {
  stddisk* target = Disk("label: dos\n", kSourceSectors);
  ASSERT_TRUE(target);
  EXPECT_TRUE(layout_.diskFits(archiveDisk_, target->handle, false));
  ASSERT_TRUE(Build(target, false));
  const std::vector<int> codes = JournalCodes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), da_cmd::kCloneDisk), codes.end());
  EXPECT_EQ(std::find(codes.begin(), codes.end(), da_cmd::kBeginCopy), codes.end());
  CommitOnWorker();
  EXPECT_EQ(da_query(da_qry::kLastError), 0);
  // sfdisk -d lists the same partition lines as the source's.
  EXPECT_EQ(Dump(1), Dump(0));
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(1));
  ASSERT_EQ(partitions.size(), 4u);
  EXPECT_EQ(partitions[0], (dtest::listed{kFat32.start, kFat32.size, kFat32.type}));
  EXPECT_EQ(partitions[3], (dtest::listed{kExt2.start, kExt2.size, kExt2.type}));
  ExpectSameFiles(1, partitions);
}

TEST_F(WholeDiskRestoreTest, LargerDiskIsLaidOutInWholeCylinders) {
  stddisk* target = Disk("label: dos\nstart=2048, size=4096, type=83\n", 2 * kSourceSectors);
  ASSERT_TRUE(target);
  EXPECT_TRUE(layout_.diskFits(archiveDisk_, target->handle, true));
  // The trial, which cleared the disk and laid it out, was taken back.
  ASSERT_EQ(Partitions(target).size(), 1u);
  EXPECT_EQ(Partitions(target)[0]->start, 2048u);
  ASSERT_TRUE(Build(target, true)) << layout_.lastStatus().status << " "
                                   << layout_.lastStatus().error;
  CommitOnWorker();
  EXPECT_EQ(da_query(da_qry::kLastError), 0);
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(1));
  ASSERT_EQ(partitions.size(), 4u);
  for (size_t i = 0; i + 1 < partitions.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((partitions[i].start + partitions[i].size) % kUnit, 0u);
    if (i > 0) {
      EXPECT_EQ(partitions[i].start, partitions[i - 1].start + partitions[i - 1].size);
    }
  }
  EXPECT_GT(partitions[0].size, kFat32.size);
  // The safehold and the swap partition are asked for at their source sizes, which the engine
  // rounds up to the end of a cylinder like every partition's end.
  for (const auto& [slot, found] : {std::pair{kSafehold, partitions[1]}, {kSwap, partitions[2]}}) {
    EXPECT_EQ(found.size, (slot.size + kUnit - 1) / kUnit * kUnit);
    EXPECT_EQ(found.type, slot.type);
  }
  EXPECT_GE(partitions[3].size, kExt2.size);
  ExpectSameFiles(1, partitions);
}

TEST_F(WholeDiskRestoreTest, TooSmallDiskNamesTheSizeNeeded) {
  // The smallest FAT32 the engine would restore, read on a disk that takes everything.
  stddisk* large = Disk("label: dos\n", 2 * kSourceSectors);
  ASSERT_TRUE(large);
  LayoutStatus status{LayoutStatus::LayoutGoing, 0, 0};
  layout_.collectSourcePartitions(archiveDisk_, large->handle, false, status);
  ASSERT_EQ(status.status, LayoutStatus::LayoutGoing);
  ASSERT_EQ(layout_.items().size(), 4u);
  const auto fatSmallest = uint32_t(layout_.items()[0]->smallestSize());
  ASSERT_GT(fatSmallest, 0u);
  // Each partition alone has room, not all of them at their smallest and fixed sizes.
  const uint32_t needed = fatSmallest + kSafehold.size + kSwap.size;
  stddisk* target = Disk("label: dos\n", needed - 2 * kUnit);
  ASSERT_TRUE(target);
  EXPECT_FALSE(layout_.diskFits(archiveDisk_, target->handle, false));
  EXPECT_FALSE(layout_.diskFits(archiveDisk_, target->handle, true));
  EXPECT_FALSE(Build(target, true));
  EXPECT_EQ(layout_.lastStatus(), (LayoutStatus{LayoutStatus::LayoutTooSmall, 0, needed}));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
