#include "files/dir_watcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "files/posix_dir.h"
#include "testing/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Counts deliveries; can rearm a directory from inside notify, which deadlocks if the watcher
// called it with its lock held (the wait below then fails on its time-out).
class CountingNotification : public i_dir::notification {
 public:
  explicit CountingNotification(bool* destroyed = nullptr) : destroyed_(destroyed) {}
  ~CountingNotification() override {
    if (destroyed_) *destroyed_ = true;
  }

  void notify(i_dir& changed) override {
    if (rearm_) rearm_->rearm_watch();
    std::lock_guard held(lock_);
    const char16_t* path = changed.get_path();
    last_path_ = path ? std::u16string(path) : u"<null>";
    ++count_;
    arrived_.notify_all();
  }

  // Waits until at least n deliveries arrived; false on the time-out.
  bool WaitFor(int n, std::chrono::milliseconds timeout) {
    std::unique_lock held(lock_);
    return arrived_.wait_for(held, timeout, [&] { return count_ >= n; });
  }
  int count() {
    std::lock_guard held(lock_);
    return count_;
  }
  std::u16string last_path() {
    std::lock_guard held(lock_);
    return last_path_;
  }
  void rearm_from_notify(posix_dir* dir) { rearm_ = dir; }

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  int count_ = 0;
  std::u16string last_path_;
  posix_dir* rearm_ = nullptr;
  bool* destroyed_;
};

// Drops the test's own reference when the test ends.
struct Held {
  CountingNotification* n;
  ~Held() { n->release(); }
};

// Longer than one polling round of a single armed directory (1 s).
constexpr auto kRound = 1300ms;
constexpr auto kWatchdog = 3s;
// Lets the watcher take its first, silent look.
constexpr auto kFirstLook = 200ms;

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(DirWatcher, FirstObservationIsSilent) {
  vtest::TempDir temp;
  posix_dir dir(temp.path());
  auto* n = new CountingNotification;
  Held held{n};
  vtest::WriteFileBytes(temp / "just-before", "x");
  dir.watch(n);
  EXPECT_EQ(dir.last_error, fe_none);
  std::this_thread::sleep_for(kRound);
  EXPECT_EQ(n->count(), 0);
}

TEST(DirWatcher, TwoChangesBeforeRearmGiveOneNotification) {
  vtest::TempDir temp;
  posix_dir dir(temp.path());
  auto* n = new CountingNotification;
  Held held{n};
  dir.watch(n);
  std::this_thread::sleep_for(kFirstLook);

  vtest::WriteFileBytes(temp / "one", "x");
  ASSERT_TRUE(n->WaitFor(1, kWatchdog));
  EXPECT_EQ(n->last_path(), Wide(temp.path() + "/"));
  vtest::WriteFileBytes(temp / "two", "x");
  ASSERT_EQ(::unlink((temp / "one").c_str()), 0);
  std::this_thread::sleep_for(kRound);
  EXPECT_EQ(n->count(), 1);

  dir.rearm_watch();
  EXPECT_TRUE(n->WaitFor(2, kWatchdog));
}

TEST(DirWatcher, RemovalIsReportedWithinASecondAndAHalf) {
  vtest::TempDir temp;
  ASSERT_EQ(::mkdir((temp / "gone").c_str(), 0755), 0);
  posix_dir dir(temp / "gone");
  auto* n = new CountingNotification;
  Held held{n};
  dir.watch(n);
  std::this_thread::sleep_for(kFirstLook);
  ASSERT_EQ(::rmdir((temp / "gone").c_str()), 0);
  auto removed = Clock::now();
  ASSERT_TRUE(n->WaitFor(1, kWatchdog));
  EXPECT_LE(Clock::now() - removed, 1500ms);
}

TEST(DirWatcher, NotifyMayRearmItsOwnWatch) {
  vtest::TempDir temp;
  posix_dir dir(temp.path());
  auto* n = new CountingNotification;
  Held held{n};
  n->rearm_from_notify(&dir);
  dir.watch(n);
  std::this_thread::sleep_for(kFirstLook);
  vtest::WriteFileBytes(temp / "one", "x");
  ASSERT_TRUE(n->WaitFor(1, kWatchdog));
  vtest::WriteFileBytes(temp / "two", "x");
  EXPECT_TRUE(n->WaitFor(2, kWatchdog));
}

TEST(DirWatcher, EndingTheWatchReleasesTheNotification) {
  vtest::TempDir temp;
  bool destroyed = false;
  auto* n = new CountingNotification(&destroyed);
  {
    posix_dir dir(temp.path());
    dir.watch(n);
    std::this_thread::sleep_for(kFirstLook);
  }  // the directory's destructor ends its watch
  vtest::WriteFileBytes(temp / "after", "x");
  std::this_thread::sleep_for(kRound);
  EXPECT_EQ(n->count(), 0);
  EXPECT_FALSE(destroyed);
  n->release();
  EXPECT_TRUE(destroyed);
}

TEST(DirWatcher, ANewNotificationReplacesTheOld) {
  vtest::TempDir temp;
  posix_dir dir(temp.path());
  auto* first = new CountingNotification;
  auto* second = new CountingNotification;
  Held held_first{first};
  Held held_second{second};
  dir.watch(first);
  dir.watch(second);
  std::this_thread::sleep_for(kFirstLook);
  vtest::WriteFileBytes(temp / "one", "x");
  ASSERT_TRUE(second->WaitFor(1, kWatchdog));
  EXPECT_EQ(first->count(), 0);
  dir.watch(nullptr);
  EXPECT_EQ(dir.last_error, fe_none);
}

}  // namespace
