// The GUI processor over the scripted engine: the engine commands of every prepare/apply pair,
// prepares whose lock is refused, the selection after a delete, the snapshot, the file-system
// manager and the notice bracket around an operation.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_fs_manager.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/tests/da_fixture.h"
#include "operations/catalogue_texts.h"

namespace VELMORA_TEST_FILE {
namespace {

using Commands = std::vector<std::pair<int, intptr_t>>;
// A command value that the table does not compare (a label buffer's address).
constexpr intptr_t kAnyValue = -77;
constexpr intptr_t kPartition = 0x501;
constexpr intptr_t kDisk = 0x601;

// The scripted engine that also counts the queries read.
class CountingEngine : public DaProcessor::testing::ScriptedEngine {
 public:
  intptr_t Query(int id) override {
    ++queriesRead;
    return ScriptedEngine::Query(id);
  }
  std::atomic<int> queriesRead{0};
};

class ProcessorTest : public datest::DaAppTest {
 protected:
  void SetUp() override {
    DaAppTest::SetUp();
    // The pending operation as the engine reports it.
    engine.queries = {
        {da_qry::kPartitionHandle, 0x51},
        {da_qry::kResultStart, 1000},
        {da_qry::kResultSize, 2000},
        {da_qry::kStart, 3000},
        {da_qry::kSize, 4000},
        {da_qry::kFsType, 9},
        {da_qry::kIsPrimary, 1},
        {da_qry::kDiskHandle, 0x74},
        {da_qry::kCurrentDisk, 0x42},
        {da_qry::kRootDirEntries, 512},
        {da_qry::kFsWordB, 7},
        {da_qry::kDriveLetter, 'E'},
        {da_qry::kPartitionType, 0x0c},
        {da_qry::kUserWord, 5},
        {da_qry::kBlockSectors, 8},
        {da_qry::kPendingBlockSectors, 1},
        {da_qry::kPlaced, 1},
    };
    for (int lock : {da_cmd::kLockVolume, da_cmd::kLockDiskRoot, da_cmd::kLockDiskPartitions})
      engine.command_answers[lock] = 1;
    // The engine takes the label buffers over.
    engine.command_effects[da_cmd::kSetLabel] = [](intptr_t text) {
      delete[] reinterpret_cast<uint8_t*>(text);
    };
    browser = std::make_unique<FXVDaBrowser>(&da(), nullptr, 0);
    processor = std::make_unique<FXVDaProcessor>(browser.get(), nullptr, 0);
  }
  void TearDown() override {
    processor.reset();
    browser.reset();
    DaAppTest::TearDown();
  }
  // A processor of its own over the browser.
  std::unique_ptr<FXVDaProcessor> another() {
    return std::make_unique<FXVDaProcessor>(browser.get(), nullptr, 0);
  }

  // The commands sent, with label buffers' addresses and marks' text pointers made comparable.
  Commands sent() {
    Commands result = engine.Commands();
    for (auto& [code, value] : result) {
      if (code == da_cmd::kSetLabel) value = kAnyValue;
      if (code == da_cmd::kStepMark) value = markSlotOf(value);
    }
    return result;
  }

  static intptr_t markSlotOf(intptr_t text) {
    for (int slot = 2440; slot <= 2461; ++slot)
      if (DaProcessor::CatalogTextOrEmpty(slot) == reinterpret_cast<const char16_t*>(text))
        return slot;
    return 0;
  }

  CountingEngine engine;
  std::unique_ptr<FXVDaBrowser> browser;
  std::unique_ptr<FXVDaProcessor> processor;
};

// The apply frame around the edits: drop the pending operation, save point, batch on, the mark,
// the selection; then back to the save point and drop again.
Commands framed(intptr_t mark, Commands select, Commands edits, bool finishFirst = true) {
  Commands result;
  if (finishFirst) result.push_back({da_cmd::kFinishPending, 0});
  result.insert(result.end(), {{da_cmd::kPushValue, kStackMarker},
                               {da_cmd::kPushValue, da_cmd::kJournalOff},
                               {da_cmd::kJournalOff, 0},
                               {da_cmd::kStepMark, mark}});
  result.insert(result.end(), select.begin(), select.end());
  result.insert(result.end(), edits.begin(), edits.end());
  result.insert(result.end(), {{da_cmd::kPopValue, kStackMarker}, {da_cmd::kFinishPending, 0}});
  return result;
}

const Commands kLock = {{da_cmd::kSelectPartitionByHandle, kPartition}, {da_cmd::kLockVolume, 1}};
const Commands kSelect = {{da_cmd::kSelectPartitionByHandle, 0x51}};
const Commands kSelectDisk = {{da_cmd::kSelectDisk, 0x74}};

Commands operator+(Commands first, const Commands& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct PairCase {
  const char* name;
  std::function<bool(FXVDaProcessor&)> prepare;
  Commands prepared;
  std::function<void(FXVDaProcessor&)> apply;
  Commands applied;
};

std::vector<PairCase> pairCases() {
  const Commands endEdit = {{da_cmd::kProbeFileSystem, 0}, {da_cmd::kEndEdit, 0}};
  auto on = [](bool (FXVDaProcessor::*prepare)(intptr_t)) {
    return [prepare](FXVDaProcessor& p) { return (p.*prepare)(kPartition); };
  };
  auto run = [](void (FXVDaProcessor::*apply)()) {
    return [apply](FXVDaProcessor& p) { (p.*apply)(); };
  };
  return {
      {"resize", on(&FXVDaProcessor::prepareResize), kLock + endEdit,
       run(&FXVDaProcessor::applyResize),
       framed(2457, kSelect, {{da_cmd::kRequestedStart, 1000}, {da_cmd::kRequestedSize, 2000}})},
      {"root entries", on(&FXVDaProcessor::prepareRootEntries), kLock + endEdit,
       run(&FXVDaProcessor::applyRootEntries),
       framed(2457, kSelect, {{da_cmd::kRootDirEntries, 512}})},
      {"fs word", on(&FXVDaProcessor::prepareFsWord), kLock + endEdit,
       run(&FXVDaProcessor::applyFsWord), framed(2440, kSelect, {{da_cmd::kFsWordBWanted, 7}})},
      {"format", on(&FXVDaProcessor::prepareFormat),
       kLock + Commands{{da_cmd::kSetUserValue, 0},
                        {da_cmd::kReplaceFileSystem, 9},
                        {da_cmd::kEndEdit, 0},
                        {da_cmd::kSetLabel, kAnyValue}},
       run(&FXVDaProcessor::applyFormat),
       framed(2451, kSelect,
              {{da_cmd::kReplaceFileSystem, 9},
               {da_cmd::kEndEdit, 0},
               {da_cmd::kSetLabel, kAnyValue},
               {da_cmd::kBlockSectorsWanted, 8}})},
      {"edit in place", on(&FXVDaProcessor::prepareCopy),
       kLock + Commands{{da_cmd::kProbeFileSystem, 0}},
       [](FXVDaProcessor& p) { p.applyCopy(true); },
       framed(2455, kSelect,
              {{da_cmd::kEndEdit, 1},
               {da_cmd::kTargetDisk, 0x42},
               {da_cmd::kRequestedStart, 1000},
               {da_cmd::kRequestedSize, 2000},
               {da_cmd::kWantPrimary, 1}})},
      {"copy", on(&FXVDaProcessor::prepareCopy), kLock + Commands{{da_cmd::kProbeFileSystem, 0}},
       [](FXVDaProcessor& p) { p.applyCopy(false); },
       framed(2446, kSelect,
              {{da_cmd::kBeginCopy, 1},
               {da_cmd::kTargetDisk, 0x42},
               {da_cmd::kRequestedStart, 1000},
               {da_cmd::kRequestedSize, 2000},
               {da_cmd::kWantPrimary, 1}})},
      {"label", on(&FXVDaProcessor::prepareLabel),
       Commands{{da_cmd::kSelectPartitionByHandle, kPartition}} + kLock,
       run(&FXVDaProcessor::applyLabel), framed(2441, kSelect, {{da_cmd::kSetLabel, kAnyValue}})},
      {"drive letter", on(&FXVDaProcessor::prepareDriveLetter), kLock,
       run(&FXVDaProcessor::applyDriveLetter),
       framed(2442, kSelect, {{da_cmd::kSetDriveLetter, 'E'}})},
      {"convert unchanged", on(&FXVDaProcessor::prepareConvert), kLock + endEdit,
       run(&FXVDaProcessor::applyConvert), framed(2445, kSelect, {})},
      {"hide", on(&FXVDaProcessor::prepareHide), kLock, run(&FXVDaProcessor::applyHide),
       framed(2452, kSelect, {{da_cmd::kSetHideState, 1}})},
      {"unhide", on(&FXVDaProcessor::prepareUnhide), kLock, run(&FXVDaProcessor::applyUnhide),
       framed(2460, kSelect, {{da_cmd::kSetHideState, 0}})},
      {"delete", on(&FXVDaProcessor::prepareDelete), kLock, run(&FXVDaProcessor::applyDelete),
       framed(2450, kSelect, {{da_cmd::kWipe, 5}, {da_cmd::kRemovePartition, 0}}) +
           Commands{{da_cmd::kSelectBySector, 3000 + 2000}}},
      {"set active",
       on(&FXVDaProcessor::prepareSetActive),
       {{da_cmd::kSelectPartitionByHandle, kPartition}, {da_cmd::kLockDiskRoot, 1}},
       run(&FXVDaProcessor::applySetActive),
       framed(2458, kSelect, {{da_cmd::kSetActive, 1}}, false)},
      {"type byte", on(&FXVDaProcessor::prepareTypeByte), kLock,
       run(&FXVDaProcessor::applyTypeByte),
       framed(2443, kSelect, {{da_cmd::kSetPartitionType, 0x0c}})},
      {"create",
       [](FXVDaProcessor& p) { return p.prepareCreate(kDisk, 777); },
       {{da_cmd::kSelectDisk, kDisk}, {da_cmd::kSelectBySector, 777}, {da_cmd::kLockDiskRoot, 1}},
       run(&FXVDaProcessor::applyCreate),
       framed(2461, kSelectDisk, {{da_cmd::kSelectBySector, 3000}, {da_cmd::kWipe, 5}})},
      {"erase disk",
       [](FXVDaProcessor& p) { return p.prepareEraseDisk(kDisk); },
       {{da_cmd::kSelectDisk, kDisk}, {da_cmd::kLockDiskPartitions, 1}},
       run(&FXVDaProcessor::applyEraseDisk),
       framed(2444, kSelectDisk, {{da_cmd::kEraseDisk, 5}})},
      {"cluster size", on(&FXVDaProcessor::prepareClusterSize),
       kLock + Commands{{da_cmd::kProbeFileSystem, 1}}, run(&FXVDaProcessor::applyClusterSize),
       framed(2456, kSelect, {{da_cmd::kBlockSectorsWanted, 8}})},
  };
}

TEST_F(ProcessorTest, EveryPairSendsItsCommands) {
  for (const PairCase& pair : pairCases()) {
    SCOPED_TRACE(pair.name);
    auto fresh = another();
    engine.ClearCommands();
    EXPECT_TRUE(pair.prepare(*fresh));
    EXPECT_EQ(sent(), pair.prepared);
    ASSERT_NE(fresh->getState(), nullptr);
    engine.ClearCommands();
    pair.apply(*fresh);
    EXPECT_EQ(sent(), pair.applied);
  }
}

TEST_F(ProcessorTest, APrepareWhoseLockIsRefusedReadsNothing) {
  engine.command_answers.clear();
  for (const PairCase& pair : pairCases()) {
    SCOPED_TRACE(pair.name);
    auto fresh = another();
    engine.ClearCommands();
    engine.queriesRead = 0;
    // The label may skip the lock when the partition is unused; here it is not.
    EXPECT_FALSE(pair.prepare(*fresh));
    EXPECT_EQ(fresh->getState(), nullptr);
    EXPECT_EQ(engine.queriesRead, std::string(pair.name) == "label" ? 1 : 0);
    const Commands commands = sent();
    ASSERT_FALSE(commands.empty());
    const int last = commands.back().first;
    EXPECT_TRUE(last == da_cmd::kLockVolume || last == da_cmd::kLockDiskRoot ||
                last == da_cmd::kLockDiskPartitions)
        << last;
  }
}

TEST_F(ProcessorTest, ALabelOfAnUnusedPartitionNeedsNoLock) {
  engine.command_answers.clear();
  engine.queries[da_qry::kVolumeUsersNext] = 1;
  engine.queries[da_qry::kFsTypeByte] = 1;
  EXPECT_TRUE(processor->prepareLabel(kPartition));
  EXPECT_EQ(sent(), (Commands{{da_cmd::kSelectPartitionByHandle, kPartition}}));
}

TEST_F(ProcessorTest, TheResizePrepareDropsAKindWithTroubleOrNotAccepted) {
  struct Case {
    intptr_t problem;
    intptr_t placed;
    bool dropped;
    bool answer;
  };
  for (const Case& c :
       {Case{0, 1, false, true}, Case{3, 1, true, true}, Case{0, 0, false, false}}) {
    engine.queries[da_qry::kErrorCode] = c.problem;
    engine.queries[da_qry::kPlaced] = c.placed;
    engine.ClearCommands();
    EXPECT_EQ(another()->prepareResize(kPartition), c.answer);
    const Commands commands = sent();
    EXPECT_EQ(commands.back() == std::make_pair(da_cmd::kFsType, intptr_t(0)), c.dropped);
  }
}

TEST_F(ProcessorTest, ConvertEndsTheEditAndSetsOnlyWhatChanged) {
  ASSERT_TRUE(processor->prepareConvert(kPartition));
  engine.queries[da_qry::kFsType] = 6;
  engine.ClearCommands();
  processor->applyConvert();
  EXPECT_EQ(sent(),
            framed(2445, kSelect,
                   {{da_cmd::kEndEdit, 0}, {da_cmd::kFsType, 6}, {da_cmd::kSetLabel, kAnyValue}}));
  engine.queries[da_qry::kFsType] = 9;
  engine.queries[da_qry::kIsPrimary] = 0;
  engine.ClearCommands();
  processor->applyConvert();
  EXPECT_EQ(sent(), framed(2445, kSelect, {{da_cmd::kEndEdit, 0}, {da_cmd::kWantPrimary, 0}}));
}

TEST_F(ProcessorTest, DeleteEndsOnThePartitionHoldingTheMiddleSector) {
  // Two regions after the delete: sectors below 5000 and from 5000; selecting by sector picks
  // the one that holds it.
  engine.command_effects[da_cmd::kSelectBySector] = [this](intptr_t sector) {
    engine.queries[da_qry::kPartitionHandle] = sector < 5000 ? 0x10 : 0x20;
  };
  ASSERT_TRUE(processor->prepareDelete(kPartition));
  processor->applyDelete();
  EXPECT_EQ(engine.queries[da_qry::kPartitionHandle], 0x20);
  // Unsigned: a start and size near the top of the 32-bit range do not wrap.
  engine.queries[da_qry::kStart] = 0xF0000000;
  engine.queries[da_qry::kSize] = 0x40000000;
  engine.ClearCommands();
  processor->applyDelete();
  EXPECT_EQ(sent().back(),
            std::make_pair(da_cmd::kSelectBySector, intptr_t(0xF0000000ull + 0x20000000ull)));
}

TEST_F(ProcessorTest, TheSnapshot) {
  ASSERT_TRUE(processor->prepareDriveLetter(kPartition));
  const FXVDaProcessorState* state = processor->getState();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->partitionHandle, 0x51);
  EXPECT_EQ(state->start, 3000) << "no computed result: the requested start";
  EXPECT_EQ(state->fsKind, 9);
  EXPECT_EQ(state->primary, 1);
  EXPECT_EQ(state->diskHandle, 0x74) << "the pending operation's disk";
  engine.queries[da_qry::kPendingKind] = 1;
  engine.queries[da_qry::kPartitionHandle] = 0;
  processor->readState();
  EXPECT_EQ(state, processor->getState()) << "read into the same record";
  EXPECT_EQ(state->start, 1000) << "the computed start";
  EXPECT_EQ(state->diskHandle, 0x42) << "no partition: the current disk";
  engine.ClearCommands();
  processor->finishOperation();
  EXPECT_EQ(processor->getState(), nullptr);
  EXPECT_EQ(sent(), (Commands{{da_cmd::kFinishPending, 0},
                              {da_cmd::kLockVolume, 0},
                              {da_cmd::kLockDiskRoot, 0}}));
}

TEST_F(ProcessorTest, TheFsManagerIsMadeOnceAndAsksTheApplication) {
  DaProcessor::FsManager* manager = processor->fsManager();
  EXPECT_EQ(processor->fsManager(), manager);
  auto* own = dynamic_cast<DaFsManager*>(manager);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->acceptsKind(9));
  EXPECT_EQ(manager->Count(), 10u);
  EXPECT_FALSE(DaFsManager(nullptr).acceptsKind(9)) << "no application";

  class Custom : public FXVDaProcessor {
   public:
    using FXVDaProcessor::FXVDaProcessor;
    DaProcessor::FsManager* customFsManager() override { return new DaProcessor::FsManager; }
  };
  Custom custom(browser.get(), nullptr, 0);
  EXPECT_EQ(dynamic_cast<DaFsManager*>(custom.fsManager()), nullptr);
}

TEST_F(ProcessorTest, ALocatingPairPicksTheItemOfTheEngineSelection) {
  engine.queries[da_qry::kCurrentComputer] = 0xC0;
  ASSERT_TRUE(processor->prepareHide(kPartition));
  processor->applyHide();
  EXPECT_TRUE(browser->isItemStateEmpty(FXVBrowser::SetSelected)) << "hide does not locate";
  ASSERT_TRUE(processor->prepareResize(kPartition));
  processor->applyResize();
  const FXVBrowserItem* picked = browser->getItemInState(FXVBrowser::SetSelected);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->getKind(), 2) << "the engine's current disk, with no partition current";
  EXPECT_NE(browser->getPendingMask(), 0u) << "told that everything changed";
}

class CountingOperation : public FXVProcessorOperation {
 public:
  CountingOperation(FXVProcessor* processor, std::function<void()> body)
      : FXVProcessorOperation(61, processor), body(std::move(body)) {}
  int32_t execute(void*) override {
    body();
    return 7;
  }
  int32_t update(FXObject*, void*) override { return 0; }
  std::function<void()> body;
};

TEST_F(ProcessorTest, AnOperationRunsWithTheNoticesHeld) {
  auto* operation = new CountingOperation(processor.get(), [this] {
    EXPECT_EQ(sent(), (Commands{{da_cmd::kSuspendNotices, 1}}));
  });
  engine.ClearCommands();
  EXPECT_EQ(processor->invokeOperation(operation, nullptr), 7);
  EXPECT_EQ(sent(), (Commands{{da_cmd::kSuspendNotices, 1}, {da_cmd::kSuspendNotices, 0}}));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
