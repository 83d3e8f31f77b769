#include "disk/da_engine.h"

#include <algorithm>
#include <string_view>

#include "disk/archive_reader.h"
#include "disk/da_command_parts.h"
#include "disk/da_journal.h"
#include "disk/da_operations.h"
#include "disk/disk_locks.h"
#include "disk/engine_thread.h"

da_engine_state da_engine;

namespace {

constexpr int kFirstPendingEdit = 72;
constexpr int kLastPendingEdit = 94;

bool is_recorded_code(int code) { return code >= kFirstRecordedCode && code <= kLastRecordedCode; }

// The folder name of 86 belongs to the command or to its journal node: the recording keeps a copy
// of its own, which 28 hands over to the command it replays.
intptr_t copy_folder_name(intptr_t value) {
  if (!value) return value;
  std::u16string_view name(reinterpret_cast<const char16_t*>(value));
  auto* copy = new char16_t[name.size() + 1]();
  std::copy(name.begin(), name.end(), copy);
  return reinterpret_cast<intptr_t>(copy);
}

void drop_recorded(int code) {
  int slot = code - kFirstRecordedCode;
  if (da_engine.recorded_flags[slot]) da_free_owned_value(code, da_engine.recorded_values[slot]);
  da_engine.recorded_flags[slot] = false;
}

void forget_recorded(std::initializer_list<int> codes) {
  for (int code : codes) drop_recorded(code);
}

void record(int code, intptr_t value) {
  drop_recorded(code);
  da_engine.recorded_flags[code - kFirstRecordedCode] = true;
  da_engine.recorded_values[code - kFirstRecordedCode] =
      code == da_cmd::kMergeFolder ? copy_folder_name(value) : value;
  // A new disk, replaced partition or kind of partition makes the placement recorded so far void.
  if (code == da_cmd::kTargetDisk)
    forget_recorded({da_cmd::kMoveToSlot, da_cmd::kRequestedStart, da_cmd::kWantPrimary});
  if (code == da_cmd::kReplacePartition)
    forget_recorded({da_cmd::kMoveToSlot, da_cmd::kTargetDisk, da_cmd::kRequestedStart,
                     da_cmd::kWantPrimary, da_cmd::kRequestedSize});
  if (code == da_cmd::kWantPrimary) forget_recorded({da_cmd::kMoveToSlot});
}

void edit_pending(int code, intptr_t value) {
  pending_begin(8);
  pending_mark_modified();
  if (da_engine.last_error != 0) return;
  pending_set_field(code, value);
  pending_recompute();
}

const command_row* find_command(int code) {
  for (command_rows family : {selection_commands(), walk_commands(), value_stack_commands(),
                              switch_commands(), operation_commands(), identifier_commands()})
    for (const command_row& row : family)
      if (row.code == code) return &row;
  return nullptr;
}

bool never_journaled(int code) { return (code >= 22 && code <= 30) || code >= 98; }

bool journaling_suspended() {
  return da_engine.replay_mode != 0 || da_engine.journal_off || da_engine.committing ||
         da_engine.list_mode || da_engine.description_mode;
}

// 52 and 86 hand over an allocated value: the journal node takes it, else it is freed after use,
// unless a replay ran the command with the value its node still owns.
void release_unjournaled_value(const da_call& call) {
  if (da_engine.replay_mode != 0 || da_engine.committing) return;
  da_free_owned_value(call.code, call.value);
}

// A refused command still disposes of what it was handed: 56's reader would have gone to the
// computer it opens, so refused it has no other owner.
void release_refused_value(const da_call& call) {
  release_unjournaled_value(call);
  if (call.code == da_cmd::kOpenArchive) delete reinterpret_cast<archive_reader*>(call.value);
}

int journal(const da_call& call) {
  if (never_journaled(call.code) || call.high_stack_id || journaling_suspended()) {
    release_unjournaled_value(call);
    return call.answer;
  }
  da_journal_truncate();
  da_items_clear();
  da_engine.views_built = false;
  if (!da_engine.keep_locks && !da_engine.journal_first) unlock_all(2);
  return da_journal_add(call.journal_code, call.journal_value);
}

}  // namespace

void forget_all_recorded() {
  for (int code = kFirstRecordedCode; code <= kLastRecordedCode; ++code) drop_recorded(code);
}

bool da_command_known(int code) {
  return code == da_cmd::kCancel || (code >= kFirstPendingEdit && code <= kLastPendingEdit) ||
         find_command(code) != nullptr;
}

int da_command(int code, intptr_t value) {
  // Cancel only stores its request: it must reach a commit running on another thread untouched.
  if (code == da_cmd::kCancel) {
    da_set_cancel(value != 0);
    return 0;
  }
  da_check_engine_thread();
  da_engine.last_error = kDaNoError;
  if (!da_engine.committing) da_set_cancel(false);
  if (da_engine.frozen && code != 109) {
    // The compare alone decides: an error the query meets on the way is not the command's.
    bool differs = value != da_query(code);
    da_engine.last_error = differs ? kDaFrozen : kDaNoError;
    release_refused_value({code, value, code, value});
    return 0;
  }
  if (da_engine.recording && is_recorded_code(code)) record(code, value);

  da_call call{code, value, code, value};
  if (code >= kFirstPendingEdit && code <= kLastPendingEdit) {
    edit_pending(code, value);
  } else if (const command_row* row = find_command(code)) {
    row->run(call);
  } else {
    // Not a command: nothing to journal or replay.
    da_engine.last_error = kDaNoSuchCode;
    return 0;
  }
  return journal(call);
}
