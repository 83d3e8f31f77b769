// Finish of the restore wizard over the real engine: the journaled restore of the archive's FAT32
// partition is committed through the application's commit road while the GUI thread dispatches.
// How the run ends: nothing after a cancelled pending dialog; the closing box (its text by the
// archive's location, with the safehold's relabelling and the restart); the machine halted only
// after the box, after the disks were flushed and after the commit ended; the engine's errors in
// the restore's words; the reason of a commit that never started. The disk checks queued with
// the restore run in the replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/browsers/restore_browser.h"
#include "core/message_catalogue.h"
#include "disk/da_ids.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_texts.h"
#include "graphics/testing/command_recorder.h"
#include "operations/user_operation.h"
#include "wizards/restore/check_disk_op.h"
#include "wizards/restore/restore_wizard_callback.h"
#include "wizards/tests/restorerun/run_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::catalogueText;
using datest::text;
using Wizard = FXVRestoreImageWizard;

std::u16string joined(std::u16string first, int slot) {
  return first + u"\n\n" + catalogueText(slot);
}

class RestoreRunTest : public restoreruntest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    beforeRestore();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(journalPartitionRestore());
    watchEngine();
  }
  virtual void beforeRestore() {}
  size_t haltsDuringCommit = 0;
  void countHaltsDuringCommit() {
    da().beforeStep = [this](int32_t) { haltsDuringCommit += grtest::RecordedCommands().size(); };
  }
};

TEST_F(RestoreRunTest, ACancelledPendingDialogClosesWithoutAMessage) {
  engine->answers[da_qry::kNeedsRestart] = 1;
  da().beforeStep = [this](int32_t) { da().getPendingDialog()->requestCancel(); };
  wizard->onFinish();
  EXPECT_EQ(da().getResultWord(), DaCommitCancelled);
  EXPECT_TRUE(askedBoxes().empty());
  EXPECT_TRUE(grtest::RecordedCommands().empty());
  EXPECT_TRUE(flushes.empty());
}

// The restart the engine asks for: the warning box with the restart text, then one halt, after
// the flush, and neither while the commit ran.
TEST_F(RestoreRunTest, ARestartWarnsThenHaltsOnceAfterTheFlushAndTheCommit) {
  engine->answers[da_qry::kNeedsRestart] = 1;
  countHaltsDuringCommit();
  size_t haltsAtBox = 1;
  bool committingAtBox = true;
  answerBox = [&](const datest::AskedBox&) {
    haltsAtBox = grtest::RecordedCommands().size();
    committingAtBox = da().isCommitting();
    return 1u;
  };
  wizard->onFinish();
  EXPECT_EQ(da().getResultWord(), DaCommitDone);
  const std::vector<datest::AskedBox> boxes = askedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, 4u);
  EXPECT_EQ(boxes[0].text, joined(catalogueText(Wizard::RestoredText), Wizard::RestartText));
  EXPECT_EQ(haltsAtBox, 0u);
  EXPECT_FALSE(committingAtBox);
  EXPECT_EQ(haltsDuringCommit, 0u);
  ASSERT_EQ(flushes.size(), 1u);
  EXPECT_FALSE(flushes[0].committing);
  EXPECT_EQ(flushes[0].haltsBefore, 0u) << "the flush comes before the halt";
  EXPECT_EQ(grtest::RecordedCommands(), std::vector<std::string>{"halt"});
}

// The closing text names the safehold when the archive came from it; no restart, no halt.
struct LocationCase {
  const char* name;
  bool safehold;
  int slot;
};

class ClosingTextTest : public RestoreRunTest, public testing::WithParamInterface<LocationCase> {};

TEST_P(ClosingTextTest, FollowsTheArchivesLocation) {
  const LocationCase& c = GetParam();
  engine->answers[da_qry::kNeedsRestart] = 0;
  if (c.safehold) chooseSafeholdLocation();
  ASSERT_FALSE(HasFatalFailure());
  wizard->onFinish();
  EXPECT_EQ(da().getResultWord(), DaCommitDone);
  const std::vector<datest::AskedBox> boxes = askedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, 2u);
  EXPECT_EQ(boxes[0].buttons, 0u);
  EXPECT_EQ(boxes[0].text, catalogueText(c.slot));
  EXPECT_TRUE(grtest::RecordedCommands().empty());
  EXPECT_TRUE(flushes.empty());
}

INSTANTIATE_TEST_SUITE_P(Locations, ClosingTextTest,
                         testing::Values(LocationCase{"File", false, Wizard::RestoredText},
                                         LocationCase{"Safehold", true,
                                                      Wizard::RestoredFromSafeholdText}),
                         [](const auto& info) { return std::string(info.param.name); });

// A target disk that got a safehold neither side had before: the browser labels it again and the
// closing text says so, in the words for a disk copied whole when the engine reports one.
struct RelabelCase {
  const char* name;
  intptr_t clonedDisk;
  int slot;
};

class RelabelTextTest : public RestoreRunTest, public testing::WithParamInterface<RelabelCase> {
 protected:
  // The disk as the summary keeps it, read before the restore's pending edit: it holds a safehold.
  void beforeRestore() override {
    FXVDaRestoreBrowser* targets = wizard->getTargetBrowser();
    targets->pushItem(diskItem(3).release(), false);
    ASSERT_TRUE(targets->safeholdFlags(false).back());
  }
};

TEST_P(RelabelTextTest, TellsTheSafeholdLabelledAgain) {
  const RelabelCase& c = GetParam();
  engine->answers[da_qry::kClonedDisk] = c.clonedDisk;
  wizard->onFinish();
  const std::vector<datest::AskedBox> boxes = askedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, joined(catalogueText(Wizard::RestoredText), c.slot));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RelabelTextTest,
    testing::Values(RelabelCase{"Partition", 0, Wizard::SafeholdRelabelledText},
                    RelabelCase{"WholeDisk", 1, Wizard::SafeholdRelabelledClonedText}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine's errors during the replay are told in the restore's words and end the run without
// a closing box or a halt; with the flag the user may stop the commit.
TEST_F(RestoreRunTest, EngineErrorsAreToldInTheRestoresWords) {
  const std::string detail = "sector 77 unreadable";
  const std::u16string wrapped = text(diskadmin::pattern(
      FXVRestoreWizardCallback::EngineErrorPattern, {diskadmin::fromCodePage(detail.c_str())}));
  struct Case {
    int code;
    uint8_t flag;
    uint32_t answer;
    std::u16string shown;
    uint32_t kind;
    bool cancels;
  };
  const Case cases[] = {
      {3, 0, 1, catalogueText(FXVRestoreWizardCallback::ErrorCode3Text), 1, false},
      {4, 0, 1, catalogueText(FXVRestoreWizardCallback::ErrorCode4Text), 1, false},
      {17, 0, 1, wrapped, 1, false},
      {17, 1, 1, wrapped, 4, false},
      {17, 1, 2, wrapped, 4, true},
  };
  engine->answers[da_qry::kNeedsRestart] = 1;
  engine->skipReplay = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " flag " << int(c.flag));
    engine->injected = restoreruntest::WatchedEngine::InjectedError{c.code, detail, c.flag};
    answerBox = [&c](const datest::AskedBox&) { return c.answer; };
    const size_t before = askedBoxes().size();
    const size_t sentBefore = engine->commands().size();
    wizard->onFinish();
    EXPECT_EQ(da().getResultWord(), c.code);
    const std::vector<datest::AskedBox> boxes = boxesSince(before);
    ASSERT_EQ(boxes.size(), 1u) << "the error only";
    EXPECT_EQ(boxes[0].kind, c.kind);
    EXPECT_EQ(boxes[0].text, c.shown);
    const std::vector<std::pair<int, intptr_t>> sent = engine->commands();
    const bool cancelled =
        std::find(sent.begin() + std::ptrdiff_t(sentBefore), sent.end(),
                  std::make_pair(int(da_cmd::kCancel), intptr_t(1))) != sent.end();
    EXPECT_EQ(cancelled, c.cancels);
  }
  EXPECT_TRUE(grtest::RecordedCommands().empty());
}

TEST_F(RestoreRunTest, ACommitThatDidNotStartShowsItsReason) {
  da().refuseDialog = true;
  wizard->onFinish();
  const std::vector<datest::AskedBox> boxes = askedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, 1u);
  EXPECT_EQ(boxes[0].text, text(da().errorText(DaCommitNotStarted, nullptr)));
  EXPECT_NE(boxes[0].text, catalogueText(Wizard::RestoredText));
  EXPECT_TRUE(grtest::RecordedCommands().empty());
}

// Two checks queued behind the restore: each selects the restored partition and checks it in the
// replay; only the batch's first one flushes the engine's work first.
TEST_F(RestoreRunTest, QueuedChecksCheckTheRestoredPartitionInTheReplay) {
  const intptr_t partition = wizard->restoreItems.front().targetPartition;
  ASSERT_NE(partition, 0);
  auto* first = new CheckDiskOp(&da(), partition, true);
  auto* second = new CheckDiskOp(&da(), partition, false);
  const int32_t ids[] = {first->id(), second->id()};
  first->Enqueue();
  second->Enqueue();
  const size_t sentBefore = engine->commands().size();
  wizard->onFinish();
  EXPECT_EQ(da().getResultWord(), DaCommitDone);
  std::vector<std::pair<int, intptr_t>> sent = engine->commands();
  sent.erase(sent.begin(), sent.begin() + std::ptrdiff_t(sentBefore));
  EXPECT_EQ(
      std::count(sent.begin(), sent.end(), std::make_pair(int(da_cmd::kCheckpoint), intptr_t(0))),
      1);
  int checks = 0;
  for (size_t i = 1; i < sent.size(); ++i) {
    if (sent[i] != std::make_pair(int(da_cmd::kProbeFileSystem), intptr_t(1))) continue;
    ++checks;
    EXPECT_EQ(sent[i - 1], std::make_pair(int(da_cmd::kSelectPartitionByHandle), partition));
  }
  EXPECT_EQ(checks, 2);
  for (int32_t id : ids)
    EXPECT_EQ(DaProcessor::FindUserOperation(id), DaProcessor::UserOperationsEnd())
        << "released by the engine";
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
