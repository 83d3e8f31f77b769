#include "disk/engine_hooks.h"

#include <atomic>

namespace {

// Relaxed order is enough: a slot only ever holds the address of a function, which publishes no
// data of its own.
template <class Hook>
class hook_slot {
 public:
  Hook get() const { return hook_.load(std::memory_order_relaxed); }
  void set(Hook hook) { hook_.store(hook, std::memory_order_relaxed); }

 private:
  std::atomic<Hook> hook_{nullptr};
};

hook_slot<BackupStartHook> hook_backup_start;
hook_slot<StepProgressHook> hook_step_progress;
hook_slot<StatusHook> hook_status;
hook_slot<ErrorHook> hook_error;
hook_slot<ProgressHook> hook_progress;
hook_slot<RefreshHook> hook_refresh;
hook_slot<UserOpRunHook> hook_user_op_run;
hook_slot<UserOpReleaseHook> hook_user_op_release;
hook_slot<UserOpQueryHook> hook_user_op_query;
hook_slot<DiskLockAnswerHook> hook_disk_lock_answer;
hook_slot<IoErrorHook> hook_io_error;
hook_slot<DiskLockTextHook> hook_disk_lock_text;
hook_slot<VolumeLockAnswerHook> hook_volume_lock_answer;
hook_slot<LockProgressHook> hook_lock_progress;
hook_slot<DevicesChangedHook> hook_devices_changed;
hook_slot<CommitNoticeHook> hook_commit_notice;

}  // namespace

#define HOOK_GET_SET(slot, Hook)           \
  Hook get_##slot() { return slot.get(); } \
  void set_##slot(Hook hook) { slot.set(hook); }

HOOK_GET_SET(hook_backup_start, BackupStartHook)
HOOK_GET_SET(hook_step_progress, StepProgressHook)
HOOK_GET_SET(hook_status, StatusHook)
HOOK_GET_SET(hook_error, ErrorHook)
HOOK_GET_SET(hook_progress, ProgressHook)
HOOK_GET_SET(hook_refresh, RefreshHook)
HOOK_GET_SET(hook_user_op_run, UserOpRunHook)
HOOK_GET_SET(hook_user_op_release, UserOpReleaseHook)
HOOK_GET_SET(hook_user_op_query, UserOpQueryHook)
HOOK_GET_SET(hook_disk_lock_answer, DiskLockAnswerHook)
HOOK_GET_SET(hook_io_error, IoErrorHook)
HOOK_GET_SET(hook_disk_lock_text, DiskLockTextHook)
HOOK_GET_SET(hook_volume_lock_answer, VolumeLockAnswerHook)
HOOK_GET_SET(hook_lock_progress, LockProgressHook)
HOOK_GET_SET(hook_devices_changed, DevicesChangedHook)
HOOK_GET_SET(hook_commit_notice, CommitNoticeHook)

#undef HOOK_GET_SET

// Each call reads its slot once, so a swap between the test and the call cannot leave it null.

void call_hook_backup_start() {
  if (auto hook = hook_backup_start.get()) hook();
}

int call_hook_step_progress(int handle, uint8_t flag, int done, int total) {
  auto hook = hook_step_progress.get();
  return hook ? hook(handle, flag, done, total) : flag;
}

void call_hook_status(int code) {
  if (auto hook = hook_status.get()) hook(code);
}

int call_hook_error(int disk, int partition, int operation, int code, intptr_t text, uint8_t flag) {
  auto hook = hook_error.get();
  return hook ? hook(disk, partition, operation, code, text, flag) : flag;
}

int call_hook_progress(uint32_t done, uint32_t total) {
  auto hook = hook_progress.get();
  return hook ? hook(done, total) : 0;
}

int call_hook_refresh(int phase, int flag) {
  auto hook = hook_refresh.get();
  return hook ? hook(phase, flag) : 0;
}

bool call_hook_user_op_run(int sequence, int old_word, intptr_t value) {
  auto hook = hook_user_op_run.get();
  return hook ? hook(sequence, old_word, value) : true;
}

int call_hook_user_op_release(int sequence) {
  auto hook = hook_user_op_release.get();
  return hook ? hook(sequence) : 0;
}

void call_hook_user_op_query(int sequence, intptr_t old_word, intptr_t new_word, intptr_t value,
                             intptr_t out_value) {
  if (auto hook = hook_user_op_query.get()) {
    hook(sequence, old_word, new_word, value, out_value);
    return;
  }
  if (out_value != 0) *reinterpret_cast<int*>(out_value) = 0;
}

int call_hook_disk_lock_answer(int disk, intptr_t text) {
  auto hook = hook_disk_lock_answer.get();
  return hook ? hook(disk, text) : 1;
}

int call_hook_io_error(int device, int op, int sector, int owner) {
  auto hook = hook_io_error.get();
  return hook ? hook(device, op, sector, owner) : 1;
}

intptr_t call_hook_disk_lock_text(uint8_t* text_owned) {
  if (auto hook = hook_disk_lock_text.get()) return hook(text_owned);
  if (text_owned) *text_owned = 0;
  return 0;
}

int call_hook_volume_lock_answer(int volume, int state, intptr_t text) {
  auto hook = hook_volume_lock_answer.get();
  return hook ? hook(volume, state, text) : 1;
}

int call_hook_lock_progress(int handle, int done, int total) {
  auto hook = hook_lock_progress.get();
  return hook ? hook(handle, done, total) : 0;
}

void call_hook_devices_changed() {
  if (auto hook = hook_devices_changed.get()) hook();
}

void call_hook_commit_notice(uint8_t flag) {
  if (auto hook = hook_commit_notice.get()) hook(flag);
}

progress_pair step_progress;
progress_pair lock_progress;

void SetStepProgressTotal(int value) {
  if (value == 0 && step_progress.total != 0)
    call_hook_step_progress(0, 0, step_progress.total, step_progress.total);
  step_progress = {0, value};
}

void StepProgressBegin(int handle) {
  if (step_progress.total == 0) step_progress = {0, 1};
  call_hook_step_progress(handle, 0, step_progress.done, step_progress.total);
}

void StepProgressAdvance() {
  if (step_progress.total == 0) return;  // no set running: nothing to finish
  if (++step_progress.done < step_progress.total) return;
  call_hook_step_progress(0, 0, step_progress.total, step_progress.total);
  step_progress = {};
}
