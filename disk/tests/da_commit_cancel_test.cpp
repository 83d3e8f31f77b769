// A Cancel (command 107) sent from the GUI thread while da_commit_journal runs on a worker must
// stop the commit after the node that is running, wherever it lands between the worker's steps.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/engine_hooks.h"
#include "disk/stddisk.h"
#include "disk/tests/engine_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::EngineTest;

constexpr int kSteps = 40;

// The journal holds steps of two nodes: (44, i) stores i in the disk's word, then a user-word node
// (67), whose deletion after it ran tells the release hook on the worker thread. The disk's word
// is the last step that ran; the hook publishes it for the test thread.
stddisk* commit_disk = nullptr;
std::atomic<int> hooks_called{0};
std::atomic<uint32_t> last_ran{0};
std::atomic<bool> commit_done{false};
std::atomic<int> spin_sink{0};
// When not negative: the node after which the worker waits until the test thread has cancelled.
std::atomic<int> pause_after{-1};
std::mutex pause_lock;
std::condition_variable pause_changed;
bool paused = false;
bool cancelled = false;

int CountNode(int) {
  last_ran = commit_disk->value_44;
  if (++hooks_called != pause_after.load()) return 0;
  std::unique_lock lock(pause_lock);
  paused = true;
  pause_changed.notify_all();
  pause_changed.wait_for(lock, std::chrono::seconds(20), [] { return cancelled; });
  return 0;
}

class CommitCancelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    commit_disk = AddDisk("label: dos\nstart=2048, size=2048, type=83\n");
    ASSERT_TRUE(commit_disk);
    set_hook_user_op_release(CountNode);
  }
  void TearDown() override {
    set_hook_user_op_release(nullptr);
    EngineTest::TearDown();
  }

  void FillJournal() {
    da_command(142, 0);
    da_command(42, commit_disk->handle);
    for (int i = 1; i <= kSteps; ++i) {
      da_command(44, i);
      da_command(67, i);
    }
    ASSERT_EQ(da_journal_count(), 1 + 2 * kSteps);
    commit_disk->value_44 = 0;
    hooks_called = 0;
    last_ran = 0;
    paused = cancelled = false;
  }

  // The commit on its own thread, with a watchdog.
  static void RunCommit(const std::function<void()>& gui_thread) {
    commit_done = false;
    auto worker = std::async(std::launch::async, [] {
      da_commit_journal();
      commit_done = true;
    });
    gui_thread();
    ASSERT_EQ(worker.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the commit did not end";
    worker.get();
  }
};

// The Cancel lands while a chosen node ends: the commit stops right after it and deletes the rest.
TEST_F(CommitCancelTest, CancelAsANodeEndsStopsTheCommitThere) {
  std::mt19937 random(20261215);
  for (int round = 0; round < 20; ++round) {
    FillJournal();
    const int stop = 1 + int(random() % (kSteps - 1));
    pause_after = stop;
    RunCommit([] {
      std::unique_lock lock(pause_lock);
      ASSERT_TRUE(pause_changed.wait_for(lock, std::chrono::seconds(20), [] { return paused; }));
      da_command(107, 1);
      cancelled = true;
      pause_changed.notify_all();
    });
    EXPECT_EQ(commit_disk->value_44, uint32_t(stop)) << "round " << round;
    EXPECT_EQ(da_journal_count(), 0);
  }
  pause_after = -1;
}

// The Cancel lands at a random moment of the running commit: once 107 has returned, at most the
// running node ends. On a loaded machine the worker may run ahead of the test thread, so it waits
// for the Cancel before its last step: every round is then cancelled while the commit runs.
TEST_F(CommitCancelTest, CancelAtRandomMomentsStopsAfterTheRunningNode) {
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    FillJournal();
    pause_after = kSteps - 1;
    // A random step to wait for, then a random short spin, so that the Cancel lands anywhere in
    // the worker's loop.
    const uint32_t after_step = 1 + random() % (kSteps / 2);
    const int spins = int(random() % 2000);
    uint32_t seen = 0;
    RunCommit([&] {
      while (last_ran < after_step && !commit_done) std::this_thread::yield();
      for (int i = 0; i < spins; ++i) spin_sink.fetch_add(1, std::memory_order_relaxed);
      da_command(107, 1);
      seen = last_ran.load();
      std::lock_guard lock(pause_lock);
      cancelled = true;
      pause_changed.notify_all();
    });
    EXPECT_LE(commit_disk->value_44, seen + 1) << "round " << round;
    EXPECT_LT(commit_disk->value_44, uint32_t(kSteps)) << "round " << round;
    EXPECT_EQ(da_journal_count(), 0);
  }
  pause_after = -1;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
