#include "files/dir_watcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

#include "files/posix_dir.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace std::chrono_literals;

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

// A hang (a notification called with the watcher's lock held) fails instead of blocking.
constexpr auto kWatchdog = 5s;

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// One polling round of every armed directory, deliveries included.
void PollNow() { ASSERT_TRUE(PollLocalWatchesNow(kWatchdog)) << "the watcher did not answer"; }

// Changes a directory and gives it a modification time of its own: changes made within one tick
// of the file-system clock would otherwise look like none.
void StampDirectory(const std::string& path) {
  static time_t stamp = 1000000;
  ++stamp;
  const timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

template <typename Change>
void ChangeDirectory(const std::string& path, Change change) {
  change();
  StampDirectory(path);
}

void AddFile(const vtest::TempDir& temp, const std::string& name) {
  ChangeDirectory(temp.path(), [&] { vtest::WriteFileBytes(temp / name, "x"); });
}

TEST(DirWatcher, FirstObservationIsSilent) {
  vtest::TempDir temp;
  posix_dir dir(temp.path());
  auto* n = new CountingNotification;
  Held held{n};
  AddFile(temp, "just-before");
  dir.watch(n);
  EXPECT_EQ(dir.last_error, fe_none);
  PollNow();
  PollNow();
  EXPECT_EQ(n->count(), 0);
}

TEST(DirWatcher, TwoChangesBeforeRearmGiveOneNotification) {
  vtest::TempDir temp;
  posix_dir dir(temp.path());
  auto* n = new CountingNotification;
  Held held{n};
  dir.watch(n);
  PollNow();

  AddFile(temp, "one");
  PollNow();
  EXPECT_EQ(n->count(), 1);
  EXPECT_EQ(n->last_path(), Wide(temp.path() + "/"));
  AddFile(temp, "two");
  ChangeDirectory(temp.path(), [&] { ASSERT_EQ(::unlink((temp / "one").c_str()), 0); });
  PollNow();
  EXPECT_EQ(n->count(), 1);

  dir.rearm_watch();
  PollNow();
  EXPECT_EQ(n->count(), 2);
}

TEST(DirWatcher, RemovalIsReportedInTheNextRound) {
  vtest::TempDir temp;
  ASSERT_EQ(::mkdir((temp / "gone").c_str(), 0755), 0);
  posix_dir dir(temp / "gone");
  auto* n = new CountingNotification;
  Held held{n};
  dir.watch(n);
  PollNow();
  ASSERT_EQ(::rmdir((temp / "gone").c_str()), 0);
  PollNow();
  EXPECT_EQ(n->count(), 1);
}

TEST(DirWatcher, NotifyMayRearmItsOwnWatch) {
  vtest::TempDir temp;
  posix_dir dir(temp.path());
  auto* n = new CountingNotification;
  Held held{n};
  n->rearm_from_notify(&dir);
  dir.watch(n);
  PollNow();
  AddFile(temp, "one");
  PollNow();
  EXPECT_EQ(n->count(), 1);
  AddFile(temp, "two");
  PollNow();
  EXPECT_EQ(n->count(), 2);
}

TEST(DirWatcher, EndingTheWatchReleasesTheNotification) {
  vtest::TempDir temp;
  bool destroyed = false;
  auto* n = new CountingNotification(&destroyed);
  {
    posix_dir dir(temp.path());
    dir.watch(n);
    PollNow();
  }  // the directory's destructor ends its watch
  AddFile(temp, "after");
  PollNow();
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
  PollNow();
  AddFile(temp, "one");
  PollNow();
  EXPECT_EQ(second->count(), 1);
  EXPECT_EQ(first->count(), 0);
  dir.watch(nullptr);
  EXPECT_EQ(dir.last_error, fe_none);
}

// Without asking, the thread still polls on its own within a round of a second.
TEST(DirWatcher, PollsOnItsOwn) {
  vtest::TempDir temp;
  posix_dir dir(temp.path());
  auto* n = new CountingNotification;
  Held held{n};
  dir.watch(n);
  PollNow();
  AddFile(temp, "one");
  EXPECT_TRUE(n->WaitFor(1, kWatchdog));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
