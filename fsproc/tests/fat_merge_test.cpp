#include "fsproc/fat/fat_merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fsproc/generic/partition_api.h"
#include "fsproc/tests/fat_fixture.h"
#include "fsproc/tests/region_record.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using fat_test::FatImage;
using fat_test::FatImageLayout;
using fsproc_test::Region;
using resizer::FormatParameters;
using resizer::PartitionParameters;
constexpr auto Record = fsproc_test::RegionRecord;
using fsproc_test::ThrownMessageText;

class FATMerge : public testing::Test {
 protected:
  void SetUp() override {
    if (!fat_test::HaveFatTools()) GTEST_SKIP() << "mkfs.fat or mtools missing";
    resizer::RegisterFATProcessors();
  }

  // A 16 MiB volume with files in its root and in a directory.
  FatImage Volume(const std::string& name, uint32_t fatBits, uint32_t sectorsPerCluster,
                  uint32_t seed) {
    FatImageLayout layout;
    layout.fatBits = fatBits;
    layout.sectors = 32768;
    layout.sectorsPerCluster = sectorsPerCluster;
    FatImage image = fat_test::MakeFatImage(dir, layout, name);
    fat_test::MakeDirectory(image, "/Folder With A Long Name");
    for (uint32_t i = 0; i < 12; ++i) {
      fat_test::AddPatternFile(image, "/Folder With A Long Name/file " + std::to_string(i),
                               1000 + i * 9000, seed + i);
    }
    fat_test::AddPatternFile(image, "/root.bin", 200000, seed);
    return image;
  }

  PartitionParameters Described(vtest::FileDisk& disk, const FatImage& image) {
    PartitionParameters record = Record(disk, Region{0, image.regionSectors});
    record.probe = 1;
    EXPECT_EQ(resizer::LoadPartitionParameters(record), nullptr);
    return record;
  }

  vtest::TempDir dir;
};

// The engine measures a merge before it places the target: the used clusters it is told must be
// those the merge then takes, folder and grown roots included.
TEST_F(FATMerge, MeasuredLayoutHoldsTheMergedVolumes) {
  for (uint32_t targetCluster : {1u, 4u, 16u}) {
    SCOPED_TRACE(targetCluster);
    const FatImage first = Volume("first.img", 16, 4, 1);
    const FatImage second = Volume("second.img", 12, 16, 100);
    auto firstDisk = fat_test::OpenDisk(first, true);
    auto secondDisk = fat_test::OpenDisk(second, true);
    PartitionParameters firstRecord = Described(*firstDisk, first);
    PartitionParameters secondRecord = Described(*secondDisk, second);

    FatImageLayout targetLayout;
    targetLayout.sectors = 65536;
    const FatImage blank = fat_test::MakeFatImage(dir, targetLayout, "target.img");
    auto targetDisk = fat_test::OpenDisk(blank);
    FormatParameters format;
    resizer::InitFormatParameters(format);
    format.fsType = resizer::kFsFat16;
    format.blockSectorsWanted = static_cast<uint8_t>(targetCluster);
    PartitionParameters measured = Record(*targetDisk, Region{0, 65536});
    ASSERT_EQ(resizer::CalculateMergeParameters(measured, firstRecord, secondRecord, format),
              nullptr);

    PartitionParameters merged = Record(*targetDisk, Region{0, 65536});
    format.mergeFolder = u"Second";
    ASSERT_EQ(resizer::MergePartitions(merged, firstRecord, secondRecord, format, nullptr),
              nullptr);
    EXPECT_EQ(merged.blockSectors, targetCluster);
    EXPECT_EQ(measured.blockCount, merged.blockCount);
    // The measure may keep a little room for the folder's worst-case name; it never falls short.
    EXPECT_LE(measured.freeBlocks, merged.freeBlocks);
    EXPECT_LE(merged.freeBlocks - measured.freeBlocks, 2u);
    if (vtest::HaveTool("fsck.fat")) {
      const vtest::CheckerResult check = vtest::RunChecker({"fsck.fat", "-n", blank.path});
      EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    }
  }
}

// The merge-time sources stand for volumes they do not own as a whole: every volume operation
// is refused under its own name, the adapter takes only whole merged blocks, and the merge hands
// out nothing before its copy starts.
TEST(FATMergeSources, RefuseVolumeOperationsPartialBlocksAndUnstartedCopies) {
  resizer::FAT16Processor volume;
  resizer::FATAdapterProcessor adapter(volume, 4);
  resizer::Bitmap used;
  const std::vector<std::pair<const char*, std::function<void()>>> dummies{
      {"ReadSuperblock", [&] { adapter.ReadSuperblock(); }},
      {"ReadControlStructures", [&] { adapter.ReadControlStructures(0, nullptr); }},
      {"CalculateParameters", [&] { adapter.CalculateParameters({}, nullptr); }},
      {"Resize", [&] { adapter.Resize(volume); }},
      {"Format", [&] { adapter.Format(); }},
      {"GetBitmap", [&] { adapter.GetBitmap(used); }},
  };
  for (const auto& [name, call] : dummies) {
    EXPECT_EQ(ThrownMessageText(call),
              std::string("\001Internal error: FATSourceProcessorEx::") + name + " is dummy");
  }
  EXPECT_EQ(ThrownMessageText([&] { adapter.UpdateBootData({}); }), "");

  const uint32_t list[6] = {0, resizer::kZeroBlock, resizer::kZeroBlock, resizer::kZeroBlock,
                            1, resizer::kZeroBlock};
  uint8_t buffer[1] = {};
  resizer::NumberArray blockMap;
  EXPECT_EQ(ThrownMessageText([&] { adapter.ReadBlocks(buffer, list, 6, 0, blockMap, 0); }),
            "\001Internal error: invalid count in FATAdapterProcessor::ReadBlocks");

  // Before StartCoping the merge has no source to hand out or to place.
  resizer::FATMergeProcessor merge(std::make_unique<resizer::FAT16Processor>(),
                                   std::make_unique<resizer::FAT16Processor>(), u"folder");
  uint32_t rootIndex = 0;
  uint32_t blocks[4] = {};
  EXPECT_EQ(ThrownMessageText([&] { merge.GetBlocks(true, blocks, 4, rootIndex); }),
            "\001Internal error: coping not started during merge");
  EXPECT_EQ(ThrownMessageText([&] { merge.GetCopyPosition(); }),
            "\001Internal error: source sector is undefined");
  EXPECT_EQ(ThrownMessageText([&] { merge.ReadBlocks(buffer, list, 4, 1, blockMap, 0); }),
            "\001Internal error: offset is not zero");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
