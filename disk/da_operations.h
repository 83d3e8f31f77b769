#pragma once
// The entry points through which da_command reaches the work of the pending operation, the
// partition attribute commands, the whole-disk operations, the archive computers, the
// file-system records and the backup. The command front fixes their codes, values, journaling
// and errors; each entry point does the work and sets last_error itself. Engine thread only.

#include <cstdint>

class da_computer;
class holder;
class stddisk;

// Pending operation.
// Begins an operation of kind 8, 10, 11 or 12; the kind that was actually begun.
int pending_begin(int kind);
void pending_mark_modified();
// Codes 72..94: stores the field the code edits. The folder name of 86 stays owned by the command
// front (the journal node, or freed after the call): keep a copy.
void pending_set_field(int code, intptr_t value);
void pending_recompute();
// Codes 8 and 9: ends an edit; may change the code and value the command is journaled under.
void pending_end_edit(int code, int& journal_code, intptr_t& journal_value);
// Code 15, the end of a replay and of a commit.
void pending_finish();
// The partition the pending operation edits or has placed; null when none.
holder* pending_holder();
// Drops every pending reference into the disk.
void pending_drop_disk(stddisk* disk);

// Code 92: a count of root-directory entries becomes a count of 16-entry sectors.
inline uint32_t root_dir_sectors(uint32_t entries) { return (entries + 15) / 16; }
// Codes 88..90: 0 unset (clear the mask bit), 1 off (mask set, value clear), 2 on (both set).
inline void apply_tri_state(uint32_t& mask, uint32_t& options, uint32_t bit, intptr_t value) {
  if (value == 0) {
    mask &= ~bit;
    return;
  }
  mask |= bit;
  if (value == 2)
    options |= bit;
  else
    options &= ~bit;
}

// Partition attribute commands on the current partition or disk (2, 13, 49, 52, 53, 54, 65, 67,
// 70) and whole-disk work (3, 35, 38, 39, 40, 68). The label of 52 stays owned by the command
// front, as the folder name of 86.
void partition_command(int code, intptr_t value);
void disk_operation(int code, intptr_t value);

// The file-system scan of all computers, optionally probing again.
void fs_scan_all(bool probe_again);
// Code 26: loads the file-system details of the disk's partitions; false when cancelled.
bool load_disk_details(stddisk* disk);
// The same loop for other operations: without stop_on_cancel it goes on through a cancel and
// answers true.
bool load_disk_details(stddisk* disk, bool stop_on_cancel);
// Code 24: the probe's message (code byte and text), null when the file system is fine.
const uint8_t* probe_partition(holder* partition);
// The partition has its file-system state; and, in it, a file-system record.
bool has_virt_fs(holder* partition);
bool has_fs_record(holder* partition);
// Code 66: stores the value in the partition's file-system state, when it has one.
void set_fs_user_value(holder* partition, intptr_t value);
void fs_records_drop_disk(stddisk* disk);
// The number of records it deleted.
int fs_records_drop_region(stddisk* disk, uint32_t start, uint32_t size);
void fs_records_drop_partition(holder* partition);
void fs_records_drop_orphans();
void fs_records_drop_all();

// Backup settings and runs: codes 22 and 99..106.
void backup_command(int code, intptr_t value);

// Archive computers.
bool is_archive_computer(da_computer* computer);
// The backup set of a disk of an archive computer.
uint32_t disk_backup_set(stddisk* disk);
// The computer's last backup set; -1 for a computer that is not an archive computer.
int last_backup_set(da_computer* computer);
// Code 56: opens the archive behind the drive handler as a computer; its handle, 0 when none.
// The handler, an archive_reader, is the engine's from command 56 on: the computer owns it, and a
// refused 56 (the engine frozen) deletes it.
int open_archive_computer(intptr_t drive_handler);
void archive_end_of_commit(da_computer* computer);
