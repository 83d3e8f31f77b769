// One thread at a time in the engine: while a commit replays the journal on its worker, the GUI
// thread that answers the worker's hook calls may query the engine (it borrows it under the
// callback lock); any other thread that calls in is caught, and the report names both threads.
#include <gtest/gtest.h>
#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/watchdog.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/engine_thread.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "operations/callback.h"
#include "operations/engine_seam.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

// The violations the handler saw, as "caller<holder".
std::mutex caught_lock;
std::vector<std::string> caught;

void Record(const std::string& holder, const std::string& caller) {
  std::lock_guard hold(caught_lock);
  caught.push_back(caller + "<" + holder);
}

std::vector<std::string> Caught() {
  std::lock_guard hold(caught_lock);
  return caught;
}

void Name(const char* name) { pthread_setname_np(pthread_self(), name); }

// A thread that runs the calls handed to it, as the GUI thread runs the callbacks' calls.
class GuiThread {
 public:
  GuiThread()
      : thread_([this] {
          Name("vel-gui");
          Loop();
        }) {}
  ~GuiThread() {
    Post({});
    thread_.join();
  }

  // Runs call on this thread and waits for its answer.
  intptr_t Run(const EngineCall& call) {
    intptr_t answer = 0;
    std::mutex done_lock;
    std::condition_variable done_changed;
    bool done = false;
    Post([&] {
      answer = call();
      std::lock_guard hold(done_lock);
      done = true;
      done_changed.notify_all();
    });
    std::unique_lock hold(done_lock);
    done_changed.wait(hold, [&] { return done; });
    return answer;
  }

 private:
  void Post(std::function<void()> work) {
    std::lock_guard hold(lock_);
    queue_.push_back(std::move(work));
    changed_.notify_all();
  }
  void Loop() {
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock hold(lock_);
        changed_.wait(hold, [this] { return !queue_.empty(); });
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      if (!work) return;
      work();
    }
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  std::thread thread_;
};

// Answers the commit's hooks on the GUI thread. At the first journal step it reads the engine
// there (the sanctioned path), then lets the rogue thread call in and waits until it has.
class GuiCallback : public Callback {
 public:
  explicit GuiCallback(std::function<void()> at_first_step) : at_first_step_(at_first_step) {}
  ~GuiCallback() override { LeaveCallbackStack(); }

  intptr_t RunCall(const EngineCall& call) override { return gui_.Run(call); }

  void OnJournalStep(int code) override {
    if (code != da_cmd::kEraseDisk || steps_++ > 0) return;
    gui_disk = Engine().Query(da_qry::kCurrentDisk);
    at_first_step_();
  }

  intptr_t gui_disk = 0;

 private:
  GuiThread gui_;
  std::function<void()> at_first_step_;
  int steps_ = 0;
};

class EngineThreadTest : public dtest::ApplyTest {
 protected:
  void SetUp() override {
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    disk_ = Disk("label: dos\n");
    ASSERT_NE(disk_, nullptr);
    previous_ = set_engine_thread_violation_handler(Record);
    std::lock_guard hold(caught_lock);
    caught.clear();
  }
  void TearDown() override {
    set_engine_thread_violation_handler(previous_);
    ApplyTest::TearDown();
  }

  // An erase, which announces its step through the status hook, then a step that marks the end.
  void JournalTwoSteps() {
    da_command(da_cmd::kJournalOff, 0);
    da_command(da_cmd::kSelectDisk, disk_->handle);
    da_command(da_cmd::kEraseDisk, 1);
    da_command(da_cmd::kSetDiskWord, 2);
    da_command(da_cmd::kJournalOff, 1);
  }

  stddisk* disk_ = nullptr;
  engine_thread_violation_handler previous_ = nullptr;
};

TEST_F(EngineThreadTest, TheAnsweringThreadMayQueryAndAnyOtherIsCaught) {
  JournalTwoSteps();
  std::mutex lock;
  std::condition_variable changed;
  bool rogue_may_call = false;
  bool rogue_called = false;

  GuiCallback callback([&] {
    std::unique_lock hold(lock);
    rogue_may_call = true;
    changed.notify_all();
    changed.wait(hold, [&] { return rogue_called; });
  });
  PushCallback(&callback);
  core_test::FinishWithin("the commit", [&] {
    std::thread worker([] {
      Name("vel-commit");
      da_commit_journal();
    });
    std::thread rogue([&] {
      Name("vel-rogue");
      std::unique_lock hold(lock);
      changed.wait(hold, [&] { return rogue_may_call; });
      EXPECT_EQ(da_engine_holder_name(), "vel-commit");
      da_query(da_qry::kCurrentDisk);
      // The cancel is the one call any thread may make.
      da_command(da_cmd::kCancel, 0);
      rogue_called = true;
      changed.notify_all();
    });
    worker.join();
    rogue.join();
  });
  PopCallback(&callback);

  EXPECT_EQ(callback.gui_disk, disk_->handle) << "the answering thread reads the engine";
  EXPECT_EQ(Caught(), std::vector<std::string>{"vel-rogue<vel-commit"});
  EXPECT_EQ(disk_->value_44, 2u) << "the commit ran to its end";
  EXPECT_EQ(da_engine_holder_name(), "");
  // With no commit running any one thread may drive the engine.
  std::thread([] { da_query(da_qry::kCurrentDisk); }).join();
  EXPECT_EQ(Caught().size(), 1u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
