// The clone layout over the real engine on file-backed disks: a FAT16, swap, safehold and ext2
// source laid out on a blank disk with its sizes kept (its gap reproduced), scaled to a larger
// disk (swap and safehold keep their sizes, the others whole cylinders, the last up to the disk's
// end), and refused on a disk smaller than the sizes that cannot change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/da_ids.h"
#include "disk/stddisk.h"
#include "testing/temp_dir.h"
#include "wizards/mover/mover_wizard.h"
#include "wizards/mover/resize_partition_info.h"
#include "wizards/tests/clonelayout/layout_disk_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using layouttest::Placed;
using Status = FXVCloneLayoutStatus;

constexpr uint32_t kSourceSectors = 131072;
// 16 heads of 63 sectors.
constexpr uint32_t kCylinder = 1008;
constexpr uint32_t kFatStart = 63;
constexpr uint32_t kFatSize = 32193;
constexpr uint32_t kSwapStart = 48384;
constexpr uint32_t kSwapSize = 16128;
constexpr uint32_t kSafeholdStart = 64512;
constexpr uint32_t kSafeholdSize = 8064;
constexpr uint32_t kExtStart = 72576;
constexpr uint32_t kExtSize = 32256;

const std::string kSourceTable =
    "label: dos\n"
    "start=63, size=32193, type=6\n"
    "start=48384, size=16128, type=82\n"
    "start=64512, size=8064, type=bc\n"
    "start=72576, size=32256, type=83\n";

const std::vector<Placed> kSourcePlaces{{kFatStart, kFatSize, 0x06},
                                        {kSwapStart, kSwapSize, 0x82},
                                        {kSafeholdStart, kSafeholdSize, 0xBC},
                                        {kExtStart, kExtSize, 0x83}};

void formatSource(const std::string& image) {
  using layouttest::runTool;
  runTool({"mkfs.fat", "--offset=" + std::to_string(kFatStart), "-F", "16", "-n", "SOURCE", image,
           std::to_string(kFatSize / 2)});
  runTool({"mke2fs", "-q", "-F", "-t", "ext2", "-I", "128", "-O", "^resize_inode", "-E",
           "offset=" + std::to_string(uint64_t(kExtStart) * 512), image,
           std::to_string(kExtSize / 2) + "k"});
  const std::string swap = image + ".swap";
  runTool({"truncate", "-s", std::to_string(uint64_t(kSwapSize) * 512), swap});
  runTool({"mkswap", "-q", swap});
  runTool({"dd", "if=" + swap, "of=" + image, "bs=512", "seek=" + std::to_string(kSwapStart),
           "conv=notrunc", "status=none"});
}

class LayoutDisks : public layouttest::LayoutDiskTest {
 protected:
  void SetUp() override {
    LayoutDiskTest::SetUp();
    if (IsSkipped()) return;
    if (!layouttest::haveTools({"mkfs.fat", "mke2fs", "mkswap"})) return;
    source = addDisk(kSourceSectors, kSourceTable, formatSource);
    ASSERT_NE(source, nullptr);
  }
  void start(uint32_t targetSectors) {
    target = addDisk(targetSectors, "");
    ASSERT_NE(target, nullptr);
    startApplication();
    layout().setDisks(source->handle, target->handle);
  }

  stddisk* source = nullptr;
  stddisk* target = nullptr;
};

TEST_F(LayoutDisks, KeptSizesReproduceTheGapsAtTheSamePlaces) {
  start(kSourceSectors);
  ASSERT_EQ(partitionsOf(source), kSourcePlaces);
  Status status;
  ASSERT_TRUE(computeBehindMark(false, status)) << status.status << " " << status.error;
  // The gap before the swap and the free space at the end are records of their own.
  EXPECT_EQ(wizard().recordCount, 6);
  const std::vector<Placed> placed = partitionsOf(target);
  ASSERT_EQ(placed.size(), kSourcePlaces.size());
  for (size_t at = 0; at < placed.size(); ++at) {
    SCOPED_TRACE(at);
    EXPECT_EQ(placed[at].start, kSourcePlaces[at].start);
    EXPECT_EQ(placed[at].size, kSourcePlaces[at].size);
  }
  // The FAT16 may take the type byte of its size; the others keep theirs.
  EXPECT_EQ(placed[1].type, 0x82);
  EXPECT_EQ(placed[2].type, 0xBC);
  EXPECT_EQ(placed[3].type, 0x83);
}

TEST_F(LayoutDisks, ScaledSizesAreWholeCylindersAndKeepSwapAndSafehold) {
  constexpr uint32_t kTargetSectors = 2 * kSourceSectors;
  start(kTargetSectors);
  Status status;
  ASSERT_TRUE(computeBehindMark(true, status)) << status.status << " " << status.error;
  ASSERT_EQ(wizard().recordCount, 4);
  const std::vector<Placed> placed = partitionsOf(target);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[0].start, kFatStart);
  // Whole cylinders: the partition after the first track ends on a cylinder's end.
  EXPECT_EQ((placed[0].start + placed[0].size) % kCylinder, 0u);
  EXPECT_GT(placed[0].size, kFatSize);
  EXPECT_EQ(placed[1].size, kSwapSize);
  EXPECT_EQ(placed[2].size, kSafeholdSize);
  EXPECT_EQ(placed[3].type, 0x83);
  EXPECT_GT(placed[3].size, kExtSize);
  // The last partition reaches the disk's last cylinder.
  EXPECT_GT(uint64_t(placed[3].start) + placed[3].size, uint64_t(kTargetSectors) - kCylinder);
  for (size_t at = 1; at < placed.size(); ++at)
    EXPECT_GE(placed[at].start, placed[at - 1].start + placed[at - 1].size);
}

TEST_F(LayoutDisks, ATargetSmallerThanTheFixedSizesGetsNothing) {
  start(16384);
  Status status;
  EXPECT_FALSE(computeBehindMark(true, status));
  EXPECT_EQ(status.status, Status::NoFit);
  EXPECT_EQ(status.detail, int32_t(kSwapSize + kSafeholdSize));
  EXPECT_TRUE(partitionsOf(target).empty());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
