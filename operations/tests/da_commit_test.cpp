// The commit's answers and records, called through the engine's hooks on the test's thread.
#include "operations/da_commit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "operations/catalogue_texts.h"
#include "operations/describe_pending.h"
#include "operations/description_list.h"
#include "operations/tests/scripted_engine.h"
#include "operations/tests/test_messenger.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using Processor::ProgressRecord;
using Processor::String;
using testing::LogCapture;
using testing::ScriptedEngine;
using testing::ScriptedMessenger;

constexpr uint32_t kEveryField = 0xFFF & ~Processor::kProgressStartTime;

ProgressRecord ReadRecord(Commit& commit, uint32_t since = 0) {
  ProgressRecord record;
  record.flags = kEveryField | (since != 0 ? Processor::kProgressChangedOnly : 0);
  record.revision = since;
  commit.Read(record);
  return record;
}

String Slot(int slot) { return String(CatalogTextOrEmpty(slot)); }

class CommitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }

  void SetUp() override {
    commit_.SetDelegate(&messenger_);
    commit_.Begin(false);
  }
  void TearDown() override { commit_.End(); }

  EngineHooks Hooks() { return engine_.GetHooks(); }

  ScriptedEngine engine_;
  ScriptedMessenger messenger_;
  LogCapture log_;
  Commit commit_;
};

TEST_F(CommitTest, ASectorErrorAsksAndMapsTheButtonToTheEngineAnswer) {
  struct Case {
    int operation;
    int caption;
    int text;
  };
  const Case cases[] = {{2, 780, 779}, {3, 786, 785}, {4, 784, 783}, {5, 782, 781}, {9, 0, 0}};
  const std::pair<uint32_t, int> answers[] = {{Processor::kButtonRetry, 5},
                                              {Processor::kButtonSkip, 2},
                                              {Processor::kButtonSkipAll, 3},
                                              {Processor::kButtonCancel, 1},
                                              {0, 1}};
  engine_.disk_numbers[7] = 5;
  for (const Case& c : cases) {
    for (const auto& [button, engine_answer] : answers) {
      messenger_.answers.push_back(button);
      EXPECT_EQ(Hooks().io_error(7, c.operation, 777, 0), engine_answer) << c.operation;
    }
    const Processor::Message asked = messenger_.Asked().back();
    EXPECT_EQ(asked.code, 0x101F4u);
    EXPECT_EQ(asked.flags, 0x20E11u);
    EXPECT_EQ(asked.caption, c.caption == 0 ? String() : Slot(c.caption)) << c.operation;
    if (c.text == 0) {
      EXPECT_TRUE(asked.text.isEmpty());
    } else {
      EXPECT_NE(asked.text.indexOf(u"777"), -1) << c.operation;
      EXPECT_NE(asked.text.indexOf(u"5"), -1) << c.operation;
    }
  }
  // An unknown disk is still asked about, as disk 0.
  messenger_.answers.push_back(Processor::kButtonSkip);
  EXPECT_EQ(Hooks().io_error(99, 2, 777, 0), 2);
  EXPECT_NE(messenger_.Asked().back().text.indexOf(u"0"), -1);
}

// The overall progress is the weight before the current entry plus the done share of its own,
// in 64 bits; a total of 0 adds nothing.
TEST_F(CommitTest, ProgressAddsTheDoneShareOfTheCurrentEntry) {
  AddDescription(u"first", 1000);
  AddDescription(u"second", 3000);
  AddDescription(u"third", 500);
  Hooks().status(2);
  Hooks().progress(0, 0);
  EXPECT_EQ(ReadRecord(commit_).overallDone, 0u);
  Hooks().status(3);
  Hooks().progress(3000000000u, 4000000000u);
  ProgressRecord record = ReadRecord(commit_);
  EXPECT_EQ(record.overallDone, 1000u + 2250u);
  EXPECT_EQ(record.stepMode, 2u);
  EXPECT_EQ(record.stepTotal, 4000000000u);
  Hooks().progress(5, 0);
  EXPECT_EQ(ReadRecord(commit_).overallDone, 1000u);
}

TEST_F(CommitTest, AJournalStepPostsTheEntryAndLogsItsCodeAndTitle) {
  AppendDescription(u"first", u"Delete", 13, 100);
  AppendDescription(u"second", u"Create", 12, 300);
  FinishDescriptions(kDescriptionCountMarker, u"2", 1);
  Hooks().status(13);
  Hooks().status(12);
  ProgressRecord record = ReadRecord(commit_);
  EXPECT_EQ(record.state, 2u);
  EXPECT_EQ(record.stepMode, 1u);
  EXPECT_EQ(record.overallTotal, 400u);
  EXPECT_EQ(record.overallDone, 100u);
  EXPECT_EQ(record.stepDone, 0u);
  EXPECT_EQ(record.stepText, String(u"second"));
  EXPECT_EQ(record.statusText, Slot(1915));
  EXPECT_EQ(log_.Numbers(), (std::vector<uint16_t>{504, 504}));
  EXPECT_EQ(log_.Lines().back().text, String(u"Step 12: Create"));

  Hooks().status(279);
  record = ReadRecord(commit_);
  EXPECT_EQ(record.stepMode, 2u);
  EXPECT_EQ(record.stepTotal, 1u);
  EXPECT_EQ(record.stepText, Slot(1708));
  EXPECT_EQ(log_.Numbers().size(), 2u);
}

TEST_F(CommitTest, StepAndLockProgressNameThePartitionUntilTheStepIsComplete) {
  Hooks().step_progress(3, 0, 1, 4);
  ProgressRecord record = ReadRecord(commit_);
  EXPECT_EQ(record.stepDone, 1u);
  EXPECT_EQ(record.stepTotal, 4u);
  EXPECT_FALSE(record.statusText.isEmpty());

  // Complete: the counts only.
  const uint32_t seen = commit_.GetRevision();
  Hooks().step_progress(0, 0, 4, 4);
  record = ReadRecord(commit_, seen);
  EXPECT_EQ(record.flags & kEveryField, Processor::kProgressStepDone);
  EXPECT_EQ(record.stepDone, 4u);

  Hooks().lock_progress(3, 1, 2);
  record = ReadRecord(commit_);
  EXPECT_EQ(record.stepDone, 1u);
  EXPECT_EQ(record.stepTotal, 2u);
  EXPECT_EQ(log_.Numbers(), (std::vector<uint16_t>{503, 506}));
}

TEST_F(CommitTest, AfterACancelProgressPostsNothing) {
  AddDescription(u"first", 100);
  commit_.Cancel();
  EXPECT_EQ(engine_.Commands().back(), (ScriptedEngine::SentCommand{107, 1}));
  const uint32_t seen = commit_.GetRevision();
  Hooks().status(2);
  Hooks().progress(1, 2);
  Hooks().step_progress(3, 0, 1, 4);
  Hooks().lock_progress(3, 1, 2);
  EXPECT_EQ(commit_.GetRevision(), seen);
  EXPECT_TRUE(log_.Numbers().empty());
  EXPECT_EQ(commit_.EndState(), 4u);
}

// Logged with its six arguments in order and kept; any reported error fails the run, one without
// a code too. The next run starts clean.
TEST_F(CommitTest, AnOperationErrorIsLoggedAndFailsTheRun) {
  struct Case {
    int disk;
    int command;
    int code;
    uint8_t flag;
  };
  const Case cases[] = {{1, 24, 9, 0}, {4, 38, 17, 2}, {5, 38, 0, 1}};
  static const char kText[] = "Disk full";
  for (const Case& c : cases) {
    commit_.Begin(false);
    Hooks().error(c.disk, 3, c.command, c.code, reinterpret_cast<intptr_t>(kText), c.flag);
    EXPECT_EQ(commit_.LastError(), c.code);
    EXPECT_EQ(commit_.EndState(), 6u) << "code " << c.code;
    const testing::LoggedLine line = log_.Lines().back();
    EXPECT_EQ(line.level, Processor::kLogError);
    EXPECT_EQ(line.module, 1);
    EXPECT_EQ(line.number, 502);
    const auto logged = [&](const std::string& part) {
      return line.text.indexOf(String::fromUTF8(part)) != -1;
    };
    EXPECT_TRUE(logged("disk " + std::to_string(c.disk) + ",")) << c.code;
    EXPECT_TRUE(logged("error " + std::to_string(c.code) + ":")) << c.code;
    EXPECT_TRUE(logged("(flag " + std::to_string(c.flag))) << c.code;
    EXPECT_EQ(logged("probed"), c.command == 24) << c.code;
  }
  EXPECT_TRUE(messenger_.Asked().empty());
  commit_.Begin(false);
  EXPECT_EQ(commit_.LastError(), 0);
  EXPECT_EQ(commit_.EndState(), 5u);
}

// A reader that starts with the next run (revision 0) must see that run's writes, not stop at
// the stamps the last run left.
TEST_F(CommitTest, AReusedCommitShowsItsNextRunToANewReader) {
  for (int entry = 0; entry < 8; ++entry) AddDescription(u"earlier", 10);
  for (int entry = 0; entry < 8; ++entry) {
    Hooks().status(2);
    Hooks().progress(1, 2);
  }
  commit_.End();

  commit_.Begin(false);
  AddDescription(u"next", 10);
  const ProgressRecord start = ReadRecord(commit_);
  Hooks().status(2);
  const ProgressRecord step = ReadRecord(commit_, start.revision);
  EXPECT_TRUE(step.flags & Processor::kProgressStepText);
  EXPECT_EQ(step.stepText, String(u"next"));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
