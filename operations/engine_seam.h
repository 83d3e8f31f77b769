#pragma once
// The operations layer's one way into the disk engine: its numbered commands and queries, the
// journal's replay on the real disks, the thirteen hook slots the callbacks take over, and the few
// lookups the texts and questions need. The real engine stands behind it in production; unit
// tests put a scripted double in its place (SetEngine), so the callbacks, the commit and the texts
// are tested without disks.
//
// The engine itself has no lock: one thread at a time drives it (the GUI thread while the user
// edits, the commit's worker during a replay); the cancel command (da_cmd::kCancel) is the one
// call another thread may make meanwhile. SetEngine is for test set-up, while no engine call runs.

#include <cstdint>

#include "disk/da_ids.h"
#include "disk/engine_hooks.h"

namespace DaProcessor {

// The hook slots routed to callbacks, in the order of the callback operations they reach.
struct EngineHooks {
  IoErrorHook io_error = nullptr;
  VolumeLockAnswerHook volume_lock_answer = nullptr;
  LockProgressHook lock_progress = nullptr;
  DevicesChangedHook devices_changed = nullptr;
  DiskLockAnswerHook disk_lock_answer = nullptr;
  DiskLockTextHook disk_lock_text = nullptr;
  StepProgressHook step_progress = nullptr;
  StatusHook status = nullptr;
  ErrorHook error = nullptr;
  ProgressHook progress = nullptr;
  UserOpRunHook user_op_run = nullptr;
  UserOpReleaseHook user_op_release = nullptr;
  UserOpQueryHook user_op_query = nullptr;

  bool operator==(const EngineHooks&) const = default;
};

class EngineSeam {
 public:
  virtual ~EngineSeam() = default;

  // da_command: the journal sequence number of a journaled command, else 0 (or a success flag).
  virtual int Command(int code, intptr_t value) = 0;
  // da_query: a number, handle or engine-owned pointer.
  virtual intptr_t Query(int id) = 0;
  // Replays the pending journal on the real disks on the calling thread, calling the hooks.
  virtual void CommitJournal() = 0;

  virtual EngineHooks GetHooks() = 0;
  virtual void SetHooks(const EngineHooks& hooks) = 0;

  // The disk's number on its computer (1 for the first), 0 for an unknown handle.
  virtual int DiskNumber(int disk_handle) = 0;
  // The flags the engine was started with (da_get_init_flags).
  virtual int InitFlags() = 0;
  // Frees an identifier text that query 141 handed out; a double that owns its texts keeps them.
  virtual void FreeIdentifierText(const uint32_t* /*text*/) {}
  // Moves the journal back to its last mark and rebuilds the views (da_set_undo_position(0, 0, 0)).
  virtual void UndoToMark() = 0;
  // Bytes per sector of the disk, 0 for an unknown handle.
  virtual uint32_t DiskSectorSize(int disk_handle) = 0;
  // Whether the engine was started, and its start (da_init); a double is always started.
  virtual bool IsStarted() { return true; }
  virtual bool Start(int /*flags*/) { return true; }
};

// The engine the operations layer talks to: the real one unless a test installed another.
EngineSeam& Engine();
// Not owned; null puts the real engine back.
void SetEngine(EngineSeam* engine);

}  // namespace DaProcessor
