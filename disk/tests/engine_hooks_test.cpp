#include "disk/engine_hooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace VELMORA_TEST_FILE {

namespace {

using Args = std::vector<intptr_t>;

Args recorded;
std::vector<Args> step_reports;

template <class... Values>
void Record(Values... values) {
  recorded = {static_cast<intptr_t>(values)...};
}

// Recording hooks whose answers differ from the defaults.
void RecordBackupStart() { Record(); }
int RecordStepProgress(int handle, uint8_t flag, int done, int total) {
  step_reports.push_back({handle, flag, done, total});
  Record(handle, flag, done, total);
  return 40;
}
void RecordStatus(int code) { Record(code); }
int RecordError(int disk, int partition, int operation, int code, intptr_t text, uint8_t flag) {
  Record(disk, partition, operation, code, text, flag);
  return 41;
}
int RecordProgress(uint32_t done, uint32_t total) {
  Record(done, total);
  return 42;
}
int RecordRefresh(int phase, int flag) {
  Record(phase, flag);
  return 43;
}
bool RecordUserOpRun(int sequence, int old_word, intptr_t value) {
  Record(sequence, old_word, value);
  return false;
}
int RecordUserOpRelease(int sequence) {
  Record(sequence);
  return 44;
}
void RecordUserOpQuery(int sequence, intptr_t old_word, intptr_t new_word, intptr_t value,
                       intptr_t out_value) {
  Record(sequence, old_word, new_word, value, out_value);
}
int RecordDiskLockAnswer(int disk, intptr_t text) {
  Record(disk, text);
  return 2;
}
int RecordIoError(int first, int second, int third, int fourth) {
  Record(first, second, third, fourth);
  return 5;
}
intptr_t RecordDiskLockText(uint8_t* text_owned) {
  Record(reinterpret_cast<intptr_t>(text_owned));
  return 0x1234;
}
int RecordVolumeLockAnswer(int volume, int state, intptr_t text) {
  Record(volume, state, text);
  return 6;
}
int RecordLockProgress(int handle, int done, int total) {
  Record(handle, done, total);
  return 45;
}
void RecordDevicesChanged() { Record(); }
void RecordCommitNotice(uint8_t flag) { Record(flag); }

// One slot: how to reach it, one call with fixed arguments, and what the call must give.
struct Slot {
  const char* name;
  std::function<void()> install;
  std::function<bool()> holds_recorder;
  std::function<void()> unset;
  std::function<bool()> is_unset;
  std::function<intptr_t()> call;  // the answer; 0 for a slot without one
  intptr_t default_answer;
  Args forwarded;
  intptr_t hook_answer;
};

template <class Hook>
Slot MakeSlot(const char* name, Hook (*get)(), void (*set)(Hook), Hook recorder,
              std::function<intptr_t()> call, intptr_t default_answer, Args forwarded,
              intptr_t hook_answer) {
  return {name,
          [=] { set(recorder); },
          [=] { return get() == recorder; },
          [=] { set(nullptr); },
          [=] { return get() == nullptr; },
          std::move(call),
          default_answer,
          std::move(forwarded),
          hook_answer};
}

int value_word = 0;
const intptr_t kText = 0x7fff12345678;
const intptr_t kValue = reinterpret_cast<intptr_t>(&value_word);

std::vector<Slot> AllSlots() {
  return {
      MakeSlot(
          "backup_start", get_hook_backup_start, set_hook_backup_start, &RecordBackupStart,
          [] { return call_hook_backup_start(), intptr_t{0}; }, 0, {}, 0),
      MakeSlot(
          "step_progress", get_hook_step_progress, set_hook_step_progress, &RecordStepProgress,
          [] { return intptr_t{call_hook_step_progress(9, 7, 2, 3)}; }, 7, {9, 7, 2, 3}, 40),
      MakeSlot(
          "status", get_hook_status, set_hook_status, &RecordStatus,
          [] { return call_hook_status(279), intptr_t{0}; }, 0, {279}, 0),
      MakeSlot(
          "error", get_hook_error, set_hook_error, &RecordError,
          [] { return intptr_t{call_hook_error(1, 219, 24, 5, kText, 3)}; }, 3,
          {1, 219, 24, 5, kText, 3}, 41),
      MakeSlot(
          "progress", get_hook_progress, set_hook_progress, &RecordProgress,
          [] { return intptr_t{call_hook_progress(0xFFFFFFF0u, 0xFFFFFFFFu)}; }, 0,
          {0xFFFFFFF0, 0xFFFFFFFF}, 42),
      MakeSlot(
          "refresh", get_hook_refresh, set_hook_refresh, &RecordRefresh,
          [] { return intptr_t{call_hook_refresh(1, 1)}; }, 0, {1, 1}, 43),
      MakeSlot(
          "user_op_run", get_hook_user_op_run, set_hook_user_op_run, &RecordUserOpRun,
          [] { return intptr_t{call_hook_user_op_run(12, 34, kValue)}; }, 1, {12, 34, kValue}, 0),
      MakeSlot(
          "user_op_release", get_hook_user_op_release, set_hook_user_op_release,
          &RecordUserOpRelease, [] { return intptr_t{call_hook_user_op_release(12)}; }, 0, {12},
          44),
      MakeSlot(
          "user_op_query", get_hook_user_op_query, set_hook_user_op_query, &RecordUserOpQuery,
          [] { return call_hook_user_op_query(12, 0, kValue, kText, 0), intptr_t{0}; }, 0,
          {12, 0, kValue, kText, 0}, 0),
      MakeSlot(
          "disk_lock_answer", get_hook_disk_lock_answer, set_hook_disk_lock_answer,
          &RecordDiskLockAnswer, [] { return intptr_t{call_hook_disk_lock_answer(2, kText)}; }, 1,
          {2, kText}, 2),
      MakeSlot(
          "io_error", get_hook_io_error, set_hook_io_error, &RecordIoError,
          [] { return intptr_t{call_hook_io_error(1, 2, 3, 4)}; }, 1, {1, 2, 3, 4}, 5),
      MakeSlot(
          "disk_lock_text", get_hook_disk_lock_text, set_hook_disk_lock_text, &RecordDiskLockText,
          [] { return call_hook_disk_lock_text(nullptr); }, 0, {0}, 0x1234),
      MakeSlot(
          "volume_lock_answer", get_hook_volume_lock_answer, set_hook_volume_lock_answer,
          &RecordVolumeLockAnswer,
          [] { return intptr_t{call_hook_volume_lock_answer(3, 0x4001, kText)}; }, 1,
          {3, 0x4001, kText}, 6),
      MakeSlot(
          "lock_progress", get_hook_lock_progress, set_hook_lock_progress, &RecordLockProgress,
          [] { return intptr_t{call_hook_lock_progress(220, 1, 4)}; }, 0, {220, 1, 4}, 45),
      MakeSlot(
          "devices_changed", get_hook_devices_changed, set_hook_devices_changed,
          &RecordDevicesChanged, [] { return call_hook_devices_changed(), intptr_t{0}; }, 0, {}, 0),
      MakeSlot(
          "commit_notice", get_hook_commit_notice, set_hook_commit_notice, &RecordCommitNotice,
          [] { return call_hook_commit_notice(1), intptr_t{0}; }, 0, {1}, 0),
  };
}

class EngineHooks : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    for (const Slot& slot : AllSlots()) slot.unset();
    step_progress = {};
    lock_progress = {};
    recorded.clear();
    step_reports.clear();
  }
};

// Headless, every question gets its safe answer: abort on I/O errors, fail a disk or volume lock,
// run user operations, and hand a caller's own default (the flag) back.
TEST_F(EngineHooks, UnsetSlotsAnswerTheirDefaults) {
  for (const Slot& slot : AllSlots()) {
    ASSERT_TRUE(slot.is_unset()) << slot.name;
    recorded = {-1};
    EXPECT_EQ(slot.call(), slot.default_answer) << slot.name;
    EXPECT_EQ(recorded, Args{-1}) << slot.name << " called something";
  }
  EXPECT_EQ(call_hook_step_progress(0, 0, 1, 1), 0);
  EXPECT_EQ(call_hook_error(0, 0, 3, 5, kText, 0), 0);
}

TEST_F(EngineHooks, UnsetSlotsClearTheirOutValues) {
  uint8_t text_owned = 0xFF;
  EXPECT_EQ(call_hook_disk_lock_text(&text_owned), 0);
  EXPECT_EQ(text_owned, 0);

  int old_word = 5, new_word = 6, value = 7, out_value = 99;
  call_hook_user_op_query(1, reinterpret_cast<intptr_t>(&old_word),
                          reinterpret_cast<intptr_t>(&new_word), reinterpret_cast<intptr_t>(&value),
                          reinterpret_cast<intptr_t>(&out_value));
  EXPECT_EQ(out_value, 0);
  EXPECT_EQ(old_word, 5);
  EXPECT_EQ(new_word, 6);
  EXPECT_EQ(value, 7);
}

// Pointer arguments travel whole (kText does not fit 32 bits), answers come back unchanged, and
// unsetting restores the default.
TEST_F(EngineHooks, SetSlotsForwardEveryArgumentAndUnsetRestoresTheDefault) {
  for (const Slot& slot : AllSlots()) {
    slot.install();
    ASSERT_TRUE(slot.holds_recorder()) << slot.name;
    recorded = {-1};
    EXPECT_EQ(slot.call(), slot.hook_answer) << slot.name;
    EXPECT_EQ(recorded, slot.forwarded) << slot.name;

    slot.unset();
    ASSERT_TRUE(slot.is_unset()) << slot.name;
    EXPECT_EQ(slot.call(), slot.default_answer) << slot.name;
  }
}

TEST_F(EngineHooks, SetStepProgressTotalReportsOnlyWhenZeroEndsARunningSet) {
  struct Case {
    int running_total;
    int value;
    std::vector<Args> reports;
  };
  const Case cases[] = {
      {3, 0, {{0, 0, 3, 3}}},
      {3, 5, {}},
      {0, 0, {}},
      {0, 4, {}},
  };
  set_hook_step_progress(RecordStepProgress);
  for (const Case& c : cases) {
    step_progress = {1, c.running_total};
    step_reports.clear();
    SetStepProgressTotal(c.value);
    EXPECT_EQ(step_reports, c.reports) << c.running_total << " then " << c.value;
    EXPECT_EQ(step_progress.done, 0);
    EXPECT_EQ(step_progress.total, c.value);
  }
}

TEST_F(EngineHooks, CountedStepsReportEachStepAndFinishTheSet) {
  set_hook_step_progress(RecordStepProgress);
  // A lone probe makes a set of one.
  StepProgressBegin(219);
  StepProgressAdvance();
  EXPECT_EQ(step_reports, (std::vector<Args>{{219, 0, 0, 1}, {0, 0, 1, 1}}));
  EXPECT_EQ(step_progress.total, 0);
  EXPECT_EQ(step_progress.done, 0);

  step_reports.clear();
  SetStepProgressTotal(2);
  StepProgressBegin(221);
  StepProgressAdvance();
  StepProgressBegin(223);
  StepProgressAdvance();
  EXPECT_EQ(step_reports, (std::vector<Args>{{221, 0, 0, 2}, {223, 0, 1, 2}, {0, 0, 2, 2}}));
  EXPECT_EQ(step_progress.total, 0);

  step_reports.clear();
  StepProgressAdvance();  // no set running
  EXPECT_TRUE(step_reports.empty());
  EXPECT_EQ(step_progress.done, 0);
}

int AnswerSeven(uint32_t, uint32_t) { return 7; }

// A worker calls through a slot while another thread swaps it: each call sees either the hook or
// the default, never a torn pointer (and ThreadSanitizer sees no race).
TEST_F(EngineHooks, SlotsMaySwapWhileAWorkerCalls) {
  std::atomic<bool> wrong_answer{false};
  std::thread worker([&] {
    for (int i = 0; i < 20000; ++i) {
      const int answer = call_hook_progress(1, 2);
      if (answer != 0 && answer != 7) wrong_answer = true;
    }
  });
  for (int i = 0; i < 20000; ++i) set_hook_progress(i % 2 ? AnswerSeven : nullptr);
  worker.join();
  EXPECT_FALSE(wrong_answer);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
