#include "fsproc/generic/fs_processor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "disk/snapshot_volume.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/number_array.h"
#include "fsproc/generic/processor_factory.h"
#include "fsproc/hpfs/hpfs_processor.h"
#include "fsproc/swap/linux_swap_processor.h"
#include "fsproc/tests/recording_disk.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/snapshot_double.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::AlignedBuffer;
using fsproc_test::FrameProcessor;
using fsproc_test::ProgressLog;
using fsproc_test::RecordingDisk;
using fsproc_test::ThrownMessage;
using fsproc_test::ThrownMessageText;
using resizer::CancelFlag;
using resizer::FSProcessor;
using resizer::PartitionParameters;

// The message text after its code byte; "" when nothing was thrown.
template <class Body>
std::string Failure(Body&& body) {
  const std::string text = ThrownMessageText(body);
  return text.empty() ? text : text.substr(1);
}

constexpr uint32_t kStart = 100;

// A processor placed on sectors kStart.. of a 512-byte disk.
struct Placed {
  explicit Placed(uint32_t sectors, const CancelFlag* cancel = nullptr, uint32_t sectorSize = 512)
      : disk(kStart + sectors + 8, sectorSize), buffer(64 * 4096) {
    processor.SetPlacement(&disk, 0, kStart, sectors, cancel, ProgressLog::Record, nullptr);
  }
  RecordingDisk disk;
  FrameProcessor processor;
  AlignedBuffer buffer;
};

TEST(FSProcessor, ConstructionValues) {
  FrameProcessor a;
  FrameProcessor b;
  EXPECT_EQ(a.disk, nullptr);
  EXPECT_EQ(a.sectorSize, 0u);
  EXPECT_EQ(a.regionSectors, 1u);
  EXPECT_EQ(a.fsSectors, 1u);
  EXPECT_EQ(a.blockSectors, 1u);
  EXPECT_EQ(a.directoryCount, 1u);
  EXPECT_EQ(a.cancelFlagGiven, nullptr);
  ASSERT_NE(a.cancelFlag, nullptr);
  EXPECT_EQ(a.cancelFlag->load(), 0);
  EXPECT_EQ(a.progress(1, 2), 0);  // the empty function
  // Sixteen random bytes each: two processors sharing an id would mean no randomness at all.
  EXPECT_NE(a.volumeId, b.volumeId);
}

// A request must lie inside fsSectors: up to and including an empty one at the very end.
TEST(FSProcessor, TransfersAreCheckedAgainstTheFileSystemSize) {
  struct Case {
    bool write;
    uint32_t sector;
    uint32_t count;
    const char* failure;
  };
  const Case cases[] = {
      {false, 8, 0, ""},
      {false, 9, 0, "Internal error: attempt to read outside partition"},
      {false, 0, 9, "Internal error: attempt to read outside partition"},
      {false, 7, 2, "Internal error: attempt to read outside partition"},
      {false, 0xFFFFFFFF, 2, "Internal error: attempt to read outside partition"},
      {false, 0, 8, ""},
      {true, 8, 0, ""},
      {true, 9, 0, "Internal error: attempt to write outside partition"},
      {true, 1, 8, "Internal error: attempt to write outside partition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.write ? "write " : "read ") << c.sector << "+" << c.count);
    Placed placed(8);
    const std::string failure = Failure([&] {
      if (c.write) {
        placed.processor.WriteSectors(c.sector, c.count, placed.buffer.get());
      } else {
        placed.processor.ReadSectors(c.sector, c.count, placed.buffer.get());
      }
    });
    EXPECT_EQ(failure, c.failure);
    // A refused request never reaches the device.
    EXPECT_EQ(placed.disk.requests.size(), failure.empty() ? 1u : 0u);
  }
}

TEST(FSProcessor, TransfersGoToTheRegionAndCountWrittenSectors) {
  Placed placed(8);
  std::memset(placed.disk.Sector(kStart + 2), 0x5A, 512);
  placed.processor.ReadSectors(2, 1, placed.buffer.get());
  EXPECT_EQ(placed.buffer.get()[511], 0x5A);

  std::memset(placed.buffer.get(), 0xC3, 3 * 512);
  placed.processor.WriteSectors(5, 3, placed.buffer.get());
  EXPECT_EQ(placed.disk.Sector(kStart + 5)[0], 0xC3);
  EXPECT_EQ(placed.disk.Sector(kStart + 7)[511], 0xC3);
  EXPECT_EQ(placed.processor.sectorsWritten, 3u);

  ASSERT_EQ(placed.disk.requests.size(), 2u);
  EXPECT_EQ(placed.disk.requests[0].op, kSectorRead);
  EXPECT_EQ(placed.disk.requests[0].first, kStart + 2);
  EXPECT_EQ(placed.disk.requests[1].op, kSectorWrite);
  EXPECT_EQ(placed.disk.requests[1].first, kStart + 5);
  EXPECT_EQ(placed.disk.requests[1].count, 3u);
}

TEST(FSProcessor, ANullReadBufferIsPassedOn) {
  Placed placed(8);
  placed.processor.ReadSectors(0, 4, nullptr);
  ASSERT_EQ(placed.disk.requests.size(), 1u);
  EXPECT_EQ(placed.disk.requests[0].buffer, nullptr);
}

TEST(FSProcessor, BuffersMustBeAlignedToTheSectorSize) {
  Placed placed(8, nullptr, 4096);
  ASSERT_EQ(placed.processor.sectorSize, 4096u);
  uint8_t* aligned512 = placed.buffer.get() + 512;
  EXPECT_EQ(Failure([&] { placed.processor.ReadSectors(0, 1, aligned512); }),
            "Internal error: unaligned read");
  EXPECT_EQ(Failure([&] { placed.processor.WriteSectors(0, 1, aligned512); }),
            "Internal error: unaligned write");
  EXPECT_TRUE(placed.disk.requests.empty());
  EXPECT_EQ(Failure([&] { placed.processor.ReadSectors(0, 1, placed.buffer.get()); }), "");
}

TEST(FSProcessor, DeviceFailuresAreReadAndWriteErrors) {
  Placed placed(8);
  placed.disk.refuse = true;
  EXPECT_EQ(ThrownMessage([&] { placed.processor.ReadSectors(0, 1, placed.buffer.get()); }),
            resizer::kReadError);
  EXPECT_EQ(ThrownMessage([&] { placed.processor.WriteSectors(0, 1, placed.buffer.get()); }),
            resizer::kWriteError);
  EXPECT_EQ(placed.processor.sectorsWritten, 0u);
}

TEST(FSProcessor, ATransferWithoutADeviceIsRefused) {
  FrameProcessor processor;
  AlignedBuffer buffer(512);
  EXPECT_EQ(Failure([&] { processor.ReadSectors(0, 1, buffer.get()); }),
            "Internal error: sector transfer without a device");
}

// The cancel is seen after the transfer: the data has moved, then the copy stops.
TEST(FSProcessor, CancelIsReportedAfterTheTransfer) {
  CancelFlag cancel{0};
  Placed placed(8, &cancel);
  std::memset(placed.disk.Sector(kStart), 0x77, 512);
  placed.processor.ReadSectors(0, 1, placed.buffer.get());  // not cancelled yet

  cancel = 1;
  std::memset(placed.disk.Sector(kStart + 1), 0x78, 512);
  EXPECT_EQ(ThrownMessage([&] { placed.processor.ReadSectors(1, 1, placed.buffer.get()); }),
            resizer::kOperationCanceled);
  EXPECT_EQ(placed.buffer.get()[0], 0x78);
  EXPECT_EQ(ThrownMessage([&] { placed.processor.WriteSectors(2, 2, placed.buffer.get()); }),
            resizer::kOperationCanceled);
  EXPECT_EQ(placed.processor.sectorsWritten, 2u);
  EXPECT_EQ(placed.disk.Sector(kStart + 2)[0], 0x78);

  placed.processor.DisableCancel();
  EXPECT_EQ(ThrownMessage([&] { placed.processor.WriteSectors(4, 1, placed.buffer.get()); }),
            nullptr);
  EXPECT_EQ(placed.processor.cancelFlagGiven, &cancel);
}

TEST(FSProcessor, WithoutACancelFlagNothingCancels) {
  Placed placed(8);
  EXPECT_EQ(placed.processor.cancelFlagGiven, nullptr);
  EXPECT_EQ(ThrownMessage([&] { placed.processor.WriteSectors(0, 8, placed.buffer.get()); }),
            nullptr);
}

// Blocks of 2 sectors: 5, 6, 7 form one run, 9 another.
TEST(FSProcessor, ListedBlocksMoveInRuns) {
  Placed placed(64);
  placed.processor.blockSectors = 2;
  placed.processor.sectorsToCopy = 40;
  ProgressLog::Clear();
  const uint32_t blocks[] = {5, 6, 7, 9};
  uint8_t* data = placed.buffer.get();
  for (int i = 0; i < 4; ++i) std::memset(data + i * 1024, 0x10 + i, 1024);

  placed.processor.WriteListedBlocks(blocks, 4, data);

  const auto& requests = placed.disk.requests;
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].first, kStart + 10);
  EXPECT_EQ(requests[0].count, 6u);
  EXPECT_EQ(requests[0].buffer, data);
  EXPECT_EQ(requests[1].first, kStart + 18);
  EXPECT_EQ(requests[1].count, 2u);
  EXPECT_EQ(requests[1].buffer, data + 3 * 1024);
  EXPECT_EQ(placed.disk.Sector(kStart + 19)[0], 0x13);
  EXPECT_EQ(ProgressLog::Calls(), (std::vector<std::pair<uint32_t, uint32_t>>{{8, 40}}));

  // Reading the same list makes the same requests and reports no progress.
  std::memset(data, 0, 4 * 1024);
  placed.processor.ReadListedBlocks(blocks, 4, data);
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2].first, kStart + 10);
  EXPECT_EQ(requests[3].buffer, data + 3 * 1024);
  EXPECT_EQ(data[3 * 1024], 0x13);
  EXPECT_EQ(ProgressLog::Calls().size(), 1u);
}

TEST(FSProcessor, RunsFollowAscendingNeighboursOnly) {
  Placed placed(64);
  const uint32_t blocks[] = {3, 2, 2, 7, 8};
  placed.processor.ReadListedBlocks(blocks, 5, placed.buffer.get());
  std::vector<std::pair<uint32_t, uint32_t>> runs;
  for (const auto& r : placed.disk.requests) runs.emplace_back(r.first - kStart, r.count);
  EXPECT_EQ(runs, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 1}, {2, 1}, {2, 1}, {7, 2}}));
}

// A block number that overflows 32 bits once turned into sectors must not wrap onto sector 0.
TEST(FSProcessor, ABlockBeyondThirtyTwoBitsOfSectorsIsOutside) {
  Placed placed(64);
  placed.processor.blockSectors = 2;
  const uint32_t blocks[] = {0x80000000};
  EXPECT_EQ(Failure([&] { placed.processor.WriteListedBlocks(blocks, 1, placed.buffer.get()); }),
            "Internal error: attempt to write outside partition");
  EXPECT_TRUE(placed.disk.requests.empty());
}

TEST(FSProcessor, PlacementSettlesTheSectorSize) {
  RecordingDisk disk(16, 2048);
  const std::array<uint32_t, 4> tracked = {7, 0, 9, 0};
  CancelFlag cancel{0};
  FrameProcessor processor;
  processor.SetPlacement(&disk, 0, 4, 10, &cancel, nullptr, &tracked);
  EXPECT_EQ(processor.sectorSize, 2048u);
  EXPECT_EQ(processor.startSector, 4u);
  EXPECT_EQ(processor.regionSectors, 10u);
  EXPECT_EQ(processor.fsSectors, 10u);
  EXPECT_EQ(processor.trackedSectors, tracked);
  EXPECT_EQ(processor.cancelFlag, &cancel);
  EXPECT_EQ(processor.progress(0, 0), 0);

  EXPECT_EQ(Failure([&] { processor.SetPlacement(&disk, 512, 4, 10, nullptr, nullptr, nullptr); }),
            "Internal error: sector size does not match in SetPlacement");
  FrameProcessor calculating;
  EXPECT_EQ(
      Failure([&] { calculating.SetPlacement(nullptr, 0, 0, 10, nullptr, nullptr, nullptr); }),
      "Internal error: sector size not specified");
  calculating.SetPlacement(nullptr, 4096, 0, 10, nullptr, nullptr, nullptr);
  EXPECT_EQ(calculating.sectorSize, 4096u);
  // A device that has not been opened has no sector size to lend.
  RecordingDisk unopened(16);
  unopened.sector_size = 0;
  EXPECT_EQ(
      Failure([&] { calculating.SetPlacement(&unopened, 0, 0, 10, nullptr, nullptr, nullptr); }),
      "Internal error: sector size not specified");
}

PartitionParameters ValidRecord() {
  PartitionParameters record{};
  record.sectorSize = 512;
  record.fsSectors = 800;
  record.blockSectors = 8;
  record.blockCount = 100;
  record.badBlocks = 3;
  record.freeBlocks = 97;  // free and bad add up to blockCount exactly
  record.fileCount = 12;
  record.directoryCount = 4;
  record.fileBytes = 1234567;
  record.flags = 0x41;
  record.label[0] = 'V';
  record.volumeId[15] = 0xEE;
  record.startSector = 5555;
  record.regionSectors = 6666;
  return record;
}

TEST(FSProcessor, SetParametersEnforcesTheInvariants) {
  struct Case {
    const char* what;
    void (*spoil)(PartitionParameters&);
  };
  const Case cases[] = {
      {"one more free block", [](PartitionParameters& r) { ++r.freeBlocks; }},
      {"no sector size", [](PartitionParameters& r) { r.sectorSize = 0; }},
      {"no file-system sectors", [](PartitionParameters& r) { r.fsSectors = 0; }},
      {"no blocks", [](PartitionParameters& r) { r.blockCount = r.freeBlocks = r.badBlocks = 0; }},
      {"more bad blocks than blocks",
       [](PartitionParameters& r) {
         r.badBlocks = 101;
         r.freeBlocks = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartitionParameters record = ValidRecord();
    c.spoil(record);
    FrameProcessor processor;
    EXPECT_EQ(Failure([&] { processor.SetParameters(record); }),
              "Internal error: invalid generic partition information");
  }

  FrameProcessor processor;
  processor.SetParameters(ValidRecord());
  EXPECT_EQ(processor.blockCount, 100u);
  EXPECT_EQ(processor.freeBlocks, 97u);
  EXPECT_EQ(processor.badBlocks, 3u);
  EXPECT_EQ(processor.fsSectors, 800u);
  EXPECT_EQ(processor.fileBytes, 1234567u);
  EXPECT_EQ(processor.flags, 0x41u);
  EXPECT_EQ(processor.label[0], 'V');
  EXPECT_EQ(processor.volumeId[15], 0xEE);
  // Never the placement.
  EXPECT_EQ(processor.startSector, 0u);
  EXPECT_EQ(processor.regionSectors, 1u);
}

TEST(FSProcessor, GetParametersFillsTheCommonFieldsOnly) {
  RecordingDisk disk(kStart + 800);
  CancelFlag cancel{0};
  FrameProcessor typed(resizer::kFsHpfs);
  typed.SetPlacement(&disk, 512, kStart, 800, &cancel, nullptr, nullptr);
  typed.SetParameters(ValidRecord());
  PartitionParameters record{};
  record.metaStart = 99;  // a file system's own word: the base clears it
  record.snapshotStamp = 7;
  typed.GetParameters(record);

  EXPECT_EQ(record.fsType, resizer::kFsHpfs);
  EXPECT_EQ(record.disk, &disk);
  EXPECT_EQ(record.startSector, kStart);
  EXPECT_EQ(record.regionSectors, 800u);
  EXPECT_EQ(record.cancelFlag, &cancel);
  EXPECT_EQ(record.blockCount, 100u);
  EXPECT_EQ(record.directoryCount, 4u);
  EXPECT_EQ(record.label[0], 'V');
  EXPECT_EQ(record.metaStart, 0u);
  EXPECT_EQ(record.snapshotStamp, 0u);
}

TEST(FSProcessor, BaseOperationsOfProcessorsWithoutTheFeature) {
  FrameProcessor processor;
  resizer::FormatParameters format{};
  EXPECT_EQ(ThrownMessage([&] { processor.CreateSnapshot(); }), resizer::kSnapshotFailed);
  EXPECT_EQ(ThrownMessage([&] { processor.SetVolumeLabel(format); }),
            resizer::kUnableToSetVolumeLabel);
  std::unique_ptr<FSProcessor> self = std::make_unique<FrameProcessor>();
  std::unique_ptr<FSProcessor> second = std::make_unique<FrameProcessor>();
  EXPECT_EQ(ThrownMessage([&] { self->Merge(std::move(self), std::move(second), u"folder"); }),
            resizer::kMergeImpossible);
  EXPECT_NE(self, nullptr);  // a failed merge takes over nothing
  EXPECT_NE(second, nullptr);

  resizer::NumberArray bounds;
  bounds.Resize(3, 9);
  processor.GetRegionBounds(bounds);
  ASSERT_EQ(bounds.Count(), 1u);
  EXPECT_EQ(bounds.Get(0), 0u);
}

TEST(FSProcessor, CopiedCountAndForcedBlockSize) {
  FrameProcessor processor;
  processor.sectorsToCopy = 10;
  processor.sectorsWritten = 9;
  EXPECT_EQ(Failure([&] { processor.CheckCopiedCount(); }),
            "Internal error: number of copied sectors differs from counted");
  processor.sectorsWritten = 10;
  processor.CheckCopiedCount();

  FrameProcessor source(resizer::kFsFat32);
  source.blockSectors = 8;
  processor.fsSectors = 100;
  processor.ForceBlockSize(source);
  EXPECT_EQ(processor.blockSectors, 8u);
  EXPECT_EQ(processor.blockCount, 12u);
  EXPECT_EQ(Failure([&] { source.ForceBlockSize(processor); }),
            "Internal error: block size can be forced for FS NONE only");
}

TEST(FSProcessor, GeometryWordHoldsSectorsPerTrackAndHeads) {
  RecordingDisk disk(16);
  disk.sectors_per_track = 63;
  disk.highest_head = 254;
  FrameProcessor processor;
  processor.SetPlacement(&disk, 0, 0, 16, nullptr, nullptr, nullptr);
  EXPECT_EQ(processor.GetGeometryWord(), 0x00FF003Fu);
}

TEST(FSProcessor, SnapshotRequestsGoToTheSnapshotDevice) {
  vtest::SnapshotDouble snapshot(nullptr, 64);
  snapshot.hasStamp = false;
  FrameProcessor processor;
  processor.SetPlacement(&snapshot, 0, 0, 64, nullptr, nullptr, nullptr);
  resizer::Bitmap used;
  used.Allocate(40);
  processor.StartSnapshot(16, 8, 40, &used);
  ASSERT_TRUE(snapshot.started);
  EXPECT_EQ(snapshot.started->base, 16u);
  EXPECT_EQ(snapshot.started->sectorsPerUnit, 8u);
  EXPECT_EQ(snapshot.started->units, 40u);
  EXPECT_EQ(snapshot.started->bits, 40u);
  EXPECT_EQ(snapshot.started->words, std::vector<uint32_t>(used.Words(), used.Words() + 2));
  processor.StartSnapshot(0, 1, 64, nullptr);
  EXPECT_TRUE(snapshot.started->words.empty());

  EXPECT_EQ(processor.NextSnapshotUnit(), snapshot_volume::kNoUnit);
  snapshot.urgent = {12};
  EXPECT_EQ(processor.NextSnapshotUnit(), 12u);

  snapshot.startSucceeds = snapshot.nextSucceeds = snapshot.stampReadable = false;
  EXPECT_EQ(ThrownMessage([&] { processor.StartSnapshot(0, 1, 64, nullptr); }),
            resizer::kSnapshotFailed);
  EXPECT_EQ(ThrownMessage([&] { processor.NextSnapshotUnit(); }), resizer::kSnapshotFailed);

  Placed plain(8);
  EXPECT_EQ(ThrownMessage([&] { plain.processor.StartSnapshot(0, 1, 8, nullptr); }),
            resizer::kSnapshotFailed);
}

std::unique_ptr<FSProcessor> MakeHpfs() {
  return std::make_unique<FrameProcessor>(resizer::kFsHpfs);
}

bool HasCreator(int64_t code) {
  try {
    return resizer::CreateFSProcessor(code) != nullptr;
  } catch (const resizer::InvalidFileSystem&) {
    return false;
  }
}

// Registrations are process-wide and other cases make them: the kinds this case checks start
// without a creator and get back the real one they had, whatever order the cases run in.
class CreatorsCleared {
 public:
  CreatorsCleared()
      : hpfs(HasCreator(resizer::kFsHpfs)), swap(HasCreator(resizer::kFsLinuxSwap)) {
    resizer::SetFSProcessorCreator(resizer::kFsHpfs, nullptr);
    resizer::SetFSProcessorCreator(resizer::kFsLinuxSwap, nullptr);
  }
  ~CreatorsCleared() {
    if (hpfs) resizer::RegisterHPFSProcessor();
    if (swap) resizer::RegisterLinuxSwapProcessor();
  }

 private:
  bool hpfs;
  bool swap;
};

TEST(ProcessorFactory, CreatesRegisteredTypesOnly) {
  const CreatorsCleared cleared;
  resizer::SetFSProcessorCreator(resizer::kFsHpfs, MakeHpfs);
  std::unique_ptr<FSProcessor> created = resizer::CreateFSProcessor(resizer::kFsHpfs);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetType(), resizer::kFsHpfs);

  resizer::SetFSProcessorCreator(resizer::kFsHpfs, nullptr);
  for (int64_t code : {int64_t{11}, int64_t{-1}, int64_t{resizer::kFsHpfs},
                       int64_t{resizer::kFsLinuxSwap}, int64_t{0x100000000}}) {
    SCOPED_TRACE(code);
    bool invalidFileSystem = false;
    try {
      resizer::CreateFSProcessor(code);
    } catch (const resizer::InvalidFileSystem& error) {
      invalidFileSystem = error.Message() == resizer::kInvalidFormat;
    }
    EXPECT_TRUE(invalidFileSystem);
  }
  EXPECT_EQ(ThrownMessage([] { resizer::SetFSProcessorCreator(11, MakeHpfs); }),
            resizer::kInvalidFormat);
}

TEST(PartitionParameters, FatDataOffset) {
  struct Case {
    uint32_t type;
    uint32_t expected;
  };
  const Case cases[] = {
      {resizer::kFsFat16, 1 + 2 * 9 + 14},
      {resizer::kFsFat32, 1 + 2 * 9},
      {resizer::kFsNtfs, 0},
      {resizer::kFsNone, 0},
  };
  for (const Case& c : cases) {
    PartitionParameters record{};
    record.fsType = c.type;
    record.metaStart = 1;
    record.fatCount = 2;
    record.fatSectors = 9;
    record.rootDirSectors = 14;
    EXPECT_EQ(resizer::GetFATDataOffset(record), c.expected) << "type " << c.type;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
