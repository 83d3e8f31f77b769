#pragma once
// The engine's hook slots: how it reports progress and errors and asks questions without knowing
// who answers. Each slot has call, get and set accessors; an unset slot (null) answers a fixed
// default, so the engine runs headless. The operations layer saves the slots with get, installs its
// trampolines with set while a callback object is registered, and restores them afterwards.
//
// Slots may be read on worker threads while the GUI thread swaps them, so each is an atomic
// pointer. The step-progress and lock counters belong to the engine, which takes no lock: only the
// thread running an engine command touches them.

#include <cstdint>

// Arguments that carry pointers (message texts, the value words of user operations) are intptr_t.
using BackupStartHook = void (*)();
using StepProgressHook = int (*)(int handle, uint8_t flag, int done, int total);
using StatusHook = void (*)(int code);
using ErrorHook = int (*)(int disk, int partition, int operation, int code, intptr_t text,
                          uint8_t flag);
// The same type as the processors' progress callback, so the slot can be handed to them as one.
using ProgressHook = int (*)(uint32_t done, uint32_t total);
using RefreshHook = int (*)(int phase, int flag);
using UserOpRunHook = bool (*)(int sequence, int old_word, intptr_t value);
using UserOpReleaseHook = int (*)(int sequence);
using UserOpQueryHook = void (*)(int sequence, intptr_t old_word, intptr_t new_word, intptr_t value,
                                 intptr_t out_value);
using DiskLockAnswerHook = int (*)(int disk, intptr_t text);
// The device's error id, the op, the absolute sector and the owning partition's handle.
using IoErrorHook = int (*)(int device, int op, int sector, int owner);
using DiskLockTextHook = intptr_t (*)(uint8_t* text_owned);
using VolumeLockAnswerHook = int (*)(int volume, int state, intptr_t text);
using LockProgressHook = int (*)(int handle, int done, int total);
using DevicesChangedHook = void (*)();
using CommitNoticeHook = void (*)(uint8_t flag);

// Default: nothing.
void call_hook_backup_start();
BackupStartHook get_hook_backup_start();
void set_hook_backup_start(BackupStartHook hook);

// Default: the flag.
int call_hook_step_progress(int handle, uint8_t flag, int done, int total);
StepProgressHook get_hook_step_progress();
void set_hook_step_progress(StepProgressHook hook);

// Default: nothing.
void call_hook_status(int code);
StatusHook get_hook_status();
void set_hook_status(StatusHook hook);

// Default: the flag, so a caller that passes its default answer gets it back.
int call_hook_error(int disk, int partition, int operation, int code, intptr_t text, uint8_t flag);
ErrorHook get_hook_error();
void set_hook_error(ErrorHook hook);

// Default: 0 (go on).
int call_hook_progress(uint32_t done, uint32_t total);
ProgressHook get_hook_progress();
void set_hook_progress(ProgressHook hook);

// Default: 0.
int call_hook_refresh(int phase, int flag);
RefreshHook get_hook_refresh();
void set_hook_refresh(RefreshHook hook);

// value points at an int the hook may change. Default: true (run).
bool call_hook_user_op_run(int sequence, int old_word, intptr_t value);
UserOpRunHook get_hook_user_op_run();
void set_hook_user_op_run(UserOpRunHook hook);

// Default: 0.
int call_hook_user_op_release(int sequence);
UserOpReleaseHook get_hook_user_op_release();
void set_hook_user_op_release(UserOpReleaseHook hook);

// The last four arguments point at ints; out_value starts at 0. Default: the out-value := 0.
void call_hook_user_op_query(int sequence, intptr_t old_word, intptr_t new_word, intptr_t value,
                             intptr_t out_value);
UserOpQueryHook get_hook_user_op_query();
void set_hook_user_op_query(UserOpQueryHook hook);

// 1 fail, 2 go on, 3 go on and stop asking, other ask again. Default: 1.
int call_hook_disk_lock_answer(int disk, intptr_t text);
DiskLockAnswerHook get_hook_disk_lock_answer();
void set_hook_disk_lock_answer(DiskLockAnswerHook hook);

// 1 abort, 3 ignore further errors, 5 retry, other skip the sector. Default: 1.
int call_hook_io_error(int device, int op, int sector, int owner);
IoErrorHook get_hook_io_error();
void set_hook_io_error(IoErrorHook hook);

// The text of the disk-lock question; *text_owned set means the engine frees it after use.
// Default: *text_owned := 0, no text.
intptr_t call_hook_disk_lock_text(uint8_t* text_owned);
DiskLockTextHook get_hook_disk_lock_text();
void set_hook_disk_lock_text(DiskLockTextHook hook);

// The text is the engine's and freed by it after the call. Default: 1 (give up).
int call_hook_volume_lock_answer(int volume, int state, intptr_t text);
VolumeLockAnswerHook get_hook_volume_lock_answer();
void set_hook_volume_lock_answer(VolumeLockAnswerHook hook);

// Default: 0.
int call_hook_lock_progress(int handle, int done, int total);
LockProgressHook get_hook_lock_progress();
void set_hook_lock_progress(LockProgressHook hook);

// Default: nothing.
void call_hook_devices_changed();
DevicesChangedHook get_hook_devices_changed();
void set_hook_devices_changed(DevicesChangedHook hook);

// Default: nothing.
void call_hook_commit_notice(uint8_t flag);
CommitNoticeHook get_hook_commit_notice();
void set_hook_commit_notice(CommitNoticeHook hook);

struct progress_pair {
  int done = 0;
  int total = 0;
};

// Steps of a probe set or a backup preparation, reported through hook_step_progress.
extern progress_pair step_progress;
// Lock attempts of the partition and volume locks, reported through hook_lock_progress.
extern progress_pair lock_progress;

// Command 127: a value of 0 first reports a running set as finished (0, 0, total, total); then the
// count starts over at 0 of value.
void SetStepProgressTotal(int value);
// Before one counted step: a set of one step when none is running, then reports
// (handle, 0, done, total).
void StepProgressBegin(int handle);
// After the step: counts it, and when the set is complete reports (0, 0, total, total) and clears.
void StepProgressAdvance();
