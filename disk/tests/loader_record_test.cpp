// The recovery loader's MBR record over sfdisk-made image disks with BIOS numbers: lookups in
// both modes, the partition bounds, clearing, and what a write leaves in the MBR.
#include <gtest/gtest.h>

#include <algorithm>

#include "disk/da_computer.h"
#include "disk/holder.h"
#include "disk/loader_record.h"
#include "disk/partition_types.h"
#include "disk/partition_walker.h"
#include "disk/plain_disk.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::ImageComputer;
using dtest::NthPartition;

const char kOnePartition[] = "start=2048, size=4096, type=83\n";

class LoaderRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dtest::HaveSfdisk()) GTEST_SKIP() << "needs sfdisk";
    boot_ = disks_.AddDisk(kOnePartition, 0x11111111, 0x80);
    second_ = disks_.AddDisk(kOnePartition, 0x22222222, 0x81);
    third_ = disks_.AddDisk(kOnePartition, 0x33333333, 0x82);
    ASSERT_TRUE(boot_ && second_ && third_);
    disks_.Refresh();
  }

  // Writes a record into the disk's MBR model, as the loader's installation does.
  static void Install(stddisk* disk, uint32_t sector, uint8_t bios_drive, bool quiet = true) {
    loader_record_result record;
    record.disk = disk;
    record.sector = sector;
    record.bios_drive = bios_drive;
    write_loader_record(record, quiet);
  }

  // The sectors written to the disk since its log was last cleared.
  static std::vector<uint32_t> Written(const vtest::FileDisk& disk) {
    std::vector<uint32_t> sectors;
    for (const vtest::FileDisk::Call& call : disk.calls())
      if (call.op == kSectorWrite) sectors.push_back(call.first);
    return sectors;
  }

  static bool Found(holder* node, uint8_t mode, bool skip = false) {
    loader_record_result result;
    result.mode = mode;
    return lookup_loader_record(result, node, skip);
  }

  ImageComputer disks_{ImageComputer::kOther};
  vtest::FileDisk* boot_ = nullptr;
  vtest::FileDisk* second_ = nullptr;
  vtest::FileDisk* third_ = nullptr;
};

TEST_F(LoaderRecordTest, ARecordForTheSecondBiosDiskIsFoundInModeZeroOnlyForThatDisk) {
  Install(boot_, 3000, 0x81);
  loader_record_result result;
  result.mode = kLoaderOnBootDisk;
  ASSERT_TRUE(lookup_loader_record(result, NthPartition(*second_, 0), false));
  EXPECT_EQ(result.disk, boot_) << "the record lives in the boot disk's MBR";
  EXPECT_EQ(result.sector, 3000u);
  EXPECT_EQ(result.bios_drive, 0x81);
  EXPECT_TRUE(is_loader_partition(NthPartition(*second_, 0)));

  EXPECT_FALSE(Found(NthPartition(*third_, 0), kLoaderOnBootDisk));
  EXPECT_FALSE(Found(NthPartition(*boot_, 0), kLoaderOnBootDisk));
  EXPECT_FALSE(Found(NthPartition(*second_, 0), kLoaderOnOwnDisk)) << "mode 1 wants 0x80";
  EXPECT_FALSE(is_loader_partition(NthPartition(*third_, 0)));
}

TEST_F(LoaderRecordTest, OnlySectorsInsideThePartitionAreFound) {
  holder* partition = NthPartition(*second_, 0);
  struct Case {
    uint32_t sector;
    bool found;
  };
  const Case cases[] = {{2047, false}, {2048, true}, {6143, true}, {6144, false}};
  for (const Case& c : cases) {
    Install(boot_, c.sector, 0x81);
    EXPECT_EQ(Found(partition, kLoaderOnBootDisk), c.found) << c.sector;
  }
}

TEST_F(LoaderRecordTest, ModeOneSearchesTheDisksOwnMbrAndSkipsTheFirstBiosDiskWhenAsked) {
  Install(third_, 2100, 0x80);
  Install(boot_, 2100, 0x80);
  EXPECT_TRUE(Found(NthPartition(*third_, 0), kLoaderOnOwnDisk, true));
  EXPECT_TRUE(Found(NthPartition(*boot_, 0), kLoaderOnOwnDisk, false));
  EXPECT_FALSE(Found(NthPartition(*boot_, 0), kLoaderOnOwnDisk, true));
  EXPECT_TRUE(Found(NthPartition(*boot_, 0), kLoaderOnBootDisk)) << "mode 0 covers it";
}

TEST_F(LoaderRecordTest, ClearingAnUnsetRecordWritesNothing) {
  loader_record_result nothing;
  lookup_loader_record(nothing, NthPartition(*second_, 0), false);
  boot_->ClearCalls();
  clear_loader_record(nothing, false);
  clear_loader_records(NthPartition(*second_, 0), false);
  recompute_computer(disks_.computer(), kWalkWriteBack, boot_);
  EXPECT_TRUE(Written(*boot_).empty());
  EXPECT_FALSE(boot_->has_mbr_record());

  Install(boot_, 3000, 0x81);
  boot_->ClearCalls();
  clear_loader_records(NthPartition(*second_, 0), false);
  recompute_computer(disks_.computer(), kWalkWriteBack, boot_);
  EXPECT_FALSE(Found(NthPartition(*second_, 0), kLoaderOnBootDisk));
  EXPECT_EQ(boot_->get_mbr_record()->flags[3], 1) << "a cleared record keeps its last byte";
  EXPECT_EQ(Written(*boot_), std::vector<uint32_t>{0}) << "a set record is cleared on the disk";
}

TEST_F(LoaderRecordTest, AWrittenRecordReadsBackThroughTheWalker) {
  Install(boot_, 4000, 0x81, false);
  EXPECT_TRUE(boot_->get_partition_root()->is_dirty()) << "a loud write marks the table";
  recompute_computer(disks_.computer(), kWalkWriteBack, boot_);
  EXPECT_EQ(boot_->get_mbr_record()->flags[3], 1);

  std::unique_ptr<vtest::FileDisk> reread = dtest::OpenDisk(disks_.image(0));
  ASSERT_TRUE(reread);
  dtest::Walk(*reread);
  ASSERT_TRUE(reread->has_mbr_record());
  EXPECT_EQ(reread->get_mbr_record()->value, 4000u);
  EXPECT_EQ(reread->get_mbr_record()->flags[0], 0x81);
  // The last byte stays in the model: on the disk it shows as the program's own boot code.
  uint8_t sector[512];
  uint32_t done = 0;
  ASSERT_TRUE(reread->sector_op(kSectorRead, 0, sector, 1, done));
  EXPECT_TRUE(std::equal(kStandardMbrCode, kStandardMbrCode + kMbrCodeBytes, sector));
  EXPECT_EQ(dtest::SfdiskPartitions(disks_.image(0)),
            (std::vector<dtest::listed>{{2048, 4096, 0x83}}))
      << "the partition table stays as it was";
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
