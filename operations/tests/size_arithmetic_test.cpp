// The size operations' arithmetic and their journal discipline over the scripted engine: a disk
// of a few partitions whose answers the test sets, the edits read back from the commands sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "operations/create_partition.h"
#include "operations/da_holder.h"
#include "operations/decrease.h"
#include "operations/engine_seam.h"
#include "operations/increase.h"
#include "operations/service_partition.h"
#include "operations/size_operation.h"
#include "operations/tests/scripted_engine.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::kUndoToMark;
using testing::ScriptedEngine;
using Sent = ScriptedEngine::SentCommand;

constexpr int kDisk = 7;

// One entry of the scripted disk: a partition (handle non-zero) or a free block.
struct Entry {
  intptr_t handle;
  uint32_t start;
  uint32_t size;
  int kind;
  uint32_t least;
};

// A disk for the scripted engine: the walk (41, 29, 50), selection by handle (51) and the values
// of the current entry; an edit's computed start (216) follows the start asked for (76) unless
// that start is pinned, so TryStart sees a move.
class ScriptedDisk {
 public:
  ScriptedDisk(ScriptedEngine& engine, std::vector<Entry> entries)
      : engine_(engine), entries_(std::move(entries)) {
    engine_.queries[42] = kDisk;
    engine_.queries[192] = 1;
    engine_.queries[261] = 512;
    engine_.sector_sizes[kDisk] = 512;
    engine_.command_answers[112] = 1;
    engine_.command_answers[117] = 1;
    engine_.command_effects[41] = [this](intptr_t) { current_ = -1; };
    engine_.command_effects[29] = [this](intptr_t) { ++current_; };
    engine_.command_effects[51] = [this](intptr_t handle) {
      current_ = -1;
      for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].handle == handle) current_ = int(i);
      asked_start_ = -1;
    };
    engine_.command_effects[76] = [this](intptr_t start) { asked_start_ = start; };
    engine_.query_functions[50] = [this] { return Current() != nullptr ? 1 : 0; };
    engine_.query_functions[231] = [this] { return Field(&Entry::handle) != 0 ? 1 : 0; };
    engine_.query_functions[227] = [this] {
      return Current() != nullptr && Current()->handle == 0 ? 1 : 0;
    };
    engine_.query_functions[51] = [this] { return Field(&Entry::handle); };
    engine_.query_functions[76] = [this] { return intptr_t(Field(&Entry::start)); };
    engine_.query_functions[93] = [this] { return intptr_t(Field(&Entry::size)); };
    engine_.query_functions[217] = engine_.query_functions[93];
    engine_.query_functions[82] = [this] { return intptr_t(Field(&Entry::kind)); };
    engine_.query_functions[247] = [this] { return intptr_t(Field(&Entry::least)); };
    engine_.query_functions[216] = [this] {
      return asked_start_ >= 0 ? asked_start_ : intptr_t(Field(&Entry::start));
    };
    engine_.queries[223] = 1;
  }

  const Entry* Current() const {
    return current_ >= 0 && size_t(current_) < entries_.size() ? &entries_[size_t(current_)]
                                                               : nullptr;
  }
  template <typename T>
  T Field(T Entry::*field) const {
    return Current() != nullptr ? Current()->*field : T{};
  }

 private:
  ScriptedEngine& engine_;
  std::vector<Entry> entries_;
  int current_ = -1;
  intptr_t asked_start_ = -1;
};

// The sizes (command 93) sent while the partition of the handle was selected, in order.
std::vector<intptr_t> SizesSentTo(const std::vector<Sent>& commands, intptr_t handle) {
  std::vector<intptr_t> sizes;
  intptr_t selected = 0;
  for (const Sent& sent : commands) {
    if (sent.first == 51) selected = sent.second;
    if (sent.first == 93 && selected == handle) sizes.push_back(sent.second);
  }
  return sizes;
}

// Whether every journal mark the commands put is undone again before the end: the journal is as
// it was.
bool MarksUndone(const std::vector<Sent>& commands) {
  int open = 0;
  for (const Sent& sent : commands) {
    if (sent.first == 55) ++open;
    if (sent.first == kUndoToMark) --open;
    if (open < 0) return false;
  }
  return open == 0;
}

// Runs the layout pass and the placing pass themselves.
class Layout : public Increase {
 public:
  using SizeOperation::LayoutPartitions;
  using SizeOperation::PlaceAroundGap;
};

TEST(SizeArithmetic, SharesAreTruncatedNeverNegativeAndNeedADivisor) {
  struct Case {
    uint32_t size, shrunk;
    uint64_t deficit;
    double can_give;
    uint32_t expected;
  } shrink_cases[] = {
      {1000, 400, 300, 900.0, 800},    // 300 * 600 / 900 = 200
      {1000, 400, 100, 900.0, 934},    // 66.6 truncated to 66
      {1000, 1200, 300, 900.0, 1000},  // a negative share is 0
      {1000, 400, 300, 0.0, 1000},     // nothing to give: no share
  };
  for (const Case& c : shrink_cases)
    EXPECT_EQ(ShrunkShare(c.size, c.shrunk, c.deficit, c.can_give), c.expected) << c.expected;
  EXPECT_EQ(GrownShare(1000, 500, 3000), 1166u);  // 166.6 truncated
  EXPECT_EQ(GrownShare(1000, 500, 0), 1000u);
  EXPECT_EQ(LeastWithMargin(1005), 1105u);  // 1,105.5 truncated
  EXPECT_EQ(LeastWithMargin(0), 0u);
}

// Shrinking toward what the contents need: 1.1 times the least, truncated, only below the size
// and never for Linux swap; a partition that is not listed keeps its size.
TEST(SizeArithmetic, TheLayoutPassShrinksListedPartitionsButNeverSwap) {
  ScriptedEngine engine;
  ScriptedDisk disk(engine, {{11, 63, 2000, 8, 1005},
                             {12, 2063, 3000, 10, 100},
                             {13, 5063, 4000, 9, 500},
                             {14, 9063, 1000, 8, 999},
                             {0, 10063, 5000, 0, 0}});
  Layout layout;
  layout.AddPartition(new DaPartition(11));
  layout.AddPartition(new DaPartition(12));
  layout.AddPartition(new DaPartition(14));
  layout.LayoutPartitions(4, 4, true);
  std::vector<Sent> sent = engine.Commands();
  EXPECT_EQ(SizesSentTo(sent, 11).front(), 1105);
  for (intptr_t size : SizesSentTo(sent, 12)) EXPECT_EQ(size, 3000);
  for (intptr_t size : SizesSentTo(sent, 13)) EXPECT_EQ(size, 4000);
  // 1.1 * 999 is above its size of 1,000.
  for (intptr_t size : SizesSentTo(sent, 14)) EXPECT_EQ(size, 1000);
  EXPECT_TRUE(MarksUndone(sent));
}

// Around a gap after the first partition, the partition before it and the one after its
// neighbour take their planned sizes; a plan counted before a new partition filled the gap has
// no entry for it, so the partition after it takes the entry one before its own place.
TEST(SizeArithmetic, PlacingAroundAGapReadsThePlanPastANewPartition) {
  struct Case {
    bool new_partition;
    std::vector<uint32_t> sizes;
  } cases[] = {{true, {900, 2500}}, {false, {900, 500, 2500}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.new_partition);
    ScriptedEngine engine;
    ScriptedDisk disk(engine,
                      {{11, 63, 1000, 8, 100}, {12, 1063, 500, 9, 100}, {13, 1563, 3000, 8, 100}});
    Layout layout;
    layout.AddPartition(new DaPartition(11));
    layout.AddPartition(new DaPartition(13));
    EXPECT_TRUE(layout.PlaceAroundGap(1, c.sizes, c.new_partition));
    std::vector<Sent> sent = engine.Commands();
    auto last_size = [&](intptr_t handle) {
      std::vector<intptr_t> sizes = SizesSentTo(sent, handle);
      return sizes.empty() ? intptr_t(-1) : sizes.back();
    };
    EXPECT_EQ(last_size(11), 900);
    EXPECT_EQ(last_size(13), 2500);
    EXPECT_TRUE(SizesSentTo(sent, 12).empty()) << "the partition in the gap stays as it is";
    EXPECT_TRUE(MarksUndone(sent));
  }
}

// A FAT16 target whose room is beyond what FAT16 allows is offered FAT32, which allows more: the
// largest size is the room, and a size past FAT16's most makes the target FAT32.
TEST(SizeArithmetic, GrowingPastTheKindsMostSwitchesToACompatibleKind) {
  ScriptedEngine engine;
  ScriptedDisk disk(engine, {{11, 63, 2000, 8, 100}, {0, 2063, 98000, 0, 0}});
  intptr_t kind = 8;
  engine.command_effects[82] = [&](intptr_t value) { kind = value; };
  engine.command_effects[51] = [&, select = engine.command_effects[51]](intptr_t handle) {
    kind = 8;
    select(handle);
  };
  engine.query_functions[82] = [&] { return kind; };
  engine.query_functions[246] = [&] { return kind == 8 ? intptr_t(60000) : intptr_t(200000); };
  engine.queries[210] = 100000;
  Increase increase;
  increase.SetTarget(new DaPartition(11));
  ASSERT_TRUE(increase.ComputeLimits());
  EXPECT_EQ(increase.largest_size(), 100000u);
  increase.set_requested_size(uint64_t(90000) * 512);
  engine.ClearCommands();
  ASSERT_TRUE(increase.Prepare());
  std::vector<Sent> sent = engine.Commands();
  auto last_kind =
      std::find_if(sent.rbegin(), sent.rend(), [](const Sent& s) { return s.first == 82; });
  ASSERT_NE(last_kind, sent.rend());
  EXPECT_EQ(*last_kind, (Sent{82, 9}));
  ASSERT_NE(last_kind, sent.rbegin());
  EXPECT_EQ(*std::prev(last_kind), (Sent{93, 90000}));
}

TEST(SizeArithmetic, WithoutListedPartitionsOnlyTheTargetChanges) {
  ScriptedEngine engine;
  ScriptedDisk disk(engine, {{11, 63, 2000, 8, 100}, {12, 2063, 3000, 8, 100}});
  {
    Decrease decrease;
    decrease.SetTarget(new DaPartition(12));
    decrease.set_requested_size(1500 * 512);
    ASSERT_TRUE(decrease.Prepare());
    EXPECT_EQ(SizesSentTo(engine.Commands(), 12), std::vector<intptr_t>{1500});
  }
  engine.command_effects[13] = [&](intptr_t) { EXPECT_EQ(disk.Field(&Entry::handle), 12); };
  {
    DeleteServicePartition remove;
    remove.SetTarget(new DaPartition(12));
    ASSERT_TRUE(remove.Prepare());
  }
  std::vector<Sent> sent = engine.Commands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), Sent{13, 0}), 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), Sent{51, 11}), 0);
  EXPECT_TRUE(SizesSentTo(sent, 11).empty());
}

TEST(SizeArithmetic, ComputeLimitsLeavesTheJournalAsItWas) {
  ScriptedEngine engine;
  ScriptedDisk disk(engine,
                    {{11, 63, 2000, 8, 100}, {12, 2063, 3000, 8, 100}, {0, 5063, 900, 0, 0}});
  Increase increase;
  increase.SetTarget(new DaPartition(11));
  increase.AddPartition(new DaPartition(12));
  increase.ComputeLimits();
  EXPECT_TRUE(MarksUndone(engine.Commands()));
  EXPECT_EQ(increase.smallest_size(), 2000u);
}

// A plan stays in the journal after its mark until Revert or the destructor moves back to it,
// once.
TEST(SizeArithmetic, RevertAndTheDestructorUndoThePlanOnce) {
  ScriptedEngine engine;
  ScriptedDisk disk(engine, {{11, 63, 2000, 8, 100}, {12, 2063, 3000, 8, 100}});
  auto undos = [&] {
    std::vector<Sent> sent = engine.Commands();
    return std::count_if(sent.begin(), sent.end(),
                         [](const Sent& s) { return s.first == kUndoToMark; });
  };
  for (bool by_destructor : {false, true}) {
    SCOPED_TRACE(by_destructor ? "destructor" : "Revert");
    engine.ClearCommands();
    {
      Decrease decrease;
      decrease.SetTarget(new DaPartition(12));
      decrease.set_requested_size(1500 * 512);
      ASSERT_TRUE(decrease.Prepare());
      EXPECT_TRUE(decrease.planned());
      EXPECT_FALSE(MarksUndone(engine.Commands()));
      if (!by_destructor) {
        decrease.Revert();
        EXPECT_FALSE(decrease.planned());
        EXPECT_TRUE(MarksUndone(engine.Commands()));
        decrease.Revert();
        EXPECT_EQ(undos(), 1);
      }
    }
    EXPECT_TRUE(MarksUndone(engine.Commands()));
    EXPECT_EQ(undos(), 1);
  }
}

// The disk lock refused: nothing stays in the journal, and the lock taken by the limits is given
// back when the operation goes.
TEST(SizeArithmetic, ARefusedDiskLockFailsPrepareAndTheLockIsReleasedAtTheEnd) {
  ScriptedEngine engine;
  ScriptedDisk disk(engine, {{11, 63, 2000, 8, 100}, {12, 2063, 3000, 8, 100}});
  engine.command_answers[112] = 0;
  {
    Increase increase;
    increase.SetTarget(new DaPartition(11));
    increase.set_requested_size(2500 * 512);
    EXPECT_FALSE(increase.Prepare());
    EXPECT_FALSE(increase.planned());
    EXPECT_TRUE(MarksUndone(engine.Commands()));
    engine.ClearCommands();
  }
  std::vector<Sent> sent = engine.Commands();
  auto release = std::find(sent.begin(), sent.end(), Sent{112, 0});
  ASSERT_NE(release, sent.end());
  EXPECT_NE(std::find(sent.begin(), release, Sent{42, kDisk}), release);
}

// With no disk known the sector size is 0 (engine error 3): the operations divide by nothing and
// fail instead.
TEST(SizeArithmetic, NoSectorSizeMakesPrepareFail) {
  ScriptedEngine engine;
  ScriptedDisk disk(engine, {{11, 63, 2000, 8, 100}});
  engine.sector_sizes.clear();
  engine.queries[261] = 0;
  Increase increase;
  EXPECT_EQ(increase.SectorSize(), 0u);
  EXPECT_NE(std::find(engine.Commands().begin(), engine.Commands().end(), Sent{116, 3}),
            engine.Commands().end());
  increase.SetTarget(new DaPartition(11));
  increase.set_requested_size(4000 * 512);
  EXPECT_FALSE(increase.Prepare());
  EXPECT_TRUE(MarksUndone(engine.Commands()));
}

// The file system: FAT32 first, then on through the manager's list and round to its start;
// with no kind accepted the other primary choice is tried once.
TEST(SizeArithmetic, ChooseFileSystemStartsAtFat32AndRotates) {
  ScriptedEngine engine;
  engine.command_answers[118] = 1;
  int kind = -1;
  int accepted = 6;
  engine.command_effects[82] = [&](intptr_t value) { kind = int(value); };
  engine.query_functions[223] = [&] { return kind == accepted ? 1 : 0; };
  FsManager manager;
  std::vector<intptr_t> tried;
  auto kinds_tried = [&] {
    tried.clear();
    for (const Sent& sent : engine.Commands())
      if (sent.first == 82) tried.push_back(sent.second);
  };
  {
    Create create(&manager);
    EXPECT_TRUE(create.ChooseFileSystem());
    kinds_tried();
    EXPECT_EQ(tried, (std::vector<intptr_t>{9, 8, 4, 3, 1, 5, 2, 10, 0, 6}));
  }
  engine.ClearCommands();
  accepted = 99;
  {
    Create create(&manager);
    EXPECT_FALSE(create.ChooseFileSystem());
    kinds_tried();
    EXPECT_EQ(tried.size(), 20u);
    // Inverted once, between the two rounds.
    std::vector<Sent> sent = engine.Commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Sent{91, 1}), 1);
    auto inverted = std::find(sent.begin(), sent.end(), Sent{91, 1});
    EXPECT_EQ(std::count_if(sent.begin(), inverted, [](const Sent& s) { return s.first == 82; }),
              10);
  }
  engine.command_answers[118] = 0;
  engine.ClearCommands();
  Create refused(&manager);
  EXPECT_FALSE(refused.ChooseFileSystem());
  kinds_tried();
  EXPECT_TRUE(tried.empty());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
