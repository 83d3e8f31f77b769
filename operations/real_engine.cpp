// The seam over the disk engine's public entry points.
#include "operations/engine_seam.h"

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/disk_lookup.h"
#include "disk/identifier_text.h"
#include "disk/stddisk.h"

namespace DaProcessor {
namespace {

class RealEngine final : public EngineSeam {
 public:
  int Command(int code, intptr_t value) override { return da_command(code, value); }
  intptr_t Query(int id) override {
    // The cancel request is read from the GUI thread while a commit runs: the atomic alone, as
    // da_query would also clear last_error under the worker's feet.
    if (id == da_qry::kCancelRequested) return da_cancel_requested() ? 1 : 0;
    return da_query(id);
  }
  void CommitJournal() override { da_commit_journal(); }

  EngineHooks GetHooks() override {
    return {get_hook_io_error(),
            get_hook_volume_lock_answer(),
            get_hook_lock_progress(),
            get_hook_devices_changed(),
            get_hook_disk_lock_answer(),
            get_hook_disk_lock_text(),
            get_hook_step_progress(),
            get_hook_status(),
            get_hook_error(),
            get_hook_progress(),
            get_hook_user_op_run(),
            get_hook_user_op_release(),
            get_hook_user_op_query()};
  }

  void SetHooks(const EngineHooks& hooks) override {
    set_hook_io_error(hooks.io_error);
    set_hook_volume_lock_answer(hooks.volume_lock_answer);
    set_hook_lock_progress(hooks.lock_progress);
    set_hook_devices_changed(hooks.devices_changed);
    set_hook_disk_lock_answer(hooks.disk_lock_answer);
    set_hook_disk_lock_text(hooks.disk_lock_text);
    set_hook_step_progress(hooks.step_progress);
    set_hook_status(hooks.status);
    set_hook_error(hooks.error);
    set_hook_progress(hooks.progress);
    set_hook_user_op_run(hooks.user_op_run);
    set_hook_user_op_release(hooks.user_op_release);
    set_hook_user_op_query(hooks.user_op_query);
  }

  int DiskNumber(int disk_handle) override {
    stddisk* disk = da_disk_by_handle(disk_handle);
    return disk == nullptr ? 0 : disk->get_index();
  }

  int InitFlags() override { return da_get_init_flags(); }
  bool IsStarted() override { return da_is_initialized(); }
  bool Start(int flags) override { return da_init(flags); }
  void FreeIdentifierText(const uint32_t* text) override { free_identifier_text(text); }

  void UndoToMark() override { da_set_undo_position(false, false, 0); }

  uint32_t DiskSectorSize(int disk_handle) override {
    stddisk* disk = da_disk_by_handle(disk_handle);
    return disk == nullptr ? 0 : disk->sector_size;
  }
};

RealEngine real_engine;
EngineSeam* current_engine = &real_engine;

}  // namespace

EngineSeam& Engine() { return *current_engine; }

void SetEngine(EngineSeam* engine) { current_engine = engine == nullptr ? &real_engine : engine; }

}  // namespace DaProcessor
