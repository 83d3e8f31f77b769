#pragma once
// The engine's one pending operation: a single partition being created, copied, edited in place
// or recovered at a known place. Commands set its fields one at a time; every edit recomputes
// the placement (disk/placement.h), and ending the operation applies it to the model. The record
// is part of the engine's global state; engine thread only.

#include <cstdint>

#include "disk/fs_parameters.h"

class holder;
class stddisk;
class virt_fs;
struct chs_geometry;

// What the pending operation does (query 160).
enum pending_kind_value : uint32_t {
  kPendingEdit = 8,
  kPendingEditNewFs = 73,
  kPendingCopy = 10,
  kPendingCopyFormatted = 11,
  kPendingCreate = 12,
  kPendingRecover = 94,
};

constexpr uint8_t kAutomaticSlot = 4;
constexpr uint8_t kNoLetterOverride = 0x7F;

struct pending_record {
  resizer::FormatParameters format_options{};
  holder* pending_holder = nullptr;
  // Non-null while a pending operation exists.
  virt_fs* pending_fs = nullptr;
  bool pending_fs_owned = false;
  resizer::PartitionParameters target_parameters{};
  const chs_geometry* target_geometry = nullptr;
  uint8_t modified = 0;
  holder* source_holder = nullptr;
  uint8_t fs_dropped = 0;
  uint8_t copy_attributes = 0;
  uint32_t recover_mode = 0;
  uint8_t merge_remove = 0;
  holder* merge_holder = nullptr;
  virt_fs* merge_fs = nullptr;
  bool merge_fs_owned = false;
  resizer::PartitionParameters source_parameters{};
  uint32_t pending_kind = 0;
  holder* undo_before = nullptr;
  holder* undo_merge = nullptr;
  holder* undo_extra = nullptr;
  int32_t target_disk = 0;
  uint32_t requested_start = 0;
  uint32_t requested_size = 0;
  uint8_t make_active = 0;
  uint8_t wanted_hide_state = 0;
  uint8_t want_primary = 0;
  uint8_t table_slot = kAutomaticSlot;
  uint8_t type_byte = 0;
  uint8_t keep_fs_size = 0;
  holder* replaced_partition = nullptr;
  holder* volume_extent = nullptr;
  holder* lettered_extent = nullptr;
  uint8_t extent_adopted = 0;
  // Command 75 saves these the first time and restores them when given no partition.
  int32_t saved_disk = 0;
  uint32_t saved_start = 0;
  uint32_t saved_size = 0;
  uint8_t saved_primary = 0;
  uint8_t saved_active = 0;
  uint8_t saved_slot = 0;
  uint8_t saved_valid = 0;
  uint8_t saved_letter = 0;
  uint8_t saved_letter_given = 0;
  uint8_t drive_letter = 0;
  uint8_t letter_given = 0;
  uint8_t reserved_letter = 0;
  int32_t letter_computer = 0;
  uint8_t letter_override = kNoLetterOverride;
  // Placement results (disk/placement.h).
  uint32_t region_start = 0;
  uint32_t region_size = 0;
  uint8_t one_kind_only = 1;
  uint8_t region_valid = 0;
  uint32_t min_size = 0;
  uint32_t max_size = 0;
  uint8_t limits_valid = 0;
  uint32_t result_start = 0;
  uint32_t result_size = 0;
  uint8_t result_valid = 0;
  uint8_t placed = 0;
  uint8_t in_place = 0;
  int32_t last_tracked_disk = 0;
  uint32_t last_tracked_sector = 0;
  uint32_t work_start = 0;
  uint32_t work_size = 0;
  uint32_t data_offset = 0;
  uint8_t lba_type = 0;
};

extern pending_record da_pending;

bool has_pending_operation();
// The current partition is the pending one; also when neither exists (a new partition not placed
// yet).
bool pending_is_current();
stddisk* pending_target_disk();

// Begins an operation of kind 8, 10, 11 or 12 (ending the one before); the kind actually begun.
uint32_t begin_operation(uint32_t kind);
// The end of an operation (end_operation, disk/pending_apply.h) after it was applied: the merge
// record and the pending file system go.
void clear_pending_operation();
void clear_merge_record();
void discard_file_system();
// The pending file system is made anew rather than kept.
bool will_format();
// Command 74.
void set_target_disk(int32_t handle);
// Command 75; null restores what the first 75 saved.
void replace_partition(holder* partition);
// Command 86; the text is copied.
void set_merge_folder(const char16_t* name);
// The pending branch of the attribute commands 2, 49, 52, 54, 65 and 70; false when the current
// partition is not the pending one (the caller then edits the partition itself).
bool pending_set_attribute(int code, intptr_t value);
// The type byte the pending partition gets: type_byte, or the one its file system asks for.
uint8_t pending_type_byte();
// A volume whose place is fixed: on a disk that cannot be written while every disk holding a
// piece of it can, and no copy source.
bool is_fixed_volume(holder* partition);
// Whether the pending partition keeps a fixed place (a volume, or command 75 on a disk that
// cannot be written); the place, or null.
holder* fixed_place();

// Before a replay and at the engine's resets: the replay modes are set and the switches that
// answer from the item list go off; unless keep_selection, the selection, the last error, the
// user word and the pending references are cleared too.
void reset_for_replay(bool committing, int replay, bool keep_selection);
// Engine initialisation.
void reset_pending_state();
// Engine shutdown.
void release_pending();
// Drops every pending reference into the disk, whose nodes are going.
void forget_pending_disk(stddisk* disk);
// Drops the pending references to a node that is being deleted: a later node may take its address.
void forget_pending_node(holder* node);

// The virt_fs's parameters as the processors take them.
resizer::PartitionParameters parameters_of(const virt_fs& fs);

// Placement (disk/placement.cpp).
void recompute();
