#include "fsproc/generic/partition_api.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/byte_order.h"
#include "disk/snapshot_volume.h"
#include "fsproc/fsnone/no_fs_processor.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/memory_guard.h"
#include "fsproc/generic/number_array.h"
#include "fsproc/generic/processor_factory.h"
#include "fsproc/tests/recording_disk.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/file_disk.h"
#include "testing/snapshot_double.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::AlignedBuffer;
using fsproc_test::ThrownMessage;
using resizer::CancelFlag;
using resizer::ErrorText;
using resizer::FormatParameters;
using resizer::FSProcessor;
using resizer::PartitionParameters;
using vtest::FileDisk;
using Events = std::vector<std::string>;

// What the double of one type code does. Every operation is logged as "<type>:<operation>".
struct Script {
  enum class Superblock { kReject, kRecognise, kBroken };
  Superblock superblock = Superblock::kReject;
  ErrorText loadFailure = nullptr;
  bool labelNeedsNewLayout = false;
  uint32_t labelWrites = 0;
  ErrorText labelFailure = nullptr;
  ErrorText calculateFailure = nullptr;
  uint32_t resizeWrites = 0;
  bool resizeNeedsNewLayout = false;
  ErrorText resizeFailure = nullptr;
};

std::array<Script, resizer::kFsTypeCount> scripts;
Events events;
FormatParameters lastFormat;  // as the last CalculateParameters saw it

void Log(uint32_t type, const std::string& operation) {
  events.push_back(std::to_string(type) + ":" + operation);
}

std::string LabelText(const std::array<uint8_t, resizer::kLabelBytes>& label) {
  return reinterpret_cast<const char*>(label.data());
}

class DoubleProcessor : public FSProcessor {
 public:
  explicit DoubleProcessor(uint32_t type) : type_(type), script_(scripts[type]) {}

  uint32_t GetType() const override { return type_; }

  void ReadSuperblock() override {
    Log(type_, "ReadSuperblock");
    if (script_.superblock == Script::Superblock::kReject) throw resizer::InvalidFileSystem();
    if (script_.superblock == Script::Superblock::kBroken) {
      throw resizer::ErrorInSuperblock(resizer::kInvalidPartitionSize);
    }
    blockCount = fsSectors;
  }

  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override {
    Log(type_, "Load(" + std::to_string(mode) + (stored ? ",stored)" : ")"));
    if (script_.loadFailure) throw resizer::Error(script_.loadFailure);
  }

  void CreateSnapshot() override { Log(type_, "CreateSnapshot"); }

  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override {
    Log(type_, "Calculate(" + (source ? std::to_string(source->GetType()) : "-") + ")");
    lastFormat = format;
    if (script_.calculateFailure) throw resizer::Error(script_.calculateFailure);
    if (format.labelGiven) label = format.label;
    blockCount = fsSectors;
  }

  void Resize(FSProcessor& source) override {
    const bool uncancellable = cancelFlagGiven && cancelFlag != cancelFlagGiven &&
                               source.cancelFlagGiven &&
                               source.cancelFlag != source.cancelFlagGiven;
    Log(type_, "Resize(" + std::to_string(source.GetType()) + (uncancellable ? ",fixed)" : ")"));
    Write(script_.resizeWrites);
    if (script_.resizeNeedsNewLayout) throw resizer::ResizeRequired();
    if (script_.resizeFailure) throw resizer::Error(script_.resizeFailure);
  }

  void Format() override { Log(type_, "Format"); }
  void UpdateBootData(const FormatParameters&) override { Log(type_, "UpdateBootData"); }

  void SetParameters(const PartitionParameters& parameters) override {
    Log(type_, "SetParameters");
    FSProcessor::SetParameters(parameters);
  }

  void SetVolumeLabel(const FormatParameters& format) override {
    Log(type_, "SetVolumeLabel");
    Write(script_.labelWrites);
    if (script_.labelNeedsNewLayout) throw resizer::ResizeRequired();
    if (script_.labelFailure) throw resizer::Error(script_.labelFailure);
    label = format.label;
  }

  void GetBitmap(resizer::Bitmap& used) override {
    Log(type_, "GetBitmap");
    used.Allocate(blockCount);
  }

  void GetRegionBounds(resizer::NumberArray& bounds) override {
    Log(type_, "GetRegionBounds");
    FSProcessor::GetRegionBounds(bounds);
  }

  std::unique_ptr<FSProcessor> Merge(std::unique_ptr<FSProcessor>&& self,
                                     std::unique_ptr<FSProcessor>&&,
                                     const char16_t* folder) override {
    Log(type_, folder ? "Merge(folder)" : "Merge(none)");
    return std::move(self);
  }

 private:
  void Write(uint32_t sectors) {
    if (sectors == 0) return;
    AlignedBuffer zeros(size_t{sectors} * sectorSize);
    WriteSectors(0, sectors, zeros.get());
  }

  uint32_t type_;
  const Script& script_;
};

template <size_t kType>
std::unique_ptr<FSProcessor> CreateDouble() {
  return std::make_unique<DoubleProcessor>(kType);
}

constexpr auto kDoubleCreators = []<size_t... kTypes>(std::index_sequence<kTypes...>) {
  return std::array<resizer::FSProcessorCreator, sizeof...(kTypes)>{&CreateDouble<kTypes>...};
}
(std::make_index_sequence<resizer::kFsTypeCount>{});

constexpr uint32_t kSourceStart = 100;
constexpr uint32_t kSourceSectors = 1000;

// Doubles in slots 1..10, the real raw processor in slot 0; the factory is emptied again
// afterwards.
class PartitionApi : public testing::Test {
 protected:
  void SetUp() override {
    scripts = {};
    events.clear();
    lastFormat = {};
    resizer::RegisterNoFSProcessor();
    for (uint32_t type = 1; type < resizer::kFsTypeCount; ++type) {
      resizer::SetFSProcessorCreator(type, kDoubleCreators[type]);
    }
  }
  void TearDown() override {
    for (uint32_t type = 0; type < resizer::kFsTypeCount; ++type) {
      resizer::SetFSProcessorCreator(type, nullptr);
    }
  }

  PartitionParameters Partition(uint32_t start, uint32_t sectors, uint32_t fsType = 0,
                                uint8_t probe = 0) {
    PartitionParameters record{};
    record.disk = disk_.get();
    record.sectorSize = 512;
    record.startSector = start;
    record.regionSectors = sectors;
    record.fsType = fsType;
    record.probe = probe;
    record.cancelFlag = &cancel_;
    return record;
  }
  PartitionParameters Source(uint32_t fsType = resizer::kFsFat16) {
    return Partition(kSourceStart, kSourceSectors, fsType);
  }
  // A stored record as a query leaves it.
  PartitionParameters Stored(uint32_t fsType = resizer::kFsFat16) {
    PartitionParameters record = Source(fsType);
    record.fsSectors = record.blockCount = kSourceSectors;
    record.blockSectors = 1;
    return record;
  }
  static FormatParameters Format(uint32_t fsType = resizer::kFsFat32) {
    FormatParameters format{};
    format.fsType = fsType;
    return format;
  }
  static Events Tried(const Events& log) {
    Events tried;
    for (const auto& event : log) {
      if (event.ends_with(":ReadSuperblock")) tried.push_back(event.substr(0, event.find(':')));
    }
    return tried;
  }

  std::unique_ptr<FileDisk> disk_ = FileDisk::InMemory(4096);
  CancelFlag cancel_{0};  // given to every record, never set
};

struct ProbeCase {
  uint32_t hint;
  uint8_t probe;
  uint32_t recognising;  // 0: none of the doubles
  ErrorText result;
  uint32_t type;
  Events tried;
};

TEST_F(PartitionApi, ProbeTakesTheHintFirstThenEveryOtherCode) {
  const ProbeCase cases[] = {
      {6, 1, 8, nullptr, 8, {"6", "1", "2", "4", "5", "7", "8"}},
      {6, 0, 8, resizer::kInvalidFormat, 0, {"6"}},
      {6, 1, 0, resizer::kInvalidFormat, 0, {"6", "1", "2", "4", "5", "7", "8", "9", "10"}},
      {0, 1, 0, nullptr, 0, {"1", "2", "4", "5", "6", "7", "8", "9", "10"}},
      {8, 0, 8, nullptr, 8, {"8"}},
  };
  resizer::SetFSProcessorCreator(3, nullptr);  // an unregistered type is passed over
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.hint * 10 + c.probe);
    scripts = {};
    events.clear();
    if (c.recognising) scripts[c.recognising].superblock = Script::Superblock::kRecognise;
    PartitionParameters record = Partition(kSourceStart, kSourceSectors, c.hint, c.probe);
    record.snapshotStamp = 42;

    EXPECT_EQ(resizer::GetPartitionParameters(record), c.result);

    EXPECT_EQ(Tried(events), c.tried);
    EXPECT_EQ(record.fsType, c.type);
    EXPECT_EQ(record.errorMessage, c.result);
    EXPECT_EQ(record.fsSectors, kSourceSectors);
    EXPECT_EQ(record.snapshotStamp, 42u);
    if (c.result) {
      EXPECT_EQ(record.probe, 0);
    }
  }
}

TEST_F(PartitionApi, BrokenSuperblockRecordsTheTypeThatRecognisedIt) {
  scripts[7].superblock = Script::Superblock::kBroken;
  scripts[8].superblock = Script::Superblock::kRecognise;
  PartitionParameters record = Partition(kSourceStart, kSourceSectors, 0, 1);
  record.loaded = 1;

  EXPECT_EQ(resizer::GetPartitionParameters(record), resizer::kInvalidPartitionSize);

  EXPECT_EQ(Tried(events), (Events{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(record.fsType, 7u);
  EXPECT_EQ(record.errorMessage, resizer::kInvalidPartitionSize);
  EXPECT_EQ(record.probe, 0);
  EXPECT_EQ(record.loaded, 0);

  // The next query opens the recorded type directly.
  events.clear();
  EXPECT_EQ(resizer::GetPartitionParameters(record), resizer::kInvalidPartitionSize);
  EXPECT_EQ(Tried(events), (Events{"7"}));
}

struct FlagCase {
  const char* name;
  std::function<ErrorText(PartitionParameters& source, PartitionParameters& stored,
                          PartitionParameters& target, FormatParameters& format)>
      call;
  Events expected;
};

TEST_F(PartitionApi, EntryPointsRunTheProcessorsInTheirOrder) {
  static const char16_t kFolder[] = u"data";
  const FlagCase cases[] = {
      {"get",
       [](auto& s, auto&, auto&, auto&) { return resizer::GetPartitionParameters(s); },
       {"8:ReadSuperblock"}},
      {"scan",
       [](auto& s, auto&, auto&, auto&) { return resizer::ScanPartitionParameters(s); },
       {"8:ReadSuperblock", "8:Load(1)"}},
      {"load",
       [](auto& s, auto&, auto&, auto&) { return resizer::LoadPartitionParameters(s); },
       {"8:ReadSuperblock", "8:Load(0)"}},
      {"load image",
       [](auto& s, auto&, auto&, auto&) {
         return ThrownMessage([&] { resizer::LoadImagePartitionParameters(s); });
       },
       {"8:ReadSuperblock", "8:Load(4)"}},
      {"calculate format",
       [](auto&, auto&, auto& t, auto& f) { return resizer::CalculateFormatParameters(t, f); },
       {"9:Calculate(-)"}},
      {"format",
       [](auto&, auto&, auto& t, auto& f) { return resizer::FormatPartition(t, f); },
       {"9:Calculate(-)", "9:Format"}},
      {"calculate copy",
       [](auto&, auto& st, auto& t, auto& f) { return resizer::CalculateCopyParameters(t, st, f); },
       {"8:SetParameters", "9:Calculate(8)"}},
      {"copy",
       [](auto& s, auto&, auto& t, auto& f) { return resizer::CopyPartition(t, s, f, nullptr); },
       {"8:ReadSuperblock", "8:Load(0)", "9:Calculate(8)", "9:Resize(8)"}},
      {"restore",
       [](auto& s, auto&, auto& t, auto& f) {
         return ThrownMessage([&] { resizer::RestorePartitionFromImage(t, s, f); });
       },
       {"8:ReadSuperblock", "8:Load(4)", "9:Calculate(8)", "9:Resize(8)"}},
      {"label",
       [](auto& s, auto&, auto&, auto& f) {
         return resizer::SetPartitionVolumeLabel(s, f, nullptr);
       },
       {"8:ReadSuperblock", "8:SetVolumeLabel"}},
      {"boot data",
       [](auto&, auto& st, auto&, auto& f) {
         return ThrownMessage([&] { resizer::UpdatePartitionBootData(st, f); });
       },
       {"8:SetParameters", "8:UpdateBootData"}},
      {"bitmap",
       [](auto& s, auto&, auto&, auto&) {
         resizer::NumberArray bounds;
         resizer::Bitmap used;
         return ThrownMessage([&] { resizer::GetPartitionBitmap(s, bounds, used, false); });
       },
       {"8:ReadSuperblock", "8:Load(1)", "8:GetBitmap", "8:GetRegionBounds"}},
      {"bitmap for image",
       [](auto& s, auto&, auto&, auto&) {
         resizer::NumberArray bounds;
         resizer::Bitmap used;
         return ThrownMessage([&] { resizer::GetPartitionBitmap(s, bounds, used, true); });
       },
       {"8:ReadSuperblock", "8:Load(3)", "8:GetBitmap", "8:GetRegionBounds"}},
      {"calculate merge",
       [](auto&, auto& st, auto& t, auto& f) {
         PartitionParameters second = st;
         return resizer::CalculateMergeParameters(t, st, second, f);
       },
       {"8:SetParameters", "8:SetParameters", "8:Merge(none)", "9:Calculate(8)"}},
      {"merge",
       [](auto& s, auto&, auto& t, auto& f) {
         PartitionParameters second = s;
         f.mergeFolder = kFolder;
         return resizer::MergePartitions(t, s, second, f, nullptr);
       },
       {"8:ReadSuperblock", "8:Load(0)", "8:ReadSuperblock", "8:Load(0)", "8:Merge(folder)",
        "9:Calculate(8)", "9:Resize(8)"}},
  };
  scripts[8].superblock = Script::Superblock::kRecognise;
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    PartitionParameters source = Source();
    PartitionParameters stored = Stored();
    PartitionParameters target = Partition(2000, 1000);
    FormatParameters format = Format();
    EXPECT_EQ(c.call(source, stored, target, format), nullptr);
    EXPECT_EQ(events, c.expected);
  }
}

TEST_F(PartitionApi, QueriesFillTheRecordAndReuseAFullLoadOfTheSameType) {
  scripts[8].superblock = Script::Superblock::kRecognise;
  PartitionParameters record = Source();
  record.errorMessage = resizer::kReadError;

  EXPECT_EQ(resizer::LoadPartitionParameters(record), nullptr);
  EXPECT_EQ(record.fsType, 8u);
  EXPECT_EQ(record.loaded, 1);
  EXPECT_EQ(record.errorMessage, nullptr);
  EXPECT_EQ(record.disk, disk_.get());
  EXPECT_EQ(record.startSector, kSourceStart);

  events.clear();
  EXPECT_EQ(resizer::LoadPartitionParameters(record), nullptr);
  EXPECT_EQ(events, (Events{"8:ReadSuperblock", "8:Load(0,stored)"}));

  // A copy of the loaded record takes its load as the target's.
  PartitionParameters target = Partition(2000, 1000);
  FormatParameters format = Format();
  EXPECT_EQ(resizer::CalculateCopyParameters(target, record, format), nullptr);
  EXPECT_EQ(target.loaded, 1);
  EXPECT_EQ(target.fsType, 9u);
  record.loaded = 0;
  EXPECT_EQ(resizer::CalculateCopyParameters(target, record, format), nullptr);
  EXPECT_EQ(target.loaded, 0);
}

TEST_F(PartitionApi, FailedLoadIsRecordedButACancelLeavesTheRecordAlone) {
  scripts[8].superblock = Script::Superblock::kRecognise;
  PartitionParameters record = Source();
  record.loaded = 1;
  record.probe = 1;
  record.errorMessage = resizer::kReadError;
  record.label[0] = 'X';
  record.snapshotStamp = 9;

  scripts[8].loadFailure = resizer::kOperationCanceled;
  EXPECT_EQ(resizer::LoadPartitionParameters(record), resizer::kOperationCanceled);
  EXPECT_EQ(record.fsType, 8u);
  EXPECT_EQ(record.probe, 1);
  EXPECT_EQ(record.loaded, 1);
  EXPECT_EQ(record.errorMessage, resizer::kReadError);
  EXPECT_EQ(record.fsSectors, 0u);
  EXPECT_EQ(record.label[0], 'X');
  EXPECT_EQ(record.snapshotStamp, 9u);

  scripts[8].loadFailure = resizer::kFatCorrupted;
  EXPECT_EQ(resizer::LoadPartitionParameters(record), resizer::kFatCorrupted);
  EXPECT_EQ(record.fsType, 8u);
  EXPECT_EQ(record.probe, 0);
  EXPECT_EQ(record.loaded, 0);
  EXPECT_EQ(record.errorMessage, resizer::kFatCorrupted);
  EXPECT_EQ(record.snapshotStamp, 9u);
}

struct ChangedCase {
  uint32_t targetStart;
  uint32_t writes;
  ErrorText failure;
  uint8_t changed;
  const char* resize;
};

TEST_F(PartitionApi, ChangedFlagMarksAFailedOverlappingCopyThatHasWritten) {
  const ChangedCase cases[] = {
      {600, 1, resizer::kWriteError, 1, "9:Resize(8,fixed)"},
      {600, 0, resizer::kReadError, 0, "9:Resize(8,fixed)"},
      {50, 2, resizer::kWriteError, 1, "9:Resize(8,fixed)"},
      {600, 3, nullptr, 0, "9:Resize(8,fixed)"},
      {2000, 1, resizer::kWriteError, 0, "9:Resize(8)"},  // the source is intact
  };
  scripts[8].superblock = Script::Superblock::kRecognise;
  for (const ChangedCase& c : cases) {
    SCOPED_TRACE(c.targetStart * 10 + c.writes);
    events.clear();
    scripts[9].resizeWrites = c.writes;
    scripts[9].resizeFailure = c.failure;
    PartitionParameters source = Source();
    PartitionParameters target = Partition(c.targetStart, kSourceSectors);
    FormatParameters format = Format();
    uint8_t changed = 7;

    EXPECT_EQ(resizer::CopyPartition(target, source, format, &changed), c.failure);

    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(events.back(), c.resize);
  }
}

TEST_F(PartitionApi, RawCopyIgnoresTheFileSystemAndMovesEverySector) {
  scripts[8].superblock = Script::Superblock::kRecognise;
  std::vector<uint8_t> original(size_t{kSourceSectors} * 512);
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 13 + i / 512);
  disk_->Poke(kSourceStart, original);
  PartitionParameters source = Source();
  PartitionParameters target = Partition(kSourceStart + 10, kSourceSectors);
  FormatParameters format = Format(resizer::kFsNone);
  uint8_t changed = 0;

  EXPECT_EQ(resizer::CopyPartition(target, source, format, &changed), nullptr);

  EXPECT_EQ(events, Events{});
  // The recorded FAT type still asks for its boot sector to be placed anew.
  std::vector<uint8_t> expected = original;
  Processor::StoreLe<uint32_t>(&expected[24], uint32_t{disk_->sectors_per_track} |
                                                  (uint32_t{disk_->highest_head} + 1) << 16);
  Processor::StoreLe<uint32_t>(&expected[28], kSourceStart + 10);
  EXPECT_EQ(disk_->Peek(kSourceStart + 10, kSourceSectors), expected);
  EXPECT_EQ(target.fsType, 0u);
  EXPECT_EQ(target.fsSectors, kSourceSectors);
  EXPECT_EQ(target.loaded, 1);
  EXPECT_EQ(changed, 0);
}

TEST_F(PartitionApi, MergeCopyNeedsAFolderName) {
  scripts[8].superblock = Script::Superblock::kRecognise;
  static const char16_t kEmpty[] = u"";
  for (const char16_t* folder : {static_cast<const char16_t*>(nullptr), kEmpty}) {
    events.clear();
    PartitionParameters first = Source();
    PartitionParameters second = Source();
    PartitionParameters target = Partition(2000, 1000);
    FormatParameters format = Format();
    format.mergeFolder = folder;
    ErrorText result = resizer::MergePartitions(target, first, second, format, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, "\001Internal error: merge directory name not specified");
    EXPECT_EQ(events, Events{});
  }
}

TEST_F(PartitionApi, MergeWithoutTheSecondDriveIsRefusedBeforeAnythingOpens) {
  scripts[8].superblock = Script::Superblock::kRecognise;
  PartitionParameters first = Source();
  PartitionParameters second = Source();
  second.disk = nullptr;
  PartitionParameters target = Partition(2000, 1000);
  FormatParameters format = Format();
  format.mergeFolder = u"folder";
  ErrorText result = resizer::MergePartitions(target, first, second, format, nullptr);
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result, "\001Internal error: source drive not specified");
  EXPECT_EQ(events, Events{});
}

struct LabelCase {
  const char* name;
  uint32_t type;
  Script retry;  // what the target of the retry does
  ErrorText result;
  Events expected;
};

TEST_F(PartitionApi, LabelNeedingANewLayoutIsCopiedOntoItselfInItsOwnType) {
  const LabelCase cases[] = {
      {"copied",
       8,
       {},
       nullptr,
       {"8:ReadSuperblock", "8:SetVolumeLabel", "8:ReadSuperblock", "8:Load(0)", "8:Calculate(8)",
        "8:Resize(8,fixed)"}},
      {"raw", 0, {}, resizer::kUnableToSetVolumeLabel, {"0:ReadSuperblock", "0:SetVolumeLabel"}},
      {"no layout",
       8,
       {.calculateFailure = resizer::kResizeImpossible},
       resizer::kUnableToSetVolumeLabel,
       {"8:ReadSuperblock", "8:SetVolumeLabel", "8:ReadSuperblock", "8:Load(0)", "8:Calculate(8)"}},
      {"still no room",
       8,
       {.resizeNeedsNewLayout = true},
       resizer::kUnableToSetVolumeLabel,
       {"8:ReadSuperblock", "8:SetVolumeLabel", "8:ReadSuperblock", "8:Load(0)", "8:Calculate(8)",
        "8:Resize(8,fixed)"}},
      {"write error",
       8,
       {.resizeWrites = 1, .resizeFailure = resizer::kWriteError},
       resizer::kWriteError,
       {"8:ReadSuperblock", "8:SetVolumeLabel", "8:ReadSuperblock", "8:Load(0)", "8:Calculate(8)",
        "8:Resize(8,fixed)"}},
  };
  resizer::SetFSProcessorCreator(0, kDoubleCreators[0]);
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    lastFormat = {};
    scripts = {};
    scripts[c.type] = c.retry;
    scripts[c.type].superblock = Script::Superblock::kRecognise;
    scripts[c.type].labelNeedsNewLayout = true;
    PartitionParameters partition = Source(c.type);
    FormatParameters format = Format(resizer::kFsNone);
    format.labelGiven = 1;
    std::memcpy(format.label.data(), "NEW", 3);
    format.hiddenBase = 63;
    format.formatFlag = 1;
    uint8_t changed = 7;

    EXPECT_EQ(resizer::SetPartitionVolumeLabel(partition, format, &changed), c.result);

    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(changed, c.expected.size() > 4 && c.retry.resizeWrites ? 1 : 0);
    if (c.expected.size() > 4) {
      // The retry's format record: the partition's own type and the label, nothing else.
      EXPECT_EQ(lastFormat.fsType, c.type);
      EXPECT_EQ(lastFormat.labelGiven, 1);
      EXPECT_EQ(LabelText(lastFormat.label), "NEW");
      EXPECT_EQ(lastFormat.hiddenBase, 0u);
      EXPECT_EQ(lastFormat.formatFlag, 0);
    }
    if (!c.result) {
      EXPECT_EQ(partition.fsType, c.type);
      EXPECT_EQ(LabelText(partition.label), "NEW");
    }
  }
}

TEST_F(PartitionApi, LabelChangeReportsWhetherItWroteBeforeFailing) {
  scripts[8].superblock = Script::Superblock::kRecognise;
  for (uint32_t writes : {0u, 1u}) {
    SCOPED_TRACE(writes);
    scripts[8].labelWrites = writes;
    scripts[8].labelFailure = resizer::kWriteError;
    PartitionParameters partition = Source();
    FormatParameters format = Format();
    uint8_t changed = 7;
    EXPECT_EQ(resizer::SetPartitionVolumeLabel(partition, format, &changed), resizer::kWriteError);
    EXPECT_EQ(changed, writes);
  }

  scripts[8].labelFailure = nullptr;
  PartitionParameters partition = Source();
  FormatParameters format = Format();
  std::memcpy(format.label.data(), "DATA", 4);
  EXPECT_EQ(resizer::SetPartitionVolumeLabel(partition, format, nullptr), nullptr);
  EXPECT_EQ(LabelText(partition.label), "DATA");
}

TEST_F(PartitionApi, ResizeRequiredOutsideALabelChangeIsAnInternalError) {
  scripts[8].superblock = Script::Superblock::kRecognise;
  scripts[9].resizeNeedsNewLayout = true;
  PartitionParameters source = Source();
  PartitionParameters target = Partition(2000, 1000);
  FormatParameters format = Format();
  ErrorText result = resizer::CopyPartition(target, source, format, nullptr);
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result, "\001Internal error: unexpected ResizeRequired exception");
}

TEST_F(PartitionApi, MissingDevicesAreInternalErrors) {
  PartitionParameters partition{};
  partition.regionSectors = 10;
  ErrorText result = resizer::GetPartitionParameters(partition);
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result, "\001Internal error: source drive not specified");
  EXPECT_EQ(partition.errorMessage, result);

  resizer::NumberArray bounds;
  resizer::Bitmap used;
  try {
    resizer::GetPartitionBitmap(partition, bounds, used, false);
    ADD_FAILURE() << "no device accepted";
  } catch (const resizer::Error& error) {
    EXPECT_STREQ(error.Message(), "\001Internal error: snapshot drive not specified");
  }

  PartitionParameters target{};
  target.sectorSize = 512;
  target.regionSectors = 10;
  FormatParameters format = Format(resizer::kFsNone);
  result = resizer::FormatPartition(target, format);
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result, "\001Internal error: destination drive not specified");
  // A calculation needs no device.
  EXPECT_EQ(resizer::CalculateFormatParameters(target, format), nullptr);
  EXPECT_EQ(target.fsSectors, 10u);
}

struct MissingRecordCase {
  const char* name;
  uint32_t flags;
  bool format, target, bitmap;
};

// A flag word whose records are not all there is refused before any processor runs.
TEST_F(PartitionApi, MissingRecordsAreRefusedBeforeAnyProcessorRuns) {
  const MissingRecordCase cases[] = {
      {"merge copy without format", 0x18100, false, true, true},
      {"label without target", 0x1100, true, false, true},
      {"bitmap without bitmap", 0x40100, true, true, false},
  };
  scripts[8].superblock = Script::Superblock::kRecognise;
  for (const MissingRecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    PartitionParameters first = Source();
    PartitionParameters second = Source();
    PartitionParameters target = Partition(2000, 1000);
    FormatParameters format = Format();
    resizer::NumberArray bounds;
    resizer::Bitmap used;
    ErrorText result = resizer::RunGuarded([&] {
      resizer::ProcessPartition(c.flags, c.format ? &format : nullptr, &first, &second,
                                c.target ? &target : nullptr, nullptr, &bounds,
                                c.bitmap ? &used : nullptr);
    });
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, "\001Internal error: record missing for the partition operation");
    EXPECT_EQ(events, Events{});
  }
}

TEST_F(PartitionApi, BitmapSeesTheSnapshotAsAWholeDevice) {
  scripts[8].superblock = Script::Superblock::kRecognise;
  PartitionParameters partition = Source();
  resizer::NumberArray bounds;
  resizer::Bitmap used;
  resizer::GetPartitionBitmap(partition, bounds, used, true);
  EXPECT_EQ(partition.startSector, 0u);
  EXPECT_EQ(partition.regionSectors, 4096u);
  EXPECT_EQ(used.Size(), 4096u);
  EXPECT_EQ(bounds.Count(), 1u);
}

// A snapshot device over a plain disk in memory.
struct MemorySnapshot {
  explicit MemorySnapshot(uint32_t sectors) : disk(sectors), snapshot(&disk, sectors) {
    snapshot.stamp = 77;
    snapshot.unitSectors = 8;
    snapshot.lendsBuffer = false;
  }
  fsproc_test::RecordingDisk disk;
  vtest::SnapshotDouble snapshot;
};

TEST_F(PartitionApi, QueryOnSnapshotKeepsThePartitionsPlaceAndTheStamp) {
  scripts[8].superblock = Script::Superblock::kRecognise;
  MemorySnapshot memory(600);  // shorter than the partition
  vtest::SnapshotDouble& snapshot = memory.snapshot;
  for (bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace);
    events.clear();
    snapshot.inPlace = inPlace;
    PartitionParameters partition = Source();
    EXPECT_EQ(resizer::GetPartitionParametersOnSnapshot(partition, &snapshot), nullptr);
    EXPECT_EQ(events, (Events{"8:ReadSuperblock", inPlace ? "8:Load(0)" : "8:CreateSnapshot"}));
    EXPECT_EQ(partition.disk, disk_.get());
    EXPECT_EQ(partition.startSector, kSourceStart);
    EXPECT_EQ(partition.regionSectors, kSourceSectors);
    EXPECT_EQ(partition.fsSectors, 600u);
    EXPECT_EQ(partition.fsType, 8u);
    EXPECT_EQ(partition.loaded, 1);
    EXPECT_EQ(partition.snapshotStamp, 77u);
  }

  snapshot.stampReadable = false;
  PartitionParameters partition = Source();
  partition.probe = 1;
  EXPECT_EQ(resizer::GetPartitionParametersOnSnapshot(partition, &snapshot),
            resizer::kSnapshotFailed);
  EXPECT_EQ(partition.errorMessage, resizer::kSnapshotFailed);
  EXPECT_EQ(partition.probe, 0);
  EXPECT_EQ(partition.disk, disk_.get());
  EXPECT_EQ(resizer::GetPartitionParametersOnSnapshot(partition, nullptr),
            resizer::kSnapshotFailed);
}

}  // namespace

// Success means the target holds the result for good: the flush comes after the last write,
// and a flush that fails is a write error.
TEST_F(PartitionApi, FormatCopyAndBootUpdateFlushTheTargetBeforeReportingSuccess) {
  disk_->Poke(kSourceStart, std::vector<uint8_t>(size_t{kSourceSectors} * 512, 0x5A));
  using Run = std::function<ErrorText()>;
  struct Case {
    const char* name;
    Run run;
  };
  const Case cases[] = {
      {"format",
       [this] {
         PartitionParameters target = Partition(kSourceStart + 2000, kSourceSectors);
         FormatParameters format = Format(resizer::kFsNone);
         return resizer::FormatPartition(target, format);
       }},
      {"copy",
       [this] {
         PartitionParameters source = Source();
         PartitionParameters target = Partition(kSourceStart + 2000, kSourceSectors);
         FormatParameters format = Format(resizer::kFsNone);
         return resizer::CopyPartition(target, source, format, nullptr);
       }},
      {"boot update",
       [this] {
         PartitionParameters stored = Stored();
         FormatParameters format = Format(resizer::kFsNone);
         return ThrownMessage([&] { resizer::UpdatePartitionBootData(stored, format); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool fails : {false, true}) {
      disk_->FailFlushes(fails);
      const uint32_t before = disk_->flushes();
      const ErrorText result = c.run();
      EXPECT_EQ(result, fails ? resizer::kWriteError : nullptr);
      EXPECT_GT(disk_->flushes(), before);
      EXPECT_EQ(disk_->written_before_last_flush(), disk_->sectors_written())
          << "a write after the flush";
    }
  }
}

}  // namespace VELMORA_TEST_FILE
