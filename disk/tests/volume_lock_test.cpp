#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "disk/engine_hooks.h"
#include "disk/vol_handler.h"

namespace VELMORA_TEST_FILE {

namespace {

// A volume whose answers the test scripts: the lock attempts answer in turn (false once the
// script runs out), the users are named, and the calls are counted.
class ScriptedVolume : public vol_handler {
 public:
  uint64_t get_device_id() override { return device_id; }
  bool try_lock() override { return NextAttempt(); }
  bool try_lock_exclusive() override {
    ++exclusive_attempts;
    return NextAttempt();
  }
  uint32_t get_use_flags() override { return kUseFlags; }
  intptr_t describe_users() override {
    char* text = new char[7];
    std::memcpy(text, "editor", 7);
    return reinterpret_cast<intptr_t>(text);
  }
  int32_t close_users() override { return ++closed_users; }
  void on_unlocked() override { ++unlocked; }

  static constexpr uint32_t kUseFlags = 0x10;
  uint64_t device_id = 1;
  std::deque<bool> attempts;
  int tries = 0;
  int exclusive_attempts = 0;
  int closed_users = 0;
  int unlocked = 0;

 private:
  bool NextAttempt() {
    ++tries;
    if (attempts.empty()) return false;
    const bool answer = attempts.front();
    attempts.pop_front();
    return answer;
  }
};

// The in-use question's answers in turn, and what it was asked.
std::deque<int> answers;
std::vector<int> asked_flags;
std::vector<int> asked_volumes;

int AnswerFromScript(int volume, int flags, intptr_t text) {
  EXPECT_STREQ(reinterpret_cast<const char*>(text), "editor");
  asked_volumes.push_back(volume);
  asked_flags.push_back(flags);
  const int answer = answers.empty() ? 1 : answers.front();
  if (!answers.empty()) answers.pop_front();
  return answer;
}

class VolumeLock : public ::testing::Test {
 protected:
  void SetUp() override {
    answers.clear();
    asked_flags.clear();
    asked_volumes.clear();
    forced_lock_count = forced_write_count = 0;
    lock_progress = {0, 0};
    set_hook_volume_lock_answer(AnswerFromScript);
  }
  void TearDown() override {
    set_hook_volume_lock_answer(nullptr);
    forced_lock_count = forced_write_count = 0;
  }
};

struct lock_case {
  const char* name;
  uint32_t mode;
  std::vector<bool> attempts;
  std::vector<int> answers;
  bool result;
  uint32_t lock_mode;
  std::vector<int> asked_flags;
  int forced;
  uint8_t ignore_in_use;
  int closed_users;
};

TEST_F(VolumeLock, TheAnswersToTheInUseQuestionDecide) {
  constexpr int kFlags = int(ScriptedVolume::kUseFlags);
  const lock_case cases[] = {
      {"free at once", 1, {true}, {}, true, 1, {}, 0, 0, 0},
      {"1 refuses", 1, {false}, {1}, false, 0, {kFlags}, 0, 0, 0},
      {"3 goes on unlocked", 1, {false}, {3}, true, 0, {kFlags}, 0, 1, 0},
      {"4 forces", 1, {false}, {4}, true, 1 | 4, {kFlags}, 1, 0, 0},
      {"5 retries", 1, {false, true}, {5}, true, 1, {kFlags}, 0, 0, 0},
      {"6 closes the users",
       1,
       {false, false, true},
       {6, 5},
       true,
       1,
       {kFlags, kFlags | 0x4000},
       0,
       0,
       1},
      {"another answer stops", 1, {false}, {2}, true, 0, {kFlags}, 0, 0, 0},
      {"a busy write is refused unasked", 2, {false}, {}, false, 0, {}, 0, 0, 0},
      {"access with write", 1 | 2, {true}, {}, true, 1, {}, 0, 0, 0},
  };
  for (const lock_case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ScriptedVolume volume;
    volume.attempts.assign(c.attempts.begin(), c.attempts.end());
    answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(lock_volume(&volume, c.mode, 7, false), c.result);
    EXPECT_EQ(volume.lock_mode, c.lock_mode);
    EXPECT_EQ(asked_flags, c.asked_flags);
    EXPECT_EQ(forced_lock_count, c.forced);
    EXPECT_EQ(volume.ignore_in_use, c.ignore_in_use);
    EXPECT_EQ(volume.closed_users, c.closed_users);
    EXPECT_EQ(volume.tries, int(c.attempts.size()));
    for (int argument : asked_volumes) EXPECT_EQ(argument, 7);
    EXPECT_EQ(volume.locked_for_write, (c.mode & 2) ? 1 : 0);
    volume.lock_mode = 0;  // the counters are the test's, not the destructor's
  }
}

TEST_F(VolumeLock, HeldVolumesAndVolumesWithoutADeviceNeedNoQuestion) {
  ScriptedVolume volume;
  volume.attempts = {true};
  ASSERT_TRUE(lock_volume(&volume, 1, 0, false));
  EXPECT_TRUE(lock_volume(&volume, 1, 0, false)) << "a second access lock";
  EXPECT_EQ(volume.tries, 1);

  ScriptedVolume detached;
  detached.device_id = 0;
  EXPECT_TRUE(lock_volume(&detached, 8, 0, false));
  EXPECT_EQ(detached.lock_mode, 8u);
  EXPECT_EQ(detached.tries, 0);
  unlock_volume(&detached, 8);
  EXPECT_EQ(detached.unlocked, 0) << "nothing to reopen without a device";

  // A volume the user chose to go on with refuses later busy requests at once.
  ScriptedVolume ignored;
  ignored.ignore_in_use = 1;
  EXPECT_FALSE(lock_volume(&ignored, 1, 0, false));
  EXPECT_TRUE(asked_flags.empty());
}

// On a volume that is held already a write request still replaces the plain access bit and is
// remembered, without a question.
TEST_F(VolumeLock, AHeldVolumeTakesAWriteRequestInPlaceOfPlainAccess) {
  struct held_case {
    const char* name;
    uint64_t device_id;
    uint32_t lock_mode;
    uint32_t mode;
    uint32_t lock_mode_after;
    uint8_t locked_for_write;
  };
  const held_case cases[] = {
      {"write beside access", 1, 1, 2, 2, 1},
      {"access with write beside access", 1, 1, 1 | 2, 1, 1},
      {"access beside write", 1, 2, 1, 2 | 1, 0},
      {"write beside exclusive", 1, 8, 2, 8 | 2, 1},
      {"access with write on no device", 0, 0, 1 | 2, 1, 1},
      {"write on no device", 0, 1, 2, 2, 1},
  };
  for (const held_case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedVolume volume;
    volume.device_id = c.device_id;
    volume.lock_mode = c.lock_mode;
    EXPECT_TRUE(lock_volume(&volume, c.mode, 0, false));
    EXPECT_EQ(volume.lock_mode, c.lock_mode_after);
    EXPECT_EQ(volume.locked_for_write, c.locked_for_write);
    EXPECT_EQ(volume.tries + volume.exclusive_attempts, 0);
  }
  EXPECT_TRUE(asked_flags.empty());
}

TEST_F(VolumeLock, ExclusiveLocks) {
  ScriptedVolume volume;
  EXPECT_FALSE(lock_volume(&volume, 8 | 1, 0, false)) << "exclusive comes alone";
  volume.lock_mode = 1;
  EXPECT_FALSE(lock_volume(&volume, 8, 0, false)) << "beside a plain access lock";
  EXPECT_EQ(volume.exclusive_attempts, 0);

  // Beside a forced access lock it is tried, and a busy volume refuses it unasked.
  volume.lock_mode = 1 | 4;
  EXPECT_FALSE(lock_volume(&volume, 8, 0, false));
  EXPECT_EQ(volume.exclusive_attempts, 1);
  EXPECT_TRUE(asked_flags.empty());
  EXPECT_EQ(volume.lock_mode, 4u) << "an attempt drops the plain access bit";
  volume.attempts = {true};
  EXPECT_TRUE(lock_volume(&volume, 8, 0, false));
  EXPECT_EQ(volume.lock_mode, 4u | 8);
  EXPECT_TRUE(lock_volume(&volume, 8, 0, false)) << "already held";
  EXPECT_EQ(volume.exclusive_attempts, 2);

  unlock_volume(&volume, 8);
  EXPECT_EQ(volume.lock_mode, 4u);
  EXPECT_EQ(volume.unlocked, 1);
  volume.lock_mode = 0;
}

TEST_F(VolumeLock, ForcedCountersRiseAndDropOnce) {
  auto forced_volume = [] {
    auto* volume = new ScriptedVolume;
    answers = {4};
    EXPECT_TRUE(lock_volume(volume, 1, 0, false));
    return volume;
  };
  ScriptedVolume* first = forced_volume();
  EXPECT_EQ(forced_lock_count, 1);

  // While a lock is forced every further busy volume is forced too, unasked.
  auto* second = new ScriptedVolume;
  EXPECT_TRUE(lock_volume(second, 1, 0, false));
  EXPECT_EQ(second->lock_mode, 1u | 4);
  EXPECT_EQ(forced_lock_count, 2);
  EXPECT_EQ(asked_flags.size(), 1u);
  unlock_volume(second, 1);
  EXPECT_EQ(second->lock_mode, 4u);
  EXPECT_EQ(forced_lock_count, 1);
  EXPECT_EQ(forced_write_count, 0) << "the counters never go below zero";
  EXPECT_EQ(second->unlocked, 0) << "a forced volume is not reopened";

  // A request again on a forced-only volume counts again; a write on it counts a write.
  EXPECT_TRUE(lock_volume(second, 1 | 2, 0, false));
  EXPECT_EQ(forced_lock_count, 2);
  EXPECT_EQ(forced_write_count, 1);
  unlock_volume(second, 1 | 2);
  EXPECT_EQ(forced_lock_count, 1);
  EXPECT_EQ(forced_write_count, 0);

  // Destroying a handler that still holds its forced lock counts it down; one released before
  // was counted down already.
  delete first;
  EXPECT_EQ(forced_lock_count, 0);
  delete second;
  EXPECT_EQ(forced_lock_count, 0);
}

TEST_F(VolumeLock, ProgressIsReportedPerAttemptAndClosedAtTheEnd) {
  static std::vector<std::vector<int>> reports;
  reports.clear();
  set_hook_lock_progress([](int handle, int done, int total) {
    reports.push_back({handle, done, total});
    return 0;
  });
  ScriptedVolume volume;
  volume.attempts = {true};
  EXPECT_TRUE(lock_volume(&volume, 1, 5, false));
  ScriptedVolume quiet;
  quiet.attempts = {true};
  EXPECT_TRUE(lock_volume(&quiet, 1, 5, true));
  set_hook_lock_progress(nullptr);
  EXPECT_EQ(reports, (std::vector<std::vector<int>>{{5, 0, 1}, {0, 1, 1}}));
  EXPECT_EQ(lock_progress.total, 0);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
