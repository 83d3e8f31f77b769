#include "fsproc/fsnone/no_fs_processor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/generic/processor_factory.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessage;
using fsproc_test::ThrownMessageText;
using resizer::FormatParameters;
using resizer::NoFSProcessor;
using resizer::PartitionParameters;
using vtest::FileDisk;
using Calls = std::vector<FileDisk::Call>;
using Bytes = std::vector<uint8_t>;

// Bytes that differ from sector to sector and within each sector, so a shifted or truncated
// copy cannot pass for the original.
Bytes Pattern(uint32_t sectors, uint32_t sectorSize, uint32_t seed) {
  Bytes bytes(size_t{sectors} * sectorSize);
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>((i / sectorSize) * 31 + i * 7 + seed);
  }
  return bytes;
}

std::unique_ptr<NoFSProcessor> PlaceRaw(FileDisk& disk, uint32_t start, uint32_t sectors) {
  auto processor = std::make_unique<NoFSProcessor>();
  processor->SetPlacement(&disk, 0, start, sectors, nullptr, nullptr, nullptr);
  processor->ReadSuperblock();
  return processor;
}

// A raw source that describes a recorded partition of type fsType, as a raw copy of it opens it.
std::unique_ptr<NoFSProcessor> RecordedSource(FileDisk& disk, uint32_t start, uint32_t sectors,
                                              uint32_t fsType) {
  auto processor = PlaceRaw(disk, start, sectors);
  PartitionParameters record{};
  record.sectorSize = disk.sector_size;
  record.regionSectors = sectors;
  record.fsType = fsType;
  processor->SetParameters(record);
  return processor;
}

void Copy(NoFSProcessor& source, NoFSProcessor& target, const FormatParameters& format = {}) {
  target.CalculateParameters(format, &source);
  target.Resize(source);
}

Calls Writes(const FileDisk& disk) {
  Calls writes;
  for (const auto& call : disk.calls()) {
    if (call.op == kSectorWrite) writes.push_back(call);
  }
  return writes;
}

uint32_t GeometryWord(const FileDisk& disk) {
  return uint32_t{disk.sectors_per_track} | (uint32_t{disk.highest_head} + 1) << 16;
}

// A sector 0 that looks like a boot sector, with its placement words set to a marker.
Bytes BootSector(uint32_t sectorSize) {
  Bytes sector = Pattern(1, sectorSize, 3);
  sector[0] = 0xEB;
  std::memset(&sector[24], 0xCC, 8);
  sector[510] = 0x55;
  sector[511] = 0xAA;
  return sector;
}

struct SizeCase {
  uint32_t sourceSize, sourceSectors, targetSize, targetRegion;
  uint32_t expectedSectors;  // 0: "Resize impossible"
};

class RawSectorSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(RawSectorSizes, CopyScalesTheCountAndPadsThePartialLastSector) {
  const SizeCase c = GetParam();
  auto sourceDisk = FileDisk::InMemory(c.sourceSectors + 8, c.sourceSize);
  auto targetDisk = FileDisk::InMemory(c.targetRegion + 16, c.targetSize);
  const Bytes original = Pattern(c.sourceSectors, c.sourceSize, 1);
  sourceDisk->Poke(4, original);
  targetDisk->Poke(8, Bytes(size_t{c.targetRegion} * c.targetSize, 0xEE));
  auto source = PlaceRaw(*sourceDisk, 4, c.sourceSectors);
  auto target = PlaceRaw(*targetDisk, 8, c.targetRegion);

  if (c.expectedSectors == 0) {
    EXPECT_EQ(ThrownMessage([&] { Copy(*source, *target); }), resizer::kResizeImpossible);
    return;
  }
  Copy(*source, *target);
  EXPECT_EQ(target->fsSectors, c.expectedSectors);
  EXPECT_EQ(target->blockCount, c.expectedSectors);
  EXPECT_EQ(target->sectorsWritten, c.expectedSectors);
  Bytes expected = original;
  expected.resize(size_t{c.expectedSectors} * c.targetSize, 0);
  EXPECT_EQ(targetDisk->Peek(8, c.expectedSectors), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RawSectorSizes,
    testing::Values(SizeCase{512, 1000, 2048, 300, 250}, SizeCase{512, 1001, 2048, 300, 251},
                    SizeCase{512, 1001, 2048, 250, 0}, SizeCase{2048, 250, 512, 1000, 1000},
                    SizeCase{2048, 250, 512, 999, 0},
                    // Two buffer loads at 2048 bytes: 4 MiB / 2048 + 1.
                    SizeCase{512, 8196, 2048, 2049, 2049}, SizeCase{512, 1000, 512, 1200, 1000}));

// Regions of 10000 sectors take two buffer loads, so the order of the loads matters.
TEST(NoFSProcessor, ShiftedCopiesOnOneDiskEqualTheOriginal) {
  constexpr uint32_t kSectors = 10000;
  constexpr uint32_t kSourceStart = 40;
  for (int shift : {10, -10}) {
    SCOPED_TRACE(shift);
    auto disk = FileDisk::InMemory(kSectors + 80);
    const Bytes original = Pattern(kSectors, 512, 5);
    disk->Poke(kSourceStart, original);
    auto source = PlaceRaw(*disk, kSourceStart, kSectors);
    auto target = PlaceRaw(*disk, kSourceStart + shift, kSectors);
    disk->ClearCalls();

    Copy(*source, *target);

    EXPECT_EQ(disk->Peek(kSourceStart + shift, kSectors), original);
    const Calls writes = Writes(*disk);
    ASSERT_EQ(writes.size(), 2u);
    // Into the source's tail: from the end backwards; in front of it: forwards.
    const uint32_t firstWritten = shift > 0 ? kSourceStart + shift + 1808 : kSourceStart + shift;
    EXPECT_EQ(writes[0].first, firstWritten);
  }
}

struct PatchCase {
  uint32_t fsType;
  bool patched;
};

class RawBootPatch : public testing::TestWithParam<PatchCase> {};

TEST_P(RawBootPatch, CopyPatchesGeometryAndHiddenSectorsOfBootSectorTypesOnly) {
  const PatchCase c = GetParam();
  auto sourceDisk = FileDisk::InMemory(300);
  auto targetDisk = FileDisk::InMemory(2300);
  const Bytes boot = BootSector(512);
  sourceDisk->Poke(63, boot);
  auto source = RecordedSource(*sourceDisk, 63, 200, c.fsType);
  auto target = PlaceRaw(*targetDisk, 2048, 250);
  FormatParameters format{};
  format.hiddenBase = 48;

  Copy(*source, *target, format);

  Bytes expected = boot;
  if (c.patched) {
    Processor::StoreLe<uint32_t>(&expected[24], GeometryWord(*targetDisk));
    Processor::StoreLe<uint32_t>(&expected[28], 2000);
  }
  EXPECT_EQ(targetDisk->Peek(2048), expected);
  EXPECT_EQ(sourceDisk->Peek(63), boot);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RawBootPatch,
    testing::Values(PatchCase{resizer::kFsFat16, true}, PatchCase{resizer::kFsFat32, true},
                    PatchCase{resizer::kFsNtfs, true}, PatchCase{resizer::kFsHpfs, true},
                    PatchCase{resizer::kFsExt2, false}, PatchCase{resizer::kFsNone, false}));

TEST(NoFSProcessor, CopyInPlaceAndUpdateBootDataTouchOnlySectorZero) {
  auto disk = FileDisk::InMemory(400);
  const Bytes boot = BootSector(512);
  disk->Poke(100, boot);
  Bytes patched = boot;
  Processor::StoreLe<uint32_t>(&patched[24], GeometryWord(*disk));
  Processor::StoreLe<uint32_t>(&patched[28], 100);

  auto source = RecordedSource(*disk, 100, 200, resizer::kFsFat32);
  auto target = PlaceRaw(*disk, 100, 200);
  disk->ClearCalls();
  Copy(*source, *target);
  EXPECT_EQ(disk->calls(), (Calls{{kSectorRead, 100, 1}, {kSectorWrite, 100, 1}}));
  EXPECT_EQ(disk->Peek(100), patched);

  // Moved elsewhere and fixed later: hidden sectors count from hiddenBase.
  auto moved = RecordedSource(*disk, 100, 200, resizer::kFsFat16);
  FormatParameters format{};
  format.hiddenBase = 40;
  format.noBootFix = 1;
  moved->UpdateBootData(format);
  EXPECT_EQ(disk->Peek(100), patched);
  format.noBootFix = 0;
  moved->UpdateBootData(format);
  Processor::StoreLe<uint32_t>(&patched[28], 60);
  EXPECT_EQ(disk->Peek(100), patched);
}

TEST(NoFSProcessor, TrackedBootSectorFollowsTheCopyOrIsDropped) {
  for (bool stillBoot : {true, false}) {
    SCOPED_TRACE(stillBoot);
    auto sourceDisk = FileDisk::InMemory(400);
    auto targetDisk = FileDisk::InMemory(600);
    const Bytes boot = BootSector(512);
    sourceDisk->Poke(106, stillBoot ? boot : Pattern(1, 512, 9));
    auto source = RecordedSource(*sourceDisk, 100, 200, resizer::kFsFat32);
    source->trackedSectors = {106, 0, 150, 5000};  // the last lies outside the region

    auto target = PlaceRaw(*targetDisk, 300, 200);
    Copy(*source, *target);

    EXPECT_EQ(target->trackedSectors[0], stillBoot ? 306u : 0u);
    EXPECT_EQ(target->trackedSectors[1], 0u);
    EXPECT_EQ(target->trackedSectors[2], 350u);
    EXPECT_EQ(target->trackedSectors[3], 0u);
    if (stillBoot) {
      // The saved boot sector counts its hidden sectors from the start of the disk.
      Bytes expected = boot;
      Processor::StoreLe<uint32_t>(&expected[24], GeometryWord(*targetDisk));
      Processor::StoreLe<uint32_t>(&expected[28], 300);
      EXPECT_EQ(targetDisk->Peek(306), expected);
    }
  }
}

TEST(NoFSProcessor, FailedTransfersReachTheCopy) {
  auto sourceDisk = FileDisk::InMemory(3000);
  auto targetDisk = FileDisk::InMemory(3000);
  auto source = PlaceRaw(*sourceDisk, 0, 2500);
  auto target = PlaceRaw(*targetDisk, 0, 2500);
  targetDisk->FailWrites(2400);
  EXPECT_EQ(ThrownMessage([&] { Copy(*source, *target); }), resizer::kWriteError);

  auto otherDisk = FileDisk::InMemory(3000);
  auto other = PlaceRaw(*otherDisk, 0, 2500);
  sourceDisk->FailReads(1000);
  EXPECT_EQ(ThrownMessage([&] { Copy(*source, *other); }), resizer::kReadError);
}

struct WipeCase {
  uint32_t sectorSize, sectors;
  Calls writes;  // relative to the region's start, 10
};

class RawFormat : public testing::TestWithParam<WipeCase> {};

TEST_P(RawFormat, WipesTheHeadAndTheLast512Bytes) {
  const WipeCase c = GetParam();
  auto disk = FileDisk::InMemory(c.sectors + 20, c.sectorSize);
  disk->Poke(10, Bytes(size_t{c.sectors} * c.sectorSize, 0xFF));
  auto raw = PlaceRaw(*disk, 10, c.sectors);
  raw->CalculateParameters(FormatParameters{}, nullptr);
  disk->ClearCalls();

  raw->Format();

  Calls expected;
  for (const auto& write : c.writes)
    expected.push_back({kSectorWrite, 10 + write.first, write.count});
  EXPECT_EQ(disk->calls(), expected);
  Bytes image(size_t{c.sectors} * c.sectorSize, 0xFF);
  for (const auto& write : c.writes) {
    std::memset(&image[size_t{write.first} * c.sectorSize], 0, size_t{write.count} * c.sectorSize);
  }
  EXPECT_EQ(disk->Peek(10, c.sectors), image);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RawFormat,
    testing::Values(WipeCase{512, 100, {{kSectorWrite, 0, 100}}},
                    WipeCase{512, 1000, {{kSectorWrite, 0, 136}, {kSectorWrite, 999, 1}}},
                    WipeCase{512, 137, {{kSectorWrite, 0, 136}, {kSectorWrite, 136, 1}}},
                    WipeCase{512, 136, {{kSectorWrite, 0, 136}}},
                    WipeCase{2048, 1000, {{kSectorWrite, 0, 34}, {kSectorWrite, 999, 1}}}));

TEST(NoFSProcessor, CalculateWithoutSourceMakesAnAllFreeArea) {
  auto disk = FileDisk::InMemory(600);
  auto raw = PlaceRaw(*disk, 100, 400);
  FormatParameters format{};
  format.hiddenBase = 30;
  raw->CalculateParameters(format, nullptr);
  EXPECT_EQ(raw->fsSectors, 400u);
  EXPECT_EQ(raw->freeBlocks, 400u);
  EXPECT_EQ(raw->hiddenSectors, 70u);

  format.minimalSize = 1;
  raw->CalculateParameters(format, nullptr);
  EXPECT_EQ(raw->fsSectors, 1u);
  EXPECT_EQ(raw->blockCount, 1u);
  EXPECT_EQ(raw->freeBlocks, 1u);

  format.blockSectorsWanted = 2;
  EXPECT_EQ(ThrownMessage([&] { raw->CalculateParameters(format, nullptr); }),
            resizer::kFormatImpossible);
}

TEST(NoFSProcessor, SetParametersTakesRegionAndSectorSize) {
  NoFSProcessor raw;
  PartitionParameters record{};
  record.sectorSize = 2048;
  record.regionSectors = 77;
  record.fsSectors = 5;  // a raw area always spans its region
  record.fsType = resizer::kFsNtfs;
  raw.SetParameters(record);
  EXPECT_EQ(raw.fsSectors, 77u);
  EXPECT_EQ(raw.blockCount, 77u);
  EXPECT_EQ(raw.sectorSize, 2048u);
  EXPECT_EQ(raw.fixBootSector, 1);

  for (auto broken : {&PartitionParameters::sectorSize, &PartitionParameters::regionSectors}) {
    PartitionParameters bad = record;
    bad.*broken = 0;
    EXPECT_EQ(ThrownMessageText([&] { raw.SetParameters(bad); }),
              "\001Internal error: invalid FS NONE partition information");
  }
}

TEST(NoFSProcessor, RegistrarFillsSlotZero) {
  resizer::RegisterNoFSProcessor();
  auto processor = resizer::CreateFSProcessor(resizer::kFsNone);
  EXPECT_EQ(processor->GetType(), resizer::kFsNone);
  EXPECT_EQ(processor->directoryCount, 0u);
  EXPECT_NE(dynamic_cast<NoFSProcessor*>(processor.get()), nullptr);
  resizer::SetFSProcessorCreator(resizer::kFsNone, nullptr);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
