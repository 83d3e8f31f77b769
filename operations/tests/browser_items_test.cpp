// Browser items of the disk model over the scripted engine: equality by kind, the commands that
// select each kind, and the items the factories make from the engine's current selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "operations/da_holder.h"
#include "operations/holder_factories.h"
#include "operations/tests/scripted_engine.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::ScriptedEngine;
using Sent = ScriptedEngine::SentCommand;

// The commands sent, without the selection brackets (60 and 59).
std::vector<Sent> Edits(ScriptedEngine& engine) {
  std::vector<Sent> edits;
  for (const Sent& sent : engine.Commands())
    if (sent.first != 60 && sent.first != 59) edits.push_back(sent);
  return edits;
}

TEST(BrowserItemTest, ItemsAreTheSameByTheirKindsRule) {
  const DaComputer computer(7);
  const DaDisk disk(7, 12);
  const DaPartition partition(12);
  const DaPartition other_partition(13);
  const DaAnything block(7, 12, 2048, 1);
  const DaAnything flagged_elsewhere(9, 99, 2048, 0);
  const DaComputer computer_of_handle_12(12);

  struct Case {
    const DaHolder& item;
    const DaHolder* other;
    bool same;
  };
  const Case cases[] = {
      {computer, &computer, true},
      {computer, nullptr, false},
      {computer, &disk, false},  // same computer handle, but not a computer item
      {disk, &partition, true},  // only the handle counts
      {partition, &disk, true},
      {partition, &computer_of_handle_12, true},
      {partition, &other_partition, false},
      {disk, nullptr, false},
      {block, &flagged_elsewhere, true},  // only the start sector counts
      {block, &partition, false},
      {block, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.item.Compare(c.other), c.same ? 1 : 0);
    EXPECT_EQ(c.item.IsSame(c.other), c.same);
  }
}

TEST(BrowserItemTest, ClonesAndKindsCarryEveryField) {
  const DaAnything block(7, 12, 2048, 0);
  std::unique_ptr<DaAnything> copy(block.Clone());
  EXPECT_TRUE(copy->IsSame(&block));
  EXPECT_EQ(copy->ComputerHandle(), 7u);
  EXPECT_EQ(copy->DiskHandle(), 12u);
  EXPECT_EQ(copy->StartSector(), 2048u);
  EXPECT_TRUE(copy->IsFlaggedBlock());
  EXPECT_FALSE(copy->IsPlainBlock());
  EXPECT_EQ(copy->Handle(), 0u);
  EXPECT_TRUE(DaAnything(7, 12, 2048, 1).IsPlainBlock());

  std::unique_ptr<DaDisk> disk(DaDisk(7, 12).Clone());
  EXPECT_EQ(disk->ComputerHandle(), 7u);
  EXPECT_EQ(disk->Handle(), 12u);
  EXPECT_TRUE(disk->IsDisk());
  EXPECT_FALSE(disk->IsPartition());
  std::unique_ptr<DaComputer> computer(DaComputer(7).Clone());
  EXPECT_TRUE(computer->IsComputer());
  EXPECT_EQ(computer->ComputerHandle(), 7u);
  EXPECT_EQ(computer->DiskHandle(), 0u);

  Release(nullptr);
  Release(new DaPartition(3));
}

TEST(BrowserItemTest, EachKindSelectsItsObject) {
  ScriptedEngine engine;
  engine.queries[50] = 1;
  engine.queries[76] = 2048;
  struct Case {
    std::unique_ptr<DaHolder> item;
    std::vector<Sent> sent;
  };
  Case cases[] = {
      {std::make_unique<DaComputer>(7), {{36, 7}, {42, 0}, {50, 0}}},
      {std::make_unique<DaDisk>(7, 12), {{42, 12}, {50, 0}}},
      {std::make_unique<DaPartition>(13), {{51, 13}}},
      {std::make_unique<DaAnything>(7, 12, 2048, 1), {{42, 12}, {133, 12}, {50, 0}, {16, 0}}},
  };
  for (Case& c : cases) {
    engine.ClearCommands();
    EXPECT_TRUE(c.item->Select());
    EXPECT_EQ(engine.Commands(), c.sent);
  }
}

// A disk walk over entries at the starts given; command 16 steps to the next, 50 ends it.
class ScriptedWalk {
 public:
  explicit ScriptedWalk(std::vector<intptr_t> starts) : starts_(std::move(starts)) {
    engine.command_effects[50] = [this](intptr_t) { at_ = -1; };
    engine.command_effects[16] = [this](intptr_t) { ++at_; };
    engine.query_functions[50] = [this] { return Current() ? 1 : 0; };
    engine.query_functions[76] = [this] { return Current() ? starts_[size_t(at_)] : 0; };
  }
  bool Current() const { return at_ >= 0 && size_t(at_) < starts_.size(); }

  ScriptedEngine engine;

 private:
  std::vector<intptr_t> starts_;
  int at_ = -1;
};

TEST(BrowserItemTest, ABlockIsFoundByItsStartOrTheWalkEnds) {
  ScriptedWalk walk({63, 2048, 4096});
  EXPECT_TRUE(DaAnything(1, 5, 2048, 1).Select());
  EXPECT_EQ(walk.engine.Query(da_qry::kStart), 2048);
  EXPECT_FALSE(DaAnything(1, 5, 3000, 1).Select()) << "the block's start vanished";
  EXPECT_FALSE(walk.Current()) << "the walk is left at its end";
  EXPECT_EQ(walk.engine.Commands().back(), Sent(16, 0));
}

TEST(BrowserItemTest, TheItemOfTheCurrentSelectionIsOfItsKind) {
  struct Case {
    std::map<int, intptr_t> queries;
    bool partition, plain_block, flagged_block, disk, computer;
  };
  const Case cases[] = {
      {{{50, 1}, {231, 1}, {51, 13}}, true, false, false, false, false},
      {{{50, 1}, {36, 7}, {74, 12}, {76, 2048}}, false, true, false, false, false},
      {{{50, 1}, {36, 7}, {74, 12}, {76, 2048}, {233, 1}}, false, false, true, false, false},
      {{{42, 12}, {36, 7}}, false, false, false, true, false},
      {{{36, 7}}, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    ScriptedEngine engine;
    engine.queries = c.queries;
    std::unique_ptr<DaHolder> item = CurrentPartitionHolder();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->IsPartition(), c.partition);
    EXPECT_EQ(item->IsPlainBlock(), c.plain_block);
    EXPECT_EQ(item->IsFlaggedBlock(), c.flagged_block);
    EXPECT_EQ(item->IsDisk(), c.disk);
    EXPECT_EQ(item->IsComputer(), c.computer);
    if (c.partition) {
      EXPECT_EQ(item->Handle(), 13u);
    } else if (c.plain_block || c.flagged_block) {
      EXPECT_EQ(item->ComputerHandle(), 7u);
      EXPECT_EQ(item->DiskHandle(), 12u);
      EXPECT_EQ(item->StartSector(), 2048u);
    } else {
      EXPECT_EQ(item->ComputerHandle(), 7u);
      EXPECT_EQ(item->DiskHandle(), c.disk ? 12u : 0u);
    }
  }
  ScriptedEngine nothing;
  EXPECT_EQ(CurrentPartitionHolder(), nullptr);
}

TEST(BrowserItemTest, ReadingTheEngineThroughAnItemKeepsTheSelection) {
  ScriptedEngine engine;
  engine.queries[14] = 1;
  engine.queries[42] = 12;
  EXPECT_TRUE(DaDisk(7, 12).DiskFlag());
  EXPECT_EQ(DaPartition(13).DiskHandle(), 12u);
  const std::vector<Sent> sent = engine.Commands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), Sent(60, 139)), 2);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), Sent(59, 139)), 2);
  EXPECT_EQ(sent.back(), Sent(59, 139));
  engine.queries[14] = 0;
  EXPECT_FALSE(DaDisk(7, 12).DiskFlag());
}

TEST(BrowserItemTest, GetTextCopiesTheIdentifierOrLeavesTheString) {
  ScriptedEngine engine;
  const uint32_t identifier[] = {'h', 'd', '_', 0x1F600, 0};
  engine.queries = {{50, 1}, {231, 1}, {51, 13}};
  Processor::String text = u"before";
  EXPECT_FALSE(DaPartition(13).GetText(text)) << "the engine has no text";
  EXPECT_EQ(text, u"before");
  engine.queries[141] = reinterpret_cast<intptr_t>(identifier);
  EXPECT_FALSE(DaPartition(14).GetText(text)) << "14 vanished: 13 stayed selected";
  EXPECT_EQ(text, u"before");
  EXPECT_TRUE(DaPartition(13).GetText(text));
  EXPECT_EQ(text, Processor::String(u"hd_\U0001F600"));
  EXPECT_EQ(engine.Commands().back(), Sent(59, 139));
}

TEST(BrowserItemTest, FactoriesSelectAndKeepTheSelection) {
  ScriptedEngine engine;
  engine.queries[42] = 12;
  engine.queries[36] = 7;
  std::unique_ptr<DaHolder> disk = HolderForDisk(12);
  ASSERT_NE(disk, nullptr);
  EXPECT_TRUE(disk->IsDisk());
  EXPECT_EQ(Edits(engine), (std::vector<Sent>{{42, 12}, {50, 0}}));
  EXPECT_EQ(engine.Commands().back(), Sent(59, 139));

  engine.queries.erase(42);
  EXPECT_EQ(HolderForDisk(99), nullptr) << "a computer item is no disk";
  engine.ClearCommands();
  std::unique_ptr<DaHolder> computer = HolderForComputer(7);
  ASSERT_NE(computer, nullptr);
  EXPECT_TRUE(computer->IsComputer());
  EXPECT_EQ(Edits(engine), (std::vector<Sent>{{36, 7}, {74, 0}, {50, 0}}));

  engine.ClearCommands();
  engine.queries[116] = 27;
  EXPECT_EQ(HolderForIdentifier(u"hd_sign(1234abcd)"), nullptr);
  ASSERT_EQ(Edits(engine).size(), 3u);
  EXPECT_EQ(Edits(engine)[2].first, 141);
}

TEST(BrowserItemTest, APartitionIsFoundByAValueAndStaysSelected) {
  ScriptedEngine engine;
  const std::vector<std::pair<intptr_t, intptr_t>> entries = {{0, 0}, {1, 'C'}, {1, 'D'}};
  int at = -1;
  engine.command_effects[50] = [&](intptr_t) { at = -1; };
  engine.command_effects[29] = [&](intptr_t) { ++at; };
  auto current = [&] { return at >= 0 && size_t(at) < entries.size(); };
  engine.query_functions[50] = [&] { return current() ? 1 : 0; };
  engine.query_functions[231] = [&] { return current() ? entries[size_t(at)].first : 0; };
  engine.query_functions[54] = [&] { return current() ? entries[size_t(at)].second : 0; };
  engine.query_functions[51] = [&] { return intptr_t(100 + at); };

  std::unique_ptr<DaHolder> found = FindPartitionByValue(54, 'D');
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Handle(), 102u);
  EXPECT_EQ(at, 2) << "left selected";
  EXPECT_EQ(FindPartitionByValue(54, 'E'), nullptr);

  found = HolderForDriveLetter(u'c');
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Handle(), 101u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
