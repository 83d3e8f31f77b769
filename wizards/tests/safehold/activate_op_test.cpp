// The F11 activation: what its run hands the installer for each option, its description and
// weight, and the journal steps of queueActivateOp and undoToMark over a model of the journal.

#include "wizards/safehold/activate_op.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/message_catalogue.h"
#include "operations/user_operation.h"
#include "wizards/loader/recovery_loader.h"
#include "wizards/tests/safehold/safehold_fixture.h"

namespace safeholdtest {
namespace VELMORA_TEST_FILE {
namespace {

using wizards::ActivateOp;
using wizards::markValue;

const std::u16string kMarker = wizards::kSafeholdMarkerName;

TEST_F(SafeholdTest, ActivationRunsTheInstallerWithTheOptionsFlagsAndMarker) {
  struct Case {
    uint32_t options;
    uint32_t flags;
    std::u16string marker;
  };
  // Found by its label the partition has no marker: by label wins over marker only.
  const std::vector<Case> cases = {
      {0, wizards::InstallBootSide, kMarker},
      {ActivateOp::MarkerOnly, 0, kMarker},
      {ActivateOp::ByLabel, wizards::InstallBootSide | wizards::FindSafeholdByLabel, u""},
      {ActivateOp::MarkerOnly | ActivateOp::ByLabel,
       wizards::InstallBootSide | wizards::FindSafeholdByLabel, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    installCalls.clear();
    ActivateOp operation(nullptr, c.options, recordingInstaller);
    EXPECT_TRUE(operation.Run());
    ASSERT_EQ(installCalls.size(), 1u);
    EXPECT_EQ(installCalls[0].flags, c.flags);
    EXPECT_EQ(installCalls[0].marker, c.marker);
    // Without an application there is nobody to report to.
    EXPECT_FALSE(installCalls[0].progress);
    EXPECT_FALSE(installCalls[0].errors);
  }
}

TEST_F(SafeholdTest, ActivationSucceedsExactlyWhenTheInstallerAnswersOne) {
  ActivateOp operation(nullptr, 0, recordingInstaller);
  for (int answer : {0, 1, 2, -1}) {
    installerAnswer = answer;
    EXPECT_EQ(operation.Run(), answer == 1) << answer;
  }
  // By default the operation runs the real installer: without a safehold both answers fail alike.
  ActivateOp real(nullptr, 0);
  EXPECT_EQ(real.Run(), wizards::installRecoveryLoader(1, nullptr, nullptr, {}) == 1);
}

TEST_F(SafeholdTest, ActivationWeighsOneHundredAndDescribesItsOption) {
  ActivateOp loader(nullptr, 0);
  ActivateOp marker(nullptr, ActivateOp::MarkerOnly);
  ActivateOp both(nullptr, ActivateOp::MarkerOnly | ActivateOp::ByLabel);
  EXPECT_EQ(loader.EngineValue(), 100);
  Processor::String text;
  loader.Describe(text);
  EXPECT_EQ(text, Processor::String(CatalogText(wizards::kActivateLoaderText)));
  marker.Describe(text);
  EXPECT_EQ(text, Processor::String(CatalogText(wizards::kMarkerOnlyText)));
  both.Describe(text);
  EXPECT_EQ(text, Processor::String(CatalogText(wizards::kMarkerOnlyText)));
  EXPECT_FALSE(text.isEmpty());
}

TEST_F(SafeholdTest, QueueingMarksTheGroupAndSetsACheckpointBeforeTheOperation) {
  engine.command_answers[da_cmd::kSetUserWord] = 17;
  wizards::queueActivateOp(nullptr, true, false, recordingInstaller);
  ASSERT_EQ(journal.queued.size(), 1u);
  const intptr_t id = journal.queued[0];
  EXPECT_EQ(take(), (std::vector<Sent>{{60, 142},
                                       {142, 0},
                                       {55, markValue(wizards::kActivateMark)},
                                       {15, 0},
                                       {20, 0},
                                       {60, 142},
                                       {142, 0},
                                       {15, 0},
                                       {67, id},
                                       {59, 142},
                                       {59, 142}}));
  auto found = DaProcessor::FindUserOperation(int32_t(id));
  ASSERT_NE(found, DaProcessor::UserOperationsEnd());
  auto* operation = static_cast<ActivateOp*>(*found);
  EXPECT_EQ(operation->options(), uint32_t(ActivateOp::MarkerOnly));
  EXPECT_EQ(operation->journal_entry(), 17);
  // The registry finds it when the replay reaches its entry.
  EXPECT_TRUE(DaProcessor::RunUserOperationById(int32_t(id)));
  EXPECT_EQ(installCalls.at(0).flags, 0u);

  wizards::queueActivateOp(nullptr, false, true, recordingInstaller);
  ASSERT_EQ(journal.queued.size(), 2u);
  auto second = DaProcessor::FindUserOperation(int32_t(journal.queued[1]));
  ASSERT_NE(second, DaProcessor::UserOperationsEnd());
  EXPECT_EQ(static_cast<ActivateOp*>(*second)->options(), uint32_t(ActivateOp::ByLabel));
}

TEST_F(SafeholdTest, EachUndoToMarkTakesBackExactlyOneActivation) {
  // Going back and forth: an earlier step, an activation, a size step, another activation.
  engine.Command(da_cmd::kStepMark, 1);
  wizards::queueActivateOp(nullptr, false, false, recordingInstaller);
  engine.Command(da_cmd::kStepMark, markValue(wizards::kSizeMark));
  wizards::queueActivateOp(nullptr, false, false, recordingInstaller);
  EXPECT_EQ(journal.marks(), (std::vector<std::u16string>{u"#1", u"ActivateVSH", u"MARK", u"ActivateVSH"}));
  take();

  wizards::undoToMark();
  EXPECT_EQ(journal.marks(), (std::vector<std::u16string>{u"#1", u"ActivateVSH", u"MARK"}));
  EXPECT_EQ(journal.operations(), std::vector<intptr_t>{journal.queued[0]});
  // Recording on inside the engine's saved selection; the pending edit cleared after.
  std::vector<Sent> sent = take();
  ASSERT_GE(sent.size(), 6u);
  EXPECT_EQ(sent[0], Sent(60, 139));
  EXPECT_EQ(sent.back(), Sent(59, 139));
  const std::vector<Sent> middle = {{60, 142}, {142, 0}, {DaProcessor::testing::kUndoToMark, 0},
                                    {59, 142}, {15, 0}};
  EXPECT_NE(std::search(sent.begin(), sent.end(), middle.begin(), middle.end()), sent.end());

  wizards::undoToMark();
  EXPECT_EQ(journal.marks(), std::vector<std::u16string>{u"#1"});
  EXPECT_TRUE(journal.operations().empty());
}

TEST_F(SafeholdTest, UndoToMarkStopsAtTheHeadWhenNoActivationIsQueued) {
  engine.Command(da_cmd::kStepMark, markValue(wizards::kSizeMark));
  take();
  wizards::undoToMark();
  EXPECT_TRUE(journal.groups.empty());
  int undos = 0;
  for (const Sent& sent : take()) undos += sent.first == DaProcessor::testing::kUndoToMark;
  // The walk's step that changed nothing ends it; then the mark's own step.
  EXPECT_EQ(undos, 3);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace safeholdtest
