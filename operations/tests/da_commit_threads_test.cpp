// A commit run as the application runs it: Begin and End on the test's thread, the journal
// replayed on a worker, Cancel from the test's thread while the worker is inside an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

#include "core/message_catalogue.h"
#include "core/tests/watchdog.h"
#include "operations/callback_delegator.h"
#include "operations/da_commit.h"
#include "operations/description_list.h"
#include "operations/tests/scripted_engine.h"
#include "operations/tests/test_messenger.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using Processor::ProgressRecord;
using testing::LogCapture;
using testing::ScriptedEngine;

const char kErrorText[] = "Write error";

void ReportError(const EngineHooks& hooks) {
  hooks.error(1, 2, 38, 17, reinterpret_cast<intptr_t>(kErrorText), 0);
}

void ReportProgress(const EngineHooks& hooks) {
  hooks.progress(1, 2);
  hooks.progress(2, 2);
}

uint32_t FinalState(Commit& commit) {
  ProgressRecord record;
  record.flags = Processor::kProgressState | Processor::kProgressRunning;
  commit.Read(record);
  EXPECT_EQ(record.running, 0);
  return record.state;
}

class CommitRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }

  // Begin, replay on a worker, End.
  void Run(Commit& commit) {
    commit.Begin(false);
    for (size_t entry = 0; entry < engine_.journal.size(); ++entry) AddDescription(u"entry", 100);
    core_test::FinishWithin("the replay", [&] {
      std::thread worker([&] { engine_.CommitJournal(); });
      worker.join();
    });
    commit.End();
  }

  ScriptedEngine engine_;
};

TEST_F(CommitRun, EndsInFiveSixOrFour) {
  struct Case {
    const char* name;
    std::vector<ScriptedEngine::Entry> journal;
    uint32_t state;
    int entries_started;
    int errors_logged;
  };
  const Case cases[] = {
      {"clean", {{2, ReportProgress}, {3, ReportProgress}, {13, ReportProgress}}, 5, 3, 0},
      {"an error", {{2, ReportProgress}, {3, ReportError}, {13, ReportProgress}}, 6, 3, 1},
      {"an unknown user operation",
       {{2, ReportProgress}, {67, nullptr, 999}, {13, ReportProgress}},
       6,
       2,
       0},
  };
  for (const Case& c : cases) {
    engine_.journal = c.journal;
    LogCapture log;
    Commit commit;
    Run(commit);
    EXPECT_EQ(FinalState(commit), c.state) << c.name;
    EXPECT_EQ(engine_.entries_started, c.entries_started) << c.name;
    EXPECT_EQ(engine_.Query(da_qry::kLastError), c.entries_started < 3 ? 23 : 0) << c.name;
    std::vector<uint16_t> logged = log.Numbers();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), 504), c.entries_started) << c.name;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), 502), c.errors_logged) << c.name;
    EXPECT_EQ(TopCallback(), &commit) << "stays on the stack after End";
  }
}

// Cancelled inside the first entry after an error: state 4, and the replay stops before the next.
TEST_F(CommitRun, ACancelWinsOverErrorsAndStopsBeforeTheNextEntry) {
  std::promise<void> inside;
  std::promise<void> cancelled;
  std::shared_future<void> go_on = cancelled.get_future().share();
  engine_.journal = {{2,
                      [&](const EngineHooks& hooks) {
                        ReportError(hooks);
                        inside.set_value();
                        go_on.wait();
                      }},
                     {3, ReportProgress},
                     {13, ReportProgress}};
  Commit commit;
  commit.Begin(false);
  core_test::FinishWithin("the cancelled replay", [&] {
    std::thread worker([&] { engine_.CommitJournal(); });
    inside.get_future().wait();
    commit.Cancel();
    cancelled.set_value();
    worker.join();
  });
  commit.End();
  EXPECT_EQ(FinalState(commit), 4u);
  EXPECT_EQ(engine_.entries_started, 1);
  EXPECT_EQ(commit.LastError(), 17);
}

// A screen's callback on the stack stays on top; it hands the engine's calls, questions
// included, to the commit, and asks its own questions through the commit's messenger.
TEST_F(CommitRun, AScreensCallbackForwardsToTheCommit) {
  const auto ask_about_a_sector = [](const EngineHooks& hooks) {
    EXPECT_EQ(hooks.io_error(1, 2, 40, 0), 5);
  };
  engine_.journal = {{2, ReportProgress}, {3, ReportError}, {13, ask_about_a_sector}};
  testing::ScriptedMessenger messenger;
  messenger.answers = {Processor::kButtonRetry, Processor::kButtonOk};
  Commit commit;
  commit.SetDelegate(&messenger);
  CallbackDelegator screen(commit);
  PushCallback(&screen);
  Run(commit);
  EXPECT_EQ(TopCallback(), &screen);
  EXPECT_EQ(FinalState(commit), 6u);
  Processor::Message notice;
  notice.code = Processor::MakeMessageCode(1, 501);
  EXPECT_EQ(screen.Ask(notice), Processor::kButtonOk);
  const std::vector<Processor::Message> asked = messenger.Asked();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].flags, 0x20E11u);
  EXPECT_EQ(asked[1].code, notice.code);
  PopCallback(&screen);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
