// The ext2 copy inside one image, watched through the device's call log: a copy onto the same
// layout writes no file data, and moved copies never read a sector they have already written.
// Also the position iterators, whose positions pass 2^32 on a copy between two devices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fsproc/ext2/ext2_copy_state.h"
#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/tests/call_log.h"
#include "fsproc/tests/pattern.h"
#include "fsproc/tests/region_record.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::ErrorText;
using resizer::FormatParameters;
using resizer::PartitionParameters;
using Call = vtest::FileDisk::Call;

constexpr uint32_t kSector = 512;
constexpr uint32_t kVolumeSectors = 16384;  // 8 MiB of 1 KiB blocks
constexpr uint32_t kOffset = 8192;          // the volume's place in the image

using fsproc_test::FirstReadAfterWrite;
using fsproc_test::Region;
constexpr auto Record = fsproc_test::RegionRecord;

std::string RunTool(const std::vector<std::string>& argv, const std::string& input = {}) {
  const vtest::CheckerResult result = vtest::RunChecker(argv, input);
  return result.exit_code == 0 ? "" : argv[0] + ": " + result.out + result.err;
}

using fsproc_test::Pattern;

bool WritesAny(const std::vector<Call>& calls, uint32_t first, uint32_t count) {
  return std::any_of(calls.begin(), calls.end(), [&](const Call& call) {
    return call.op == kSectorWrite && call.first < first + count && first < call.first + call.count;
  });
}

struct InPlaceCase {
  const char* name;
  int32_t shift;   // target start less source start, in sectors
  uint32_t count;  // target sectors
};

class Ext2CopyInPlace : public testing::TestWithParam<InPlaceCase> {
 protected:
  void SetUp() override {
    for (const char* tool : {"mke2fs", "debugfs", "e2fsck"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " missing";
    resizer::RegisterExt2fsProcessor();
  }

  // An ext2 volume of files from a tree, kOffset sectors into an image with room on both sides.
  std::string MakeImage() {
    const std::string tree = dir / "tree";
    std::filesystem::create_directories(tree + "/sub/deeper");
    for (int i = 0; i < 40; ++i)
      vtest::WriteFileBytes(tree + "/file" + std::to_string(i), Pattern(3000 + 997 * i, i));
    vtest::WriteFileBytes(tree + "/sub/deeper/big", Pattern(1500000, 99));
    const std::string volume = dir / "volume.img";
    vtest::WriteFileBytes(volume, "");
    std::filesystem::resize_file(volume, uint64_t{kVolumeSectors} * kSector);
    EXPECT_EQ(RunTool({"mke2fs", "-q", "-F", "-t", "ext2", "-I", "128", "-O",
                       "^resize_inode,^dir_nlink,^extra_isize,^huge_file,^metadata_csum,^64bit,"
                       "^flex_bg,^extent",
                       "-b", "1024", "-d", tree, volume}),
              "");
    const std::string bytes = vtest::ReadFileBytes(volume);
    const std::string image = dir / "disk.img";
    vtest::WriteFileBytes(image, std::string(size_t{kOffset} * kSector, '\0') + bytes +
                                     std::string(size_t{kOffset} * kSector, '\0'));
    return image;
  }

  // The first block of a file as a sector of the image.
  uint32_t FileSector(const std::string& volume, const std::string& path) {
    const vtest::CheckerResult result =
        vtest::RunChecker({"debugfs", "-R", "bmap " + path + " 0", volume});
    return uint32_t(std::stoul(result.out)) * 2;
  }

  vtest::TempDir dir;
};

TEST_P(Ext2CopyInPlace, ReadsNothingItWroteAndKeepsTheTree) {
  const InPlaceCase& c = GetParam();
  const std::string image = MakeImage();
  const uint32_t bigSector = FileSector(dir / "volume.img", "/sub/deeper/big");
  auto disk = vtest::FileDisk::OpenImage(image, kSector);
  ASSERT_TRUE(disk);

  PartitionParameters source = Record(*disk, {kOffset, kVolumeSectors});
  source.fsType = resizer::kFsExt2;
  ASSERT_EQ(resizer::GetPartitionParameters(source), nullptr);
  disk->ClearCalls();
  PartitionParameters target = Record(*disk, {uint32_t(int32_t(kOffset) + c.shift), c.count});
  FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = resizer::kFsExt2;
  uint8_t changed = 0;
  const ErrorText error = resizer::CopyPartition(target, source, format, &changed);
  ASSERT_EQ(error, nullptr) << resizer::ErrorDescription(error);

  EXPECT_EQ(FirstReadAfterWrite(disk->calls(), disk->last_sector + 1), "");
  if (c.shift == 0) {
    // The big file's first twelve blocks (before its first indirect block, which is rewritten)
    // lie where the target wants data: they are not written.
    EXPECT_FALSE(WritesAny(disk->calls(), kOffset + bigSector, 12 * 2));
  }
  disk.reset();
  const std::string bytes = vtest::ReadFileBytes(image);
  const std::string copied = dir / "copied.img";
  vtest::WriteFileBytes(copied, bytes.substr(size_t(target.startSector) * kSector,
                                             size_t(target.fsSectors) * kSector));
  EXPECT_EQ(RunTool({"e2fsck", "-fn", copied}), "");
  const std::string out = dir / "big.out";
  EXPECT_EQ(RunTool({"debugfs", "-R", "dump /sub/deeper/big " + out, copied}), "");
  EXPECT_TRUE(vtest::ReadFileBytes(out) == Pattern(1500000, 99));
}

INSTANTIATE_TEST_SUITE_P(Regions, Ext2CopyInPlace,
                         testing::Values(InPlaceCase{"SameLayout", 0, kVolumeSectors},
                                         InPlaceCase{"Grow", 0, 2 * kVolumeSectors},
                                         InPlaceCase{"Shrink", 0, 12000},
                                         InPlaceCase{"MoveForward", 3000, kVolumeSectors},
                                         InPlaceCase{"MoveBack", -6000, kVolumeSectors}),
                         [](const testing::TestParamInfo<InPlaceCase>& info) {
                           return info.param.name;
                         });

// A copy between devices puts the target's positions behind the source's: on a source of nearly
// 2^32 blocks they lie beyond 2^32, where ranks and selects must still be exact.
TEST(Ext2PositionIterator, RanksAndSelectsBeyondTwoToThe32) {
  const uint64_t first = (uint64_t{1} << 32) - 100;
  const resizer::PositionIterator every3(first, first + 1000,
                                         [first](uint64_t p) { return (p - first) % 3 == 0; });
  EXPECT_EQ(every3.Count(), 334u);
  EXPECT_EQ(every3.Select(0), first);
  EXPECT_EQ(every3.Select(100), first + 300);
  EXPECT_EQ(every3.Select(333), first + 999);
  EXPECT_EQ(every3.Select(334), resizer::PositionIterator::kNone);
  EXPECT_EQ(every3.Rank(first + 301), 101u);
  EXPECT_EQ(every3.Rank(first + 5000), 334u);
  EXPECT_TRUE(every3.Contains(uint64_t{1} << 32 | 2));  // first + 102
  EXPECT_FALSE(every3.Contains(first + 1002));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
