// The whole-disk restore over a scripted engine with a model of a source and a target disk: the
// fit test's exact commands, the copy as it is, the proportional layout's sizes and trials, its
// failures and the guards of the engine's 32-bit numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "disk/da_ids.h"
#include "diskadmin/tests/da_fixture.h"
#include "wizards/restore/whole_disk_layout.h"
#include "wizards/tests/restorelayout/layout_engine.h"

namespace VELMORA_TEST_FILE {
namespace {

using layouttest::ModelDisk;
using layouttest::ModelPartition;
using layouttest::Placement;
using restorelayout::LayoutStatus;
using restorelayout::WholeDiskLayout;
using Sent = DaProcessor::testing::ScriptedEngine::SentCommand;

constexpr intptr_t kSource = 0x100;
constexpr intptr_t kTarget = 0x200;
constexpr uint32_t kUnit = 16 * 63;
constexpr uint32_t kHuge = 0xFFFFFFFF;

// A FAT32 partition, a safehold (0xBC), a swap partition and a logical ext2 partition last.
constexpr intptr_t kFat = 0x101, kSafehold = 0x102, kSwap = 0x103, kExt = 0x104;
std::vector<ModelPartition> fourPartitions() {
  return {{kFat, 20000, 0x0C, 9, true, 5000, kHuge, true},
          {kSafehold, 4000, 0xBC, 9, true, 1, kHuge, true},
          {kSwap, 3000, 0x82, 10, true, 1, kHuge, true},
          {kExt, 30000, 0x83, 4, false, 2000, kHuge, true}};
}

ModelDisk sourceDisk(uint32_t lastSector, std::vector<ModelPartition> partitions = fourPartitions()) {
  ModelDisk disk;
  disk.handle = kSource;
  disk.lastSector = lastSector;
  disk.partitions = std::move(partitions);
  return disk;
}

ModelDisk targetDisk(uint32_t lastSector) {
  ModelDisk disk;
  disk.handle = kTarget;
  disk.lastSector = lastSector;
  return disk;
}

class WholeDiskLayoutTest : public datest::DaAppTest {
 protected:
  std::vector<Sent> take() {
    std::vector<Sent> sent = engine.Commands();
    engine.ClearCommands();
    return sent;
  }
  int count(const std::vector<Sent>& sent, int code) {
    return int(std::count_if(sent.begin(), sent.end(),
                             [code](const Sent& each) { return each.first == code; }));
  }
  const Placement* placementOf(intptr_t source) {
    placed = engine.placements();
    for (const Placement& each : placed)
      if (each.source == source) return &each;
    return nullptr;
  }

  layouttest::LayoutEngine engine;
  WholeDiskLayout layout;
  std::vector<Placement> placed;
};

TEST_F(WholeDiskLayoutTest, DiskFitsAsItIsOnlyWithTheSameGeometryAndRoom) {
  struct Case {
    const char* what;
    ModelDisk source;
    ModelDisk target;
    bool fits;
  };
  ModelDisk otherHeads = targetDisk(90000);
  otherHeads.lastHead = 254;
  ModelDisk otherTrack = targetDisk(90000);
  otherTrack.sectorsPerTrack = 32;
  ModelDisk readOnly = targetDisk(90000);
  readOnly.writable = false;
  const Case cases[] = {
      {"more room", sourceDisk(60000), targetDisk(90000), true},
      {"the same size", sourceDisk(60000), targetDisk(60000), true},
      {"one sector short", sourceDisk(60000), targetDisk(59999), false},
      {"other heads", sourceDisk(60000), otherHeads, false},
      {"other sectors per track", sourceDisk(60000), otherTrack, false},
      {"not writable", sourceDisk(60000), readOnly, false},
      {"a target of 2^32 sectors", sourceDisk(60000), targetDisk(kHuge), false},
      {"a source of 2^32 sectors", sourceDisk(kHuge), targetDisk(kHuge), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.disks = {c.source, c.target};
    EXPECT_EQ(layout.diskFits(kSource, kTarget, false), c.fits);
  }
  engine.disks = {sourceDisk(60000), targetDisk(90000)};
  take();
  ASSERT_TRUE(layout.diskFits(kSource, kTarget, false));
  const std::vector<Sent> expected = {{60, 42}, {42, kSource}, {59, 42}, {60, 42}, {42, kTarget},
                                      {59, 42}, {60, 42},      {42, kSource}, {42, kTarget},
                                      {59, 42}};
  EXPECT_EQ(take(), expected);
  EXPECT_FALSE(layout.diskFits(0, kTarget, false));
  EXPECT_FALSE(layout.diskFits(kSource, 0, true));
  EXPECT_TRUE(take().empty());
}

TEST_F(WholeDiskLayoutTest, TheJournalMarkIsTheCataloguesText) {
  const auto* mark = reinterpret_cast<const char16_t*>(restorelayout::restoreJournalMark());
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(std::u16string(mark).empty());
  EXPECT_EQ(std::u16string(mark), datest::catalogueText(2168));
}

TEST_F(WholeDiskLayoutTest, CopyAsItIsTakesCommand38) {
  engine.disks = {sourceDisk(60000), targetDisk(90000)};
  take();
  EXPECT_TRUE(layout.buildDiskCopy(kSource, kTarget, false));
  const std::vector<Sent> expected = {{60, 42}, {42, kSource}, {59, 42}, {60, 42},
                                      {42, kTarget}, {59, 42}, {42, kTarget}, {38, kSource}};
  EXPECT_EQ(take(), expected);
  EXPECT_TRUE(engine.placements().empty());
  // A copy the engine refuses is not reported as built.
  engine.queries[da_qry::kLastError] = 11;
  EXPECT_FALSE(layout.buildDiskCopy(kSource, kTarget, false));
}

TEST_F(WholeDiskLayoutTest, LargerTargetGetsWholeCylindersAndTheFixedSizes) {
  engine.disks = {sourceDisk(60000), targetDisk(200000)};
  take();
  ASSERT_TRUE(layout.buildDiskCopy(kSource, kTarget, true));
  EXPECT_EQ(layout.lastStatus().status, LayoutStatus::LayoutGoing);
  const std::vector<Sent> sent = take();
  EXPECT_EQ(std::vector<Sent>(sent.begin(), sent.begin() + 3),
            (std::vector<Sent>{{60, 42}, {42, kSource}, {59, 42}}));
  EXPECT_EQ(count(sent, da_cmd::kEraseDisk), 1);
  // One marked trial, taken back, then the same layout built to stay.
  EXPECT_EQ(engine.marks, 1);
  EXPECT_EQ(engine.undos, 1);
  placed = engine.placements();
  ASSERT_EQ(placed.size(), 4u);
  uint32_t start = 0;
  for (const Placement& each : placed) {
    EXPECT_EQ(each.start, start);
    start += each.size;
  }
  EXPECT_EQ(placed[0].size % kUnit, 0u);
  EXPECT_GT(placed[0].size, 20000u);
  EXPECT_EQ(placed[1].size, 4000u);
  EXPECT_EQ(placed[2].size, 3000u);
  EXPECT_GE(placed[3].size, 30000u);
  EXPECT_EQ(start, 200001u);
  // The kept placement of the first partition, as sent.
  const std::vector<Sent> first = {{51, kFat},           {10, 0}, {74, kTarget}, {82, 9}, {91, 1},
                                   {76, 0},              {93, placed[0].size},   {66, kFat}};
  EXPECT_NE(std::search(sent.begin(), sent.end(), first.begin(), first.end()), sent.end());
  const restorelayout::CollectedValues collected = layout.collected();
  EXPECT_EQ(collected.itemCount, 4);
  EXPECT_EQ(collected.sourceDisk, kSource);
  EXPECT_EQ(collected.partitionNumber, 4);
  EXPECT_EQ(collected.itemIndex, 3);
  EXPECT_TRUE(layout.items().empty());
  // Journaling is on again at the end.
  EXPECT_EQ(std::vector<Sent>(sent.end() - 4, sent.end()),
            (std::vector<Sent>{{142, 1}, {15, 0}, {142, 0}, {42, kTarget}}));
}

// Query 197 answers the last sector: the layout takes it for the capacity and so plans one sector
// short, which is safe. A target whose sectors equal the fixed sizes exactly is refused.
TEST_F(WholeDiskLayoutTest, TooSmallTargetReportsTheNeededSize) {
  struct Case {
    const char* what;
    uint32_t targetLastSector;
  };
  const Case cases[] = {
      {"below the fixed sizes", 6000},
      {"7000 sectors, the fixed sizes, yet one short as planned", 6999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.disks = {sourceDisk(60000), targetDisk(c.targetLastSector)};
    engine.journal.clear();
    EXPECT_FALSE(layout.buildDiskCopy(kSource, kTarget, true));
    EXPECT_EQ(layout.lastStatus(), (LayoutStatus{LayoutStatus::LayoutTooSmall, 0, 7000}));
    EXPECT_TRUE(engine.placements().empty());
  }
}

TEST_F(WholeDiskLayoutTest, RefusedPlacementsRetryUntilTheyFitOrNothingCanShrink) {
  struct Case {
    const char* what;
    int refusals;
    int32_t error;
    bool built;
    LayoutStatus status;
    int marks;
    int undos;
  };
  const Case cases[] = {
      {"no room three times", 3, 5, true, {1, 0, 77}, 4, 4},
      {"error 2 twice", 2, 2, true, {1, 0, 77}, 3, 3},
      {"an error shrinking cannot cure", 1, 7, false, {3, 7, 77}, 1, 0},
      {"no room ever", 1000000, 5, false, {2, 5, 77}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.disks = {sourceDisk(60000), targetDisk(200000)};
    engine.journal.clear();
    engine.marks = engine.undos = 0;
    engine.refused = kExt;
    engine.refusals = c.refusals;
    engine.refusalError = c.error;
    EXPECT_EQ(layout.buildDiskCopy(kSource, kTarget, true), c.built);
    EXPECT_EQ(layout.lastStatus().status, c.status.status);
    if (c.marks >= 0) {
      EXPECT_EQ(layout.lastStatus(), c.status);
      EXPECT_EQ(engine.marks, c.marks);
      EXPECT_EQ(engine.undos, c.undos);
    } else {
      // Every trial shrank a partition by a cylinder until none could shrink: bounded.
      EXPECT_LT(engine.undos, 200);
      EXPECT_EQ(engine.marks, engine.undos + 1);
    }
    if (c.built) {
      const Placement* fat = placementOf(kFat);
      ASSERT_NE(fat, nullptr);
      EXPECT_EQ(fat->size % kUnit, 0u);
      EXPECT_EQ(engine.placements().size(), 4u);
    }
  }
}

// A disk without geometry has no cylinder to shrink by: a refused layout ends at once.
TEST_F(WholeDiskLayoutTest, NoCylinderEndsTheRetries) {
  ModelDisk source = sourceDisk(60000);
  source.sectorsPerTrack = 0;
  engine.disks = {source, targetDisk(200000)};
  engine.refused = kExt;
  engine.refusals = 1000000;
  EXPECT_FALSE(layout.buildDiskCopy(kSource, kTarget, true));
  EXPECT_EQ(layout.lastStatus().status, LayoutStatus::LayoutTooSmall);
  EXPECT_EQ(engine.marks, 1);
}

// The engine leaves the last partition smaller than its source although the target is larger:
// another partition gives up a cylinder per trial until the last one gets its source size.
TEST_F(WholeDiskLayoutTest, LastPartitionGetsItsSourceSizeOnALargerDisk) {
  struct Case {
    const char* what;
    uint32_t sourceLastSector;
    bool atLeastSource;
  };
  const Case cases[] = {
      {"larger target", 60000, true},
      {"the source disk is the larger one", 250000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.disks = {sourceDisk(c.sourceLastSector), targetDisk(200000)};
    engine.journal.clear();
    engine.marks = engine.undos = 0;
    engine.chosenSlack = 100000;
    ASSERT_TRUE(layout.buildDiskCopy(kSource, kTarget, true));
    const Placement* last = placementOf(kExt);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->size >= 30000, c.atLeastSource);
    EXPECT_EQ(engine.undos > 1, c.atLeastSource);
    EXPECT_EQ(placementOf(kFat)->size % kUnit, 0u);
  }
}

TEST_F(WholeDiskLayoutTest, GuardsOfTheEnginesNumbers) {
  struct Case {
    const char* what;
    ModelDisk source;
    ModelDisk target;
    LayoutStatus status;
  };
  std::vector<ModelPartition> overflowing = fourPartitions();
  overflowing[1].size = 0xC0000000;
  overflowing[2].size = 0xC0000000;
  const Case cases[] = {
      {"a source disk of no sectors", sourceDisk(0), targetDisk(200000), {2, 0, 0}},
      {"a target disk of no sectors", sourceDisk(60000), targetDisk(0), {2, 0, 0}},
      {"a source without partitions", sourceDisk(60000, {}), targetDisk(200000), {5, 0, 0}},
      // The fixed sizes add up beyond 32 bits: summed in 64, reported as the most countable.
      {"fixed sizes beyond 2^32", sourceDisk(60000, overflowing), targetDisk(0xFFFFFFFE),
       {2, 0, 0xFFFFFFFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.disks = {c.source, c.target};
    engine.journal.clear();
    EXPECT_FALSE(layout.buildDiskCopy(kSource, kTarget, true));
    EXPECT_EQ(layout.lastStatus(), c.status);
    EXPECT_TRUE(engine.placements().empty());
  }
}

// Partitions of no sectors leave no total to share out by: each keeps its source size.
TEST_F(WholeDiskLayoutTest, EmptyPartitionsKeepTheirSourceSize) {
  std::vector<ModelPartition> empty = {{kFat, 0, 0x0C, 9, true, 0, kHuge, true},
                                       {kExt, 0, 0x83, 4, true, 0, kHuge, true}};
  engine.disks = {sourceDisk(60000, empty), targetDisk(200000)};
  LayoutStatus status;
  ASSERT_TRUE(layout.computePartitionSizes(kSource, kTarget, status));
  EXPECT_EQ(status.status, LayoutStatus::LayoutGoing);
  ASSERT_EQ(layout.items().size(), 2u);
  for (const auto& item : layout.items()) EXPECT_EQ(item->sizeSectors, 0u);
}

// A partition the engine cannot restore with its file system is copied sector by sector and keeps
// its size; one it cannot restore at all stops the collection with status 3.
TEST_F(WholeDiskLayoutTest, UnhandledFileSystemsKeepTheirSize) {
  std::vector<ModelPartition> partitions = fourPartitions();
  partitions[0].handled = false;
  engine.disks = {sourceDisk(60000, partitions), targetDisk(200000)};
  ASSERT_TRUE(layout.buildDiskCopy(kSource, kTarget, true));
  EXPECT_EQ(placementOf(kFat)->size, 20000u);
  const std::vector<Sent> sent = take();
  const std::vector<Sent> withoutFs = {{76, 0}, {93, 20000}, {82, 0}, {66, kFat}};
  EXPECT_NE(std::search(sent.begin(), sent.end(), withoutFs.begin(), withoutFs.end()), sent.end());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
