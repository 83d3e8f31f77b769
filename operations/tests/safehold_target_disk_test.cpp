// The safehold target over the real engine: a local computer (under a fixture root) whose image
// disk holds a FAT16 partition to back up and a FAT32 backup place (type 0xBC, "VELMORA SH").
// Each job writes the next archive into the place through the FAT driver; the place passes
// fsck.fat, and the archive taken out with mcopy passes the archive checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/holder.h"
#include "disk/mount_vol_handler.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"
#include "disk/volume_binding.h"
#include "files/posix_dir.h"
#include "fsproc/generic/processor_groups.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "operations/backup_job.h"
#include "operations/backup_target.h"
#include "operations/da_holder.h"
#include "operations/engine_seam.h"
#include "operations/tests/test_messenger.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kDiskSectors = 98304;
constexpr uint32_t kSourceStart = 2048;
constexpr uint32_t kSourceSectors = 16384;
constexpr uint32_t kPlaceStart = 18432;
constexpr uint32_t kPlaceSectors = 69632;
const char kSourceLine[] = "start=2048, size=16384, type=6\n";
const char kPlaceLine[] = "start=18432, size=69632, type=bc\n";

void RunTool(const std::vector<std::string>& argv) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  ASSERT_EQ(result.exit_code, 0) << argv[0] << ": " << result.out << result.err;
}

void Format(const std::string& image, uint32_t start, uint32_t sectors, int bits,
            const char* label) {
  RunTool({"mkfs.fat", "-F", std::to_string(bits), "-s", "1", "-n", label, "--offset",
           std::to_string(start), image, std::to_string(sectors / 2)});
}

class SafeholdTargetDiskTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }

  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "fsck.fat", "mcopy", "mdir", "python3"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
    if (!dtest::HaveSfdisk()) GTEST_SKIP() << "sfdisk is missing";
    RegisterFSProcessors();
  }

  // The local computer's disk: the source partition with a file, and the place when asked for.
  void MakeDisk(bool with_place) {
    computer_.emplace(dtest::ImageComputer::kLocal);
    const std::string table = std::string(kSourceLine) + (with_place ? kPlaceLine : "");
    disk_ = computer_->AddDisk(table, 0x5eed0053, 0x80, kDiskSectors);
    ASSERT_NE(disk_, nullptr);
    image_ = computer_->image(0);
    Format(image_, kSourceStart, kSourceSectors, 16, "SOURCE");
    const std::string note = temp_ / "note.txt";
    vtest::WriteFileBytes(note, vtest::PatternBytes(40000, 53));
    RunTool({"mcopy", "-i", Mtools(kSourceStart), note, "::NOTE.TXT"});
    if (with_place) Format(image_, kPlaceStart, kPlaceSectors, 32, "VELMORA SH");
    computer_->Refresh();
    bind_local_volumes(*computer_->computer());
    da_refresh();
  }

  std::string Mtools(uint32_t start) const {
    return image_ + "@@" + std::to_string(uint64_t(start) * 512);
  }

  // A job of the partitions into the safehold (include-safehold off), prepared and run.
  void BackUpIntoSafehold(int partitions) {
    Backup job;
    for (int i = 0; i < partitions; ++i) {
      holder* source = dtest::NthPartition(*disk_, i);
      ASSERT_NE(source, nullptr);
      const DaPartition item(uint32_t(source->get_handle()));
      ASSERT_TRUE(job.AddSource(&item));
    }
    ASSERT_TRUE(job.SetTargetSafehold());
    ASSERT_TRUE(job.Prepare(0));
    ASSERT_NE(job.GetImage(), nullptr);
    EXPECT_TRUE(job.Execute(nullptr));
  }

  // The place's files as mdir lists them, and fsck.fat's verdict on its sectors.
  std::string PlaceListing() const {
    return vtest::RunChecker({"mdir", "-b", "-i", Mtools(kPlaceStart), "::"}).out;
  }
  // Closes the place's volume as the engine's lock does, so that its driver writes everything
  // back (the FSInfo count last).
  void ClosePlace() const {
    holder* place = dtest::NthPartition(*disk_, 1);
    ASSERT_NE(place, nullptr);
    ASSERT_NE(place->volume, nullptr);
    ASSERT_TRUE(place->volume->try_lock());
    place->volume->close_users();
    place->volume->on_unlocked();
  }
  void ExpectPlaceClean() const {
    ClosePlace();
    const std::string region = temp_ / "place.img";
    RunTool({"dd", "if=" + image_, "of=" + region, "bs=512", "skip=" + std::to_string(kPlaceStart),
             "count=" + std::to_string(kPlaceSectors), "status=none"});
    RunTool({"fsck.fat", "-n", region});
  }
  void ExpectArchiveChecks(const std::string& name) const {
    const std::string taken = temp_ / "taken";
    std::filesystem::create_directories(taken);
    RunTool({"mcopy", "-n", "-i", Mtools(kPlaceStart), "::" + name, taken + "/" + name});
    // The archive's stream, out of its volume.
    posix_dir directory(taken);
    int32_t error = -1;
    const std::u16string wide(name.begin(), name.end());
    std::unique_ptr<ri_file> stream =
        backupmedia::CreateMultiFileArchiveReader(directory, wide.c_str(), nullptr, error);
    ASSERT_NE(stream, nullptr) << error;
    const std::string archive = temp_ / "archive.bin";
    vtest::WriteFileBytes(archive, vtest::ReadToEnd(*stream, 1 << 20));
    const vtest::CheckerResult checked = vtest::RunArchiveCheck(
        {archive, "--sector-size", "512", "--expect-items", "set,partition"});
    EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;
  }

  DiskMountManager mounter_;
  std::optional<dtest::ImageComputer> computer_;
  stddisk* disk_ = nullptr;
  std::string image_;
  vtest::TempDir temp_;
};

TEST_F(SafeholdTargetDiskTest, EachJobWritesTheNextArchiveIntoTheFirstPlace) {
  MakeDisk(true);
  BackUpIntoSafehold(1);
  EXPECT_NE(PlaceListing().find("AAA.VRK"), std::string::npos) << PlaceListing();
  ExpectPlaceClean();
  ExpectArchiveChecks("AAA.VRK");

  // The place among the sources stays out of the archive.
  BackUpIntoSafehold(2);
  const std::string listing = PlaceListing();
  EXPECT_NE(listing.find("AAA.VRK"), std::string::npos) << listing;
  EXPECT_NE(listing.find("AAB.VRK"), std::string::npos) << listing;
  ExpectPlaceClean();
  ExpectArchiveChecks("AAB.VRK");
}

TEST_F(SafeholdTargetDiskTest, WithoutAPlaceTheJobFails) {
  MakeDisk(false);
  Backup job;
  const DaPartition item(uint32_t(dtest::NthPartition(*disk_, 0)->get_handle()));
  ASSERT_TRUE(job.AddSource(&item));
  ASSERT_TRUE(job.SetTargetSafehold());
  testing::LogCapture log;
  EXPECT_FALSE(job.Prepare(0));
  EXPECT_EQ(job.GetImage(), nullptr);
  const std::vector<uint16_t> logged = log.Numbers();
  EXPECT_NE(std::find(logged.begin(), logged.end(), kLogNoBackupPlace), logged.end());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
