// The management wizard's steps into the journal: a creation queues its size operation and then
// the activation, and going back takes both back without touching what was queued before; the
// removal of the "VELMORA SVC" partition hands its room to the heir; the creation's summary.

#include "wizards/safehold/manage_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "core/size_formats.h"
#include "operations/description_list.h"
#include "wizards/tests/safehold/safehold_fixture.h"

namespace safeholdtest {
namespace VELMORA_TEST_FILE {
namespace {

using wizards::SafeholdChoices;
using wizards::markValue;

SafeholdChoices creation(int32_t loaderChoice) {
  SafeholdChoices choices;
  choices.subAction = SafeholdChoices::Create;
  choices.loaderChoice = loaderChoice;
  choices.operation = std::make_unique<MarkingOperation>();
  choices.operation->set_requested_size(uint64_t(3) << 30);
  choices.installer = recordingInstaller;
  return choices;
}

class ManageTest : public SafeholdTest {
 protected:
  ManageTest() {
    EXPECT_TRUE(Processor::InitSizeFormats());
    DaProcessor::ClearDescriptions();
  }
  ~ManageTest() override {
    DaProcessor::ClearDescriptions();
    Processor::FreeSizeFormats();
  }
};

TEST_F(ManageTest, CreationQueuesTheSizeStepThenTheActivationAndItsSummary) {
  for (int32_t loaderChoice : {SafeholdChoices::ActivateLoader, SafeholdChoices::MarkerOnly}) {
    SCOPED_TRACE(loaderChoice);
    journal.groups.clear();
    DaProcessor::ClearDescriptions();
    SafeholdChoices choices = creation(loaderChoice);
    ASSERT_TRUE(wizards::queueOperations(choices));
    EXPECT_EQ(journal.marks(), (std::vector<std::u16string>{u"MARK", u"ActivateVSH"}));
    installCalls.clear();
    ASSERT_TRUE(DaProcessor::RunUserOperationById(int32_t(journal.queued.back())));
    EXPECT_EQ(installCalls.at(0).flags,
              loaderChoice == SafeholdChoices::MarkerOnly ? 0u : uint32_t(wizards::InstallBootSide));
    EXPECT_EQ(DaProcessor::DescriptionCount(), 1u);
  }
}

TEST_F(ManageTest, RefusedSizeStepQueuesNoActivation) {
  SafeholdChoices choices = creation(SafeholdChoices::ActivateLoader);
  static_cast<MarkingOperation&>(*choices.operation).accept = false;
  EXPECT_FALSE(wizards::queueOperations(choices));
  EXPECT_TRUE(journal.groups.empty());
  EXPECT_TRUE(journal.queued.empty());
  EXPECT_EQ(DaProcessor::DescriptionCount(), 0u);
  // Going back after the refusal keeps what came before.
  engine.Command(da_cmd::kStepMark, 1);
  wizards::undoOperations(choices);
  EXPECT_EQ(journal.marks(), std::vector<std::u16string>{u"#1"});
}

TEST_F(ManageTest, BackAndNextAgainTakesBackOnlyTheWizardsSteps) {
  engine.Command(da_cmd::kStepMark, 1);
  SafeholdChoices choices = creation(SafeholdChoices::ActivateLoader);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(wizards::queueOperations(choices));
    EXPECT_EQ(journal.marks(), (std::vector<std::u16string>{u"#1", u"MARK", u"ActivateVSH"}));
    wizards::undoOperations(choices);
    EXPECT_EQ(journal.marks(), std::vector<std::u16string>{u"#1"});
    EXPECT_FALSE(choices.operation->planned());
  }
  // The wizard clears the summaries when it goes back. Other choices queue no activation and no
  // summary, and their undo is the operation's own.
  DaProcessor::ClearDescriptions();
  SafeholdChoices grow;
  grow.operation = std::make_unique<MarkingOperation>();
  ASSERT_TRUE(wizards::queueOperations(grow));
  EXPECT_EQ(journal.marks(), (std::vector<std::u16string>{u"#1", u"MARK"}));
  EXPECT_EQ(DaProcessor::DescriptionCount(), 0u);
  wizards::undoOperations(grow);
  EXPECT_EQ(journal.marks(), std::vector<std::u16string>{u"#1"});
}

TEST_F(ManageTest, CreationSummaryNamesTheVolumesInUseTheDiskAndTheSize) {
  SafeholdChoices choices = creation(SafeholdChoices::ActivateLoader);
  engine.queries[da_qry::kOpenVolumeCount] = 2;
  Processor::String text = wizards::describeCreation(choices);
  const std::u16string summary(text.getBuffer(), size_t(text.length()));
  EXPECT_NE(summary.find(u"3"), std::u16string::npos) << std::string(summary.begin(), summary.end());
  EXPECT_NE(summary.find(u"2 volumes"), std::u16string::npos);
  std::vector<Sent> sent = take();
  const std::vector<Sent> bracket = {{60, 120}, {120, 0}, {111, 1}};
  auto open = std::search(sent.begin(), sent.end(), bracket.begin(), bracket.end());
  ASSERT_NE(open, sent.end());
  EXPECT_EQ(sent.back(), Sent(59, 120));

  engine.queries[da_qry::kOpenVolumeCount] = 0;
  text = wizards::describeCreation(choices);
  EXPECT_EQ(text.indexOf(u"volume"), -1);
  choices.subAction = SafeholdChoices::Grow;
  take();
  EXPECT_TRUE(wizards::describeCreation(choices).isEmpty());
  EXPECT_TRUE(take().empty());
}

// The disk of the removal: partitions in cursor order with their file-system flag.
struct Walked {
  intptr_t handle;
  bool fileSystem;
};

class RemovalTest : public ManageTest {
 protected:
  // The labelled partition is 7; the walk after its removal gives these partitions.
  void script(std::vector<Walked> walk, std::set<intptr_t> refusedLocks) {
    partitions = std::move(walk);
    engine.command_effects[da_cmd::kSelectPartitionByNumber] = [this](intptr_t) { cursor = 0; };
    engine.command_effects[da_cmd::kNextViewNode] = [this](intptr_t) { ++cursor; };
    engine.query_functions[da_qry::kCurrentPartition] = [this]() -> intptr_t {
      return cursor >= 1 && cursor <= partitions.size() ? 100 + intptr_t(cursor) : 0;
    };
    engine.query_functions[da_qry::kIsPartition] = [this]() -> intptr_t {
      return partitions.at(cursor - 1).fileSystem ? 1 : 0;
    };
    engine.query_functions[da_qry::kPartitionHandle] = [this]() -> intptr_t {
      return partitions.at(cursor - 1).handle;
    };
    engine.command_effects[da_cmd::kSelectPartitionByHandle] = [this, refusedLocks](intptr_t handle) {
      engine.command_answers[da_cmd::kLockVolume] = refusedLocks.count(handle) != 0 ? 0 : 1;
    };
    engine.queries[da_qry::kStart] = 1000;
    engine.queries[da_qry::kSize] = 500;
    engine.queries[da_qry::kRegionStart] = 1000;
    engine.queries[da_qry::kRegionSize] = 1800;
    engine.queries[da_qry::kFsType] = 9;
  }

  std::vector<Walked> partitions;
  size_t cursor = 0;
};

uint32_t labelledSeven() { return 7; }
uint32_t noLabelled() { return 0; }

const intptr_t kMark = markValue(wizards::kSizeMark);
const std::vector<Sent> kRemoval = {{142, 0}, {55, kMark}, {51, 7}, {117, 1}, {13, 0}, {142, 1}};

std::vector<Sent> without(std::vector<Sent> sent, int code) {
  std::erase_if(sent, [code](const Sent& each) { return each.first == code; });
  return sent;
}

TEST_F(RemovalTest, TheRoomGoesToTheLastPartitionWithAFileSystem) {
  script({{3, true}, {4, true}, {5, false}}, {});
  SafeholdChoices choices;
  choices.subAction = SafeholdChoices::RemoveLabelledPartition;
  choices.findLabelled = labelledSeven;
  EXPECT_TRUE(wizards::queueOperations(choices));
  std::vector<Sent> expected = kRemoval;
  expected.insert(expected.end(), {{41, 0}, {142, 0}, {51, 4}, {117, 1}, {8, 0}, {82, 9}, {76, 1000},
                                   {93, 1800}, {15, 0}, {142, 1}});
  EXPECT_EQ(without(take(), da_cmd::kNextViewNode), expected);
  EXPECT_EQ(journal.marks(), std::vector<std::u16string>{u"MARK"});
  wizards::undoOperations(choices);
  EXPECT_TRUE(journal.groups.empty());
}

TEST_F(RemovalTest, AloneWithAFileSystemThePartitionGoesAndNothingElseChanges) {
  script({{5, false}}, {});
  EXPECT_TRUE(wizards::removeLabelledPartition(labelledSeven));
  std::vector<Sent> expected = kRemoval;
  expected.push_back({41, 0});
  EXPECT_EQ(without(take(), da_cmd::kNextViewNode), expected);
}

TEST_F(RemovalTest, RefusedLocksLeaveTheJournalAsItWas) {
  struct Case {
    std::set<intptr_t> refused;
    std::vector<Sent> tail;
  };
  const std::vector<Case> cases = {
      {{7}, {{142, 0}, {55, kMark}, {51, 7}, {117, 1}, {DaProcessor::testing::kUndoToMark, 0}, {142, 1}}},
      {{4}, {{142, 0}, {51, 4}, {117, 1}, {DaProcessor::testing::kUndoToMark, 0}, {142, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.refused.begin());
    journal.groups.clear();
    engine.Command(da_cmd::kStepMark, 1);
    script({{4, true}}, c.refused);
    take();
    EXPECT_FALSE(wizards::removeLabelledPartition(labelledSeven));
    std::vector<Sent> sent = take();
    ASSERT_GE(sent.size(), c.tail.size());
    EXPECT_EQ(std::vector<Sent>(sent.end() - c.tail.size(), sent.end()), c.tail);
    EXPECT_EQ(journal.marks(), std::vector<std::u16string>{u"#1"});
  }
}

TEST_F(RemovalTest, WithoutTheLabelledPartitionNothingIsQueuedOrTakenBack) {
  SafeholdChoices choices;
  choices.subAction = SafeholdChoices::RemoveLabelledPartition;
  choices.findLabelled = noLabelled;
  engine.Command(da_cmd::kStepMark, 1);
  take();
  EXPECT_FALSE(wizards::queueOperations(choices));
  EXPECT_TRUE(take().empty());
  // Going back takes nothing that came before.
  wizards::undoOperations(choices);
  EXPECT_EQ(journal.marks(), std::vector<std::u16string>{u"#1"});
}

TEST(HeirSizeTest, GrowsToTheEndOfTheOfferedRoomNeverBelowItsSize) {
  struct Case {
    uint32_t start, size, regionStart, regionSize, expected;
  };
  const std::vector<Case> cases = {
      {1000, 500, 1000, 1800, 1800},        // room after the heir
      {1000, 500, 800, 1800, 1600},         // room from before its start
      {1000, 500, 1000, 300, 500},          // less room than it has: kept
      {1000, 500, 2000, 900, 500},          // room not reaching it: kept
      {10, 5, 0, 0xFFFFFFFFu, 0xFFFFFFF5u}, // the sum stays within 32 bits
  };
  for (const Case& c : cases)
    EXPECT_EQ(wizards::heirSize(c.start, c.size, c.regionStart, c.regionSize), c.expected)
        << c.start << " " << c.regionStart << " " << c.regionSize;
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace safeholdtest
