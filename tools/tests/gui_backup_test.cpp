// The application's backup job run the way the GUI runs it: Prepare and Execute on the worker
// runner while the GUI thread turns its loop, handles keys and, on a timer, reads the commit and
// posts its progress to the progress listeners. Escape cancels the run; the job's questions come
// up as message boxes and the pressed button goes back to the worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "appframe/messenger.h"
#include "appframe/tests/quiet_progress_display.h"
#include "appframe/tests/scripted_message_box.h"
#include "core/size_formats.h"
#include "graphics/event_wait.h"
#include "graphics/testing/memory_screen.h"
#include "operations/sealbrook_backup.h"
#include "operations/tests/backup_disk_fixture.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/tests/open_display.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

constexpr grtest::HeadlessMode kScreen{"640x480x8", 640, 480, 8};
constexpr uint32_t kPollMilliseconds = 2;

// Counts the engine's progress reports.
class CountingCommit : public Commit {
 public:
  void OnProgress(uint32_t done, uint32_t total) override {
    Commit::OnProgress(done, total);
    ++reports;
  }
  std::atomic<int> reports{0};
};

// The progress display the application posts to: keeps the positions it was shown.
class RecordingListener : public QuietProgressDisplay {
 public:
  void setPosition(int32_t position) override {
    std::lock_guard<std::mutex> hold(lock);
    positions.push_back(position);
  }
  bool isEnabled() override { return true; }
  std::vector<int32_t> seen() {
    std::lock_guard<std::mutex> hold(lock);
    return positions;
  }
  std::mutex lock;
  std::vector<int32_t> positions;
};

// The target of the window with the focus while the job runs: Escape cancels the commit.
class EscapeCanceller : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (fxseltype(selector) != MsgKeyPress || commit == nullptr) return 0;
    if (static_cast<FXEvent*>(data)->code != KeyEscape) return 0;
    commit->Cancel();
    return 1;
  }
  Commit* commit = nullptr;
};

// The GUI timer: reads the commit, posts the progress of its step, and presses Escape once the
// engine has made `escapeAt` reports.
class CommitPoller : public FXObject {
 public:
  CommitPoller(FXVelmoraApp& application, CountingCommit& commit, int escapeAt)
      : application(application), commit(commit), escapeAt(escapeAt) {
    timer = application.addTimeout(kPollMilliseconds, this, 1);
  }
  // The poller lives on the test's stack: its pending timer must not outlive it.
  ~CommitPoller() override { application.removeTimeout(timer); }
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (fxseltype(selector) != MsgTimeout) return 0;
    Processor::ProgressRecord poll;
    poll.flags = Processor::kProgressState | Processor::kProgressStepTotal |
                 Processor::kProgressStepDone;
    commit.Read(poll);
    if (poll.stepTotal != 0) {
      FXVProgressRecord record;
      record.flags = ProgressPosition | ProgressNoEvents;
      record.position = int32_t(uint64_t(poll.stepDone) * 100 / poll.stepTotal);
      application.postProgress(record);
    }
    if (escapeAt > 0 && !escaped && commit.reports >= escapeAt) {
      GrInputEvent key;
      key.code = GrEventKeyPress;
      key.keysym = int(KeyEscape);
      GrPostInputEvent(key);
      escaped = true;
    }
    timer = application.addTimeout(kPollMilliseconds, this, 1);
    return 1;
  }
  FXVelmoraApp& application;
  CountingCommit& commit;
  int escapeAt;
  bool escaped = false;
  FXTimer timer{};
};

struct WorkerJob {
  Sealbrook::Backup* job;
  Commit* commit;
  std::atomic<bool> prepared{false};
  std::atomic<bool> executed{false};
};

int32_t RunJob(void* argument) {
  auto* work = static_cast<WorkerJob*>(argument);
  work->prepared = work->job->Prepare(0);
  if (work->prepared) work->executed = work->job->Execute(work->commit);
  return work->executed ? 1 : 0;
}

class GuiBackupTest : public testing::BackupDiskTest {
 protected:
  void SetUp() override {
    BackupDiskTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    grtest::PrepareHeadlessScreen(kScreen);
    app.emplace();
    openDisplayWithDefaults(*app);
    app->create();
    boxes.emplace(*app);
    messenger.emplace(&*app);
    app->addProgressListener(&listener);
    window = new FXComposite(&*app, nullptr, 0, 0, 0, 200, 100);
    window->setTarget(&canceller);
    window->create();
    window->show();
    app->getCore()->focusWindow = window;
    struct Probe {
      FXVelmoraApp* app;
      std::atomic<bool> onGuiThread{true};
    } probe{&*app};
    app->runInWorkerThread(
        [](void* argument) {
          auto* self = static_cast<Probe*>(argument);
          self->onGuiThread = self->app->isGuiThread();
          return 0;
        },
        &probe);
    workerOffGuiThread = !probe.onGuiThread;
  }
  void TearDown() override {
    if (app) {
      app->removeProgressListener(&listener);
      messenger.reset();
      boxes.reset();
      delete window;
      app->destroy();
      app.reset();
      grtest::CloseHeadlessScreen();
      // The suite's texts need the size formats the application freed.
      Processor::InitSizeFormats();
    }
    BackupDiskTest::TearDown();
  }

  // The GUI's run: the worker runner with the poller on a timer; Execute's answer.
  bool RunInGui(Sealbrook::Backup& job, CountingCommit& commit, int escapeAt) {
    job.SetDelegate(&*messenger);
    canceller.commit = &commit;
    CommitPoller poller(*app, commit, escapeAt);
    WorkerJob work{&job, &commit};
    const int32_t answer = app->runInWorkerThread(RunJob, &work);
    canceller.commit = nullptr;
    EXPECT_TRUE(work.prepared);
    EXPECT_EQ(answer, work.executed ? 1 : 0);
    return work.executed;
  }

  std::optional<FXVelmoraApp> app;
  std::optional<apptest::ScriptedMessageBox> boxes;
  std::optional<FXVMessenger> messenger;
  RecordingListener listener;
  EscapeCanceller canceller;
  FXComposite* window = nullptr;
  // Whether the worker runner gives its jobs a thread of their own.
  bool workerOffGuiThread = false;
};

// The whole run through the GUI: the listener sees the progress rise, the archive checks and
// restores equal.
TEST_F(GuiBackupTest, RunsOnTheWorkerWhileTheGuiShowsProgress) {
  if (!workerOffGuiThread) GTEST_SKIP() << "the worker runner runs its jobs on the GUI thread";
  Sealbrook::Backup job;
  Fill(job);
  CountingCommit commit;
  ASSERT_TRUE(RunInGui(job, commit, 0)) << "error " << commit.LastError();
  const std::vector<int32_t> positions = listener.seen();
  ASSERT_GE(positions.size(), 2u) << "the listener saw the progress";
  // Each partition is a step of its own: the bar rises through a step and starts the next at 0.
  int32_t between = 0;
  for (size_t i = 1; i < positions.size(); ++i) {
    if (positions[i] != 0) {
      EXPECT_GE(positions[i], positions[i - 1]) << i;
    }
    if (positions[i] > 0 && positions[i] < 100) ++between;
  }
  EXPECT_GE(between, 2);
  EXPECT_EQ(*std::max_element(positions.begin(), positions.end()), 100);
  ExpectCheckerPasses("set,partition,partition");
  auto reader = OpenChecked();
  ASSERT_NE(reader, nullptr);
  ExpectRestores(*reader, 1, 0);
  ExpectRestores(*reader, 2, 1);
  ExpectSourcesUnchanged();
}

// Escape at an early, a middle and a late report: Execute fails, no volume is left, and the next
// job runs to its end.
TEST_F(GuiBackupTest, EscapeCancels) {
  if (!workerOffGuiThread) GTEST_SKIP() << "the worker runner runs its jobs on the GUI thread";
  int reports = 0;
  {
    const std::string counted = temp_ / "counted";
    std::filesystem::create_directories(counted);
    Sealbrook::Backup job;
    Fill(job, counted);
    CountingCommit commit;
    ASSERT_TRUE(RunInGui(job, commit, 0));
    reports = commit.reports;
  }
  ASSERT_GT(reports, 2);
  for (int at : {1, reports / 2, reports - 1}) {
    const std::string fresh = temp_ / ("fresh" + std::to_string(at));
    std::filesystem::create_directories(fresh);
    Sealbrook::Backup job;
    Fill(job, fresh);
    CountingCommit commit;
    EXPECT_FALSE(RunInGui(job, commit, at)) << "Escape at " << at;
    EXPECT_TRUE(std::filesystem::is_empty(fresh)) << "Escape at " << at;
  }
  Sealbrook::Backup job;
  Fill(job);
  CountingCommit commit;
  EXPECT_TRUE(RunInGui(job, commit, 0));
  ExpectCheckerPasses("set,partition,partition");
}

// A job's question comes up as a box on the worker's behalf; the pressed button is its answer.
TEST_F(GuiBackupTest, AJobsQuestionReachesTheBoxAndItsAnswerTheWorker) {
  Sealbrook::Backup job;
  job.SetDelegate(&*messenger);
  boxes->onShow = [&](apptest::ScriptedBoxWindow* box, const FXVMessageBoxParams& request) {
    boxes->press(box, request.buttons & 0x4 ? 0x4 : 0x2);
  };
  struct Asking {
    Sealbrook::Backup* job;
    std::atomic<uint32_t> answer{0};
  } asking{&job};
  app->runInWorkerThread(
      [](void* argument) {
        auto* self = static_cast<Asking*>(argument);
        Processor::Message message;
        message.context = 17;
        message.flags = uint32_t(Processor::kMessageQuestion) | Processor::kButtonYes | Processor::kButtonNo;
        message.text = u"Go on?";
        self->answer = self->job->Ask(message);
        return 0;
      },
      &asking);
  EXPECT_EQ(asking.answer.load(), uint32_t(Processor::kButtonYes));
  const std::vector<FXVMessageBoxParams> shown = boxes->shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, 3u);
  EXPECT_EQ(shown[0].buttons, 0x4u | 0x8u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
