#include "fsproc/generic/no_resize_processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fsproc/jfs/jfs_processor.h"
#include "fsproc/tests/thrown_message.h"
#include "fsproc/xfs/xfs_processor.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessage;
using resizer::FormatParameters;
using vtest::FileDisk;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBlockSectors = 8;
constexpr uint32_t kBlocks = 3000;
constexpr uint32_t kSectors = kBlocks * kBlockSectors;

// A volume of 4 KiB blocks whose used blocks follow a fixed pattern, the last block among them.
class PatternVolume : public resizer::NoResizeFSProcessor {
 public:
  uint32_t GetType() const override { return resizer::kFsXfs; }
  void ReadSuperblock() override {
    blockSectors = kBlockSectors;
    blockCount = kBlocks;
  }
  void ReadControlStructures(uint32_t, const resizer::PartitionParameters*) override {}
  static bool Used(uint32_t block) { return block % 3 != 2 || block == kBlocks - 1; }

 protected:
  void BuildBlockMap() override {
    blockMap.Allocate(kBlocks);
    for (uint32_t block = 0; block < kBlocks; ++block) {
      if (Used(block)) blockMap.Set(block);
    }
  }
};

Bytes BlockPattern() {
  Bytes bytes(size_t{kSectors} * 512);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i / 4096 * 7 + i);
  return bytes;
}

std::unique_ptr<PatternVolume> Place(FileDisk& disk, uint32_t start, uint32_t sectors) {
  auto volume = std::make_unique<PatternVolume>();
  volume->SetPlacement(&disk, 0, start, sectors, nullptr, nullptr, nullptr);
  volume->ReadSuperblock();
  return volume;
}

// Every used block of the source arrived; free blocks of the target kept what they held.
void ExpectCopied(FileDisk& disk, uint32_t targetStart, const Bytes& original, uint8_t fill) {
  const Bytes copied = disk.Peek(targetStart, kSectors);
  for (uint32_t block = 0; block < kBlocks; ++block) {
    const size_t at = size_t{block} * 4096;
    const Bytes expected = PatternVolume::Used(block)
                               ? Bytes(original.begin() + at, original.begin() + at + 4096)
                               : Bytes(4096, fill);
    ASSERT_EQ(Bytes(copied.begin() + at, copied.begin() + at + 4096), expected) << block;
  }
}

// Sectors written so far must never be read again: that would copy already copied data.
void ExpectNoReadAfterWrite(const FileDisk& disk) {
  std::vector<bool> written(disk.last_sector + 1, false);
  for (const FileDisk::Call& call : disk.calls()) {
    for (uint32_t s = call.first; s < call.first + call.count; ++s) {
      if (call.op == kSectorRead) {
        ASSERT_FALSE(written[s]) << "sector " << s;
      }
      if (call.op == kSectorWrite) written[s] = true;
    }
  }
}

TEST(NoResizeFSProcessor, CopiesUsedBlocksIntoAnotherDeviceOrAnOverlappingRegion) {
  const Bytes original = BlockPattern();
  for (int shift : {0, 100, -100}) {
    SCOPED_TRACE(shift);
    const uint32_t sourceStart = 200;
    const uint32_t targetStart = sourceStart + shift;
    auto sourceDisk = FileDisk::InMemory(kSectors + 400);
    auto separate = FileDisk::InMemory(kSectors + 400);
    FileDisk& targetDisk = shift == 0 ? *separate : *sourceDisk;
    targetDisk.Poke(targetStart, Bytes(size_t{kSectors} * 512, 0xEE));
    sourceDisk->Poke(sourceStart, original);
    auto source = Place(*sourceDisk, sourceStart, kSectors);
    auto target = Place(targetDisk, targetStart, kSectors);
    sourceDisk->ClearCalls();

    target->CalculateParameters({}, source.get());
    target->Resize(*source);

    EXPECT_EQ(target->sectorsWritten, 2001 * kBlockSectors);
    if (shift == 0) ExpectCopied(targetDisk, targetStart, original, 0xEE);
    if (shift > 0) ExpectNoReadAfterWrite(*sourceDisk);
    if (shift != 0) {
      // Free blocks of an overlapping target hold stale source bytes: compare used ones only.
      const Bytes copied = sourceDisk->Peek(targetStart, kSectors);
      for (uint32_t block = 0; block < kBlocks; block += 3) {
        const size_t at = size_t{block} * 4096;
        ASSERT_TRUE(
            std::equal(original.begin() + at, original.begin() + at + 4096, copied.begin() + at))
            << block;
      }
    }
  }
}

TEST(NoResizeFSProcessor, RefusesWhatWouldNeedAResizeOrAFormat) {
  auto disk = FileDisk::InMemory(kSectors + 8);
  auto source = Place(*disk, 0, kSectors);
  auto smaller = Place(*disk, 0, kSectors - 1);
  EXPECT_EQ(ThrownMessage([&] { smaller->CalculateParameters({}, source.get()); }),
            resizer::kResizeImpossible);
  FormatParameters otherBlocks{};
  otherBlocks.blockSectorsWanted = 4;
  auto target = Place(*disk, 0, kSectors);
  EXPECT_EQ(ThrownMessage([&] { target->CalculateParameters(otherBlocks, source.get()); }),
            resizer::kResizeImpossible);
  EXPECT_EQ(ThrownMessage([&] { target->CalculateParameters({}, nullptr); }),
            resizer::kFormatImpossible);
  EXPECT_EQ(ThrownMessage([&] { target->Format(); }), resizer::kFormatImpossible);
}

// Neither processor counts files: a stored record's counts come back unchanged, with each type's
// own words (the log length, XFS's used end and its version-4 option bit).
TEST(NoResizeFSProcessor, StoredLoadHandsBackWhatItDoesNotCount) {
  resizer::PartitionParameters stored{};
  stored.freeBlocks = 11;
  stored.fileCount = 12;
  stored.directoryCount = 13;
  stored.fileBytes = 14;
  stored.unixCounts = {1, 2, 3, 4, 5, 6};
  stored.usedEndSectors = 800;
  const auto expectCounts = [&](const resizer::PartitionParameters& record) {
    EXPECT_EQ(record.freeBlocks, 11u);
    EXPECT_EQ(record.fileCount, 12u);
    EXPECT_EQ(record.directoryCount, 13u);
    EXPECT_EQ(record.fileBytes, 14u);
    EXPECT_EQ(record.unixCounts, stored.unixCounts);
  };

  resizer::JFSProcessor jfs;
  jfs.logLength = 55;
  jfs.ReadControlStructures(0, &stored);
  resizer::PartitionParameters jfsRecord{};
  jfs.GetParameters(jfsRecord);
  expectCounts(jfsRecord);
  EXPECT_EQ(jfsRecord.fsWordD, 55u);

  for (uint16_t version : {uint16_t{0xB4A4}, uint16_t{3}}) {
    SCOPED_TRACE(version);
    resizer::XFSProcessor xfs;
    xfs.blockSectors = 8;
    xfs.logBlocks = 77;
    xfs.version = version;
    xfs.ReadControlStructures(0, &stored);
    EXPECT_EQ(xfs.usedEndBlocks, 100u);
    resizer::PartitionParameters xfsRecord{};
    xfs.GetParameters(xfsRecord);
    expectCounts(xfsRecord);
    EXPECT_EQ(xfsRecord.fsWordD, 77u);
    EXPECT_EQ(xfsRecord.usedEndSectors, 800u);
    EXPECT_EQ((xfsRecord.options >> 9) & 1, version == 3 ? 0u : 1u);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
