// The ReiserFS copy inside one disk, watched through the device's call log: a tree of files in
// both item formats whose blocks are spread over several bitmap groups is moved forward and back,
// shrunk below its last used block and grown in place. No copy reads a sector after writing it, and
// the copy's tree reaches every file block with the data it had.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/reiserfs/reiserfs_processor.h"
#include "fsproc/tests/call_log.h"
#include "fsproc/tests/region_record.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::ErrorText;
using resizer::FormatParameters;
using resizer::PartitionParameters;
using Bytes = std::vector<uint8_t>;
using fsproc_test::FirstReadAfterWrite;

// 512-byte blocks: bitmap groups of 4096 blocks, so an 8 MiB volume has four.
constexpr uint32_t kBlock = 512;
constexpr uint32_t kGroup = kBlock * 8;
constexpr uint32_t kVolumeBlocks = 16384;
constexpr uint32_t kOffset = 16384;  // the volume's place on the disk, in sectors
constexpr uint32_t kDiskSectors = kOffset * 2 + kVolumeBlocks;
constexpr uint32_t kFiles = 60;
constexpr uint32_t kFilesPerLeaf = 3;
constexpr uint32_t kPointers = 12;
constexpr uint32_t kSpacing = 13;  // between the tree's blocks, leaving free ones for the zone

uint32_t Get32(const Bytes& b, size_t at) { return Processor::LoadLe<uint32_t>(b.data() + at); }
uint16_t Get16(const Bytes& b, size_t at) { return Processor::LoadLe<uint16_t>(b.data() + at); }
void Put32(Bytes& b, size_t at, uint32_t v) { Processor::StoreLe<uint32_t>(b.data() + at, v); }
void Put16(Bytes& b, size_t at, uint16_t v) { Processor::StoreLe<uint16_t>(b.data() + at, v); }
void Put64(Bytes& b, size_t at, uint64_t v) { Processor::StoreLe<uint64_t>(b.data() + at, v); }

Bytes Pattern(uint32_t seed) {
  Bytes bytes(kBlock);
  uint32_t state = seed * 2654435761u + 7;
  for (uint8_t& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 23);
  }
  return bytes;
}

uint32_t Seed(uint32_t file, uint32_t pointer) { return file * 1000 + pointer; }

// A formatted volume whose root becomes an internal node over leaves of regular files, each
// with one indirect item; the tree's blocks lie kSpacing apart across every bitmap group.
class TreeBuilder {
 public:
  TreeBuilder(vtest::FileDisk& disk, uint32_t start) : disk_(disk), start_(start) {}

  void Build() {
    const Bytes sb = Read(kOffsetOfSuperblock);
    const uint32_t root = Get32(sb, 8);
    uint32_t next = root + kSpacing;
    std::vector<uint32_t> leaves;
    for (uint32_t first = 0; first < kFiles; first += kFilesPerLeaf) {
      leaves.push_back(Allocate(next));
      Bytes leaf(kBlock);
      Put16(leaf, 0, 1);
      Put16(leaf, 2, 2 * kFilesPerLeaf);
      uint32_t location = kBlock;
      for (uint32_t i = 0; i < kFilesPerLeaf; ++i) {
        const uint32_t file = first + i;
        // Odd files keep the items of the 3.5 format, as files from before a conversion do.
        const bool old = file % 2 == 1;
        const uint16_t stat = old ? 32 : 44;
        location -= stat;
        AddItem(leaf, 2 * i, file, 0, stat, location, old);
        Put16(leaf, location, 0x81A4);
        if (old) {
          Put16(leaf, location + 2, 1);
          Put32(leaf, location + 8, kPointers * kBlock);
        } else {
          Put32(leaf, location + 4, 1);
          Put64(leaf, location + 8, uint64_t{kPointers} * kBlock);
        }
        location -= 4 * kPointers;
        const uint64_t indirect = old ? (uint64_t{0xFFFFFFFE} << 32) | 1 : (uint64_t{1} << 60) | 1;
        AddItem(leaf, 2 * i + 1, file, indirect, 4 * kPointers, location, old);
        for (uint32_t p = 0; p < kPointers; ++p) {
          // A hole: a zero pointer that owns no block.
          if (file == 4 && p == 5) continue;
          const uint32_t data = Allocate(next);
          Put32(leaf, location + 4 * p, data);
          Write(data, Pattern(Seed(file, p)));
        }
      }
      Write(leaves.back(), leaf);
    }
    Bytes internal(kBlock);
    Put16(internal, 0, 2);
    Put16(internal, 2, static_cast<uint16_t>(leaves.size() - 1));
    for (uint32_t i = 0; i + 1 < leaves.size(); ++i) {
      Put32(internal, 24 + 16 * i, 2);
      Put32(internal, 24 + 16 * i + 4, 100 + (i + 1) * kFilesPerLeaf);
    }
    for (uint32_t i = 0; i < leaves.size(); ++i) {
      Put32(internal, 24 + 16 * (leaves.size() - 1) + 8 * i, leaves[i]);
    }
    Write(root, internal);
    MarkUsed();
  }

 private:
  static constexpr uint32_t kOffsetOfSuperblock = 65536 / kBlock;

  uint32_t Allocate(uint32_t& next) {
    if (next % kGroup == 0) next += 1;
    used_.push_back(next);
    const uint32_t block = next;
    next += kSpacing;
    return block;
  }

  static void AddItem(Bytes& leaf, uint32_t index, uint32_t file, uint64_t offset, uint16_t length,
                      uint32_t location, bool oldKey) {
    const size_t head = 24 + 24 * index;
    Put32(leaf, head, 2);
    Put32(leaf, head + 4, 100 + file);
    Put64(leaf, head + 8, offset);
    Put16(leaf, head + 18, length);
    Put16(leaf, head + 20, static_cast<uint16_t>(location));
    Put16(leaf, head + 22, oldKey ? 0 : 1);
  }

  void MarkUsed() {
    for (const uint32_t block : used_) {
      const uint32_t group = block / kGroup;
      const uint32_t bitmap = group == 0 ? kOffsetOfSuperblock + 1 : group * kGroup;
      Bytes bits = Read(bitmap);
      bits[(block % kGroup) / 8] |= static_cast<uint8_t>(1u << (block % 8));
      Write(bitmap, bits);
    }
    Bytes sb = Read(kOffsetOfSuperblock);
    Put32(sb, 4, Get32(sb, 4) - static_cast<uint32_t>(used_.size()));
    Put16(sb, 68, 3);
    Write(kOffsetOfSuperblock, sb);
  }

  Bytes Read(uint32_t block) { return disk_.Peek(start_ + block, 1); }
  void Write(uint32_t block, const Bytes& bytes) { disk_.Poke(start_ + block, bytes); }

  vtest::FileDisk& disk_;
  uint32_t start_;
  std::vector<uint32_t> used_;
};

// Every file block the copy's tree points at holds the data the file had.
void ExpectFilesIntact(vtest::FileDisk& disk, uint32_t start) {
  const Bytes sb = disk.Peek(start + 65536 / kBlock, 1);
  const Bytes root = disk.Peek(start + Get32(sb, 8), 1);
  ASSERT_EQ(Get16(root, 0), 2);
  const uint32_t children = Get16(root, 2) + 1u;
  uint32_t files = 0;
  for (uint32_t i = 0; i < children; ++i) {
    const Bytes leaf = disk.Peek(start + Get32(root, 24 + 16 * (children - 1) + 8 * i), 1);
    for (uint32_t item = 0; item < Get16(leaf, 2); ++item) {
      const size_t head = 24 + 24 * item;
      const uint32_t type = Get32(leaf, head + 12);
      const bool indirect = (Get16(leaf, head + 22) & 0xFFF) ? type >> 28 == 1 : type == 0xFFFFFFFE;
      if (!indirect) continue;
      const uint32_t file = Get32(leaf, head + 4) - 100;
      const uint32_t location = Get16(leaf, head + 20);
      for (uint32_t p = 0; p < kPointers; ++p) {
        const uint32_t block = Get32(leaf, location + 4 * p);
        if (file == 4 && p == 5) {
          EXPECT_EQ(block, 0u);
          continue;
        }
        EXPECT_TRUE(disk.Peek(start + block, 1) == Pattern(Seed(file, p)))
            << "file " << file << " block " << p << " at " << block;
      }
      ++files;
    }
  }
  EXPECT_EQ(files, kFiles);
}

struct MoveCase {
  const char* name;
  int32_t shift;   // target start less source start, in sectors
  uint32_t count;  // target sectors
};

class ReiserFSCopyOnOneDisk : public testing::TestWithParam<MoveCase> {
 protected:
  void SetUp() override { resizer::RegisterReiserFSProcessor(); }
};

TEST_P(ReiserFSCopyOnOneDisk, ReadsNothingItWroteAndKeepsTheFiles) {
  const MoveCase& c = GetParam();
  auto disk = vtest::FileDisk::InMemory(kDiskSectors);
  ASSERT_TRUE(disk);
  PartitionParameters volume = fsproc_test::RegionRecord(*disk, {kOffset, kVolumeBlocks});
  FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = resizer::kFsReiserFs;
  format.blockSectorsWanted = 1;
  ASSERT_EQ(resizer::FormatPartition(volume, format), nullptr);
  TreeBuilder(*disk, kOffset).Build();

  PartitionParameters source = fsproc_test::RegionRecord(*disk, {kOffset, kVolumeBlocks});
  source.fsType = resizer::kFsReiserFs;
  ErrorText error = resizer::LoadPartitionParameters(source);
  ASSERT_EQ(error, nullptr) << resizer::ErrorDescription(error);
  ASSERT_EQ(source.fileCount, kFiles);
  ASSERT_EQ(source.fileBytes, uint64_t{kFiles} * kPointers * kBlock);
  disk->ClearCalls();
  PartitionParameters target =
      fsproc_test::RegionRecord(*disk, {uint32_t(int32_t(kOffset) + c.shift), c.count});
  uint8_t changed = 0;
  error = resizer::CopyPartition(target, source, format, &changed);
  ASSERT_EQ(error, nullptr) << resizer::ErrorDescription(error);
  EXPECT_EQ(FirstReadAfterWrite(disk->calls(), kDiskSectors), "");

  PartitionParameters copied =
      fsproc_test::RegionRecord(*disk, {target.startSector, target.fsSectors});
  copied.fsType = resizer::kFsReiserFs;
  error = resizer::LoadPartitionParameters(copied);
  ASSERT_EQ(error, nullptr) << resizer::ErrorDescription(error);
  EXPECT_EQ(copied.fileCount, kFiles);
  EXPECT_EQ(copied.freeBlocks, target.freeBlocks);
  ExpectFilesIntact(*disk, target.startSector);
}

INSTANTIATE_TEST_SUITE_P(Regions, ReiserFSCopyOnOneDisk,
                         testing::Values(MoveCase{"Elsewhere", -int32_t(kOffset), kOffset},
                                         MoveCase{"MoveForward", 3001, kVolumeBlocks},
                                         MoveCase{"MoveFarForward", 12000, kVolumeBlocks},
                                         MoveCase{"MoveBack", -6007, kVolumeBlocks},
                                         MoveCase{"MoveBackOneGroup", -int32_t(kGroup), 14000},
                                         MoveCase{"ShrinkBelowUsedEnd", 0, 9000},
                                         MoveCase{"GrowInPlace", 0, kVolumeBlocks + 8000}),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                           return info.param.name;
                         });

}  // namespace

}  // namespace VELMORA_TEST_FILE
