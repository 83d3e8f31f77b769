// The engine's selection: the current computer, disk and partition, and the commands that move
// them by handle, number, object or position.

#include "disk/da_command_parts.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_operations.h"
#include "disk/disk_lookup.h"
#include "disk/holder.h"
#include "disk/local_computer.h"
#include "disk/stddisk.h"

da_computer* current_computer_object() { return da_computer_by_handle(da_engine.current_computer); }

stddisk* current_disk_object() {
  stddisk* disk = da_disk_by_handle(da_engine.current_disk);
  return disk;
}

da_computer* need_computer() {
  da_computer* computer = current_computer_object();
  if (!computer) da_engine.last_error = kDaNoComputer;
  return computer;
}

stddisk* need_disk() {
  stddisk* disk = current_disk_object();
  if (!disk) da_engine.last_error = kDaNoDisk;
  return disk;
}

holder* need_partition() {
  if (!da_engine.current_partition) da_engine.last_error = kDaNoPartition;
  return da_engine.current_partition;
}

void select_computer(da_computer* computer) {
  da_engine.current_computer = computer ? computer->handle : 0;
  da_engine.disk_filter = computer ? last_backup_set(computer) : -1;
}

void select_disk(stddisk* disk) {
  da_engine.current_disk = disk ? disk->handle : 0;
  if (disk && disk->computer) da_engine.current_computer = disk->computer->handle;
}

void select_partition(holder* partition) {
  da_engine.current_partition = partition;
  if (partition && partition->get_disk()) select_disk(partition->get_disk());
}

void reset_selection() {
  da_engine.current_disk = 0;
  da_engine.current_partition = nullptr;
  select_computer(local_computer_instance());
  da_engine.include_volume_disk = (da_engine.init_flags & kInitIncludeVolumeDisk) != 0;
}

void forget_disk(stddisk* disk) {
  pending_drop_disk(disk);
  // The disk the node sits on: an archive partition answers none, yet goes with its disk.
  if (da_engine.current_partition && da_engine.current_partition->disk == disk)
    da_engine.current_partition = nullptr;
  if (da_engine.current_disk == disk->handle) da_engine.current_disk = 0;
}

void forget_computer(da_computer* computer) {
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
    fs_records_drop_disk(disk);
    forget_disk(disk);
  }
  if (da_engine.current_computer == computer->handle) da_engine.current_computer = 0;
}

bool passes_walk_filter(stddisk* disk) {
  da_computer* computer = disk->computer;
  if (computer && is_archive_computer(computer) && da_engine.disk_filter != -1 &&
      disk_backup_set(disk) != uint32_t(da_engine.disk_filter))
    return false;
  if (computer && disk == computer->volume_disk) {
    bool has_ordinary = computer->first_disk && computer->first_disk != disk;
    return da_engine.include_volume_disk && has_ordinary;
  }
  return true;
}

namespace {

bool is_archive(da_computer* computer) { return is_archive_computer(computer); }

// Flat order first, then every disk's tree: a partition made by the pending operation may not be
// listed yet.
holder* engine_partition(holder* wanted) {
  if (!wanted) return nullptr;
  if (validate_holder(wanted)) return wanted;
  return FindPartitionHolder(wanted);
}

holder* partition_by_number(stddisk* disk, uint32_t number) {
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_partition() && node->get_extra_value(0) == number) return node;
  return nullptr;
}

// 41, 47, 51: journaled as 51 with the handle, 1 for the pending operation's partition.
void journal_as_partition_handle(da_call& call, holder* partition) {
  call.journal_code = 51;
  if (!partition) {
    call.journal_value = 0;
    return;
  }
  call.journal_value = partition == pending_holder() ? 1 : partition->get_handle();
}

// Flat order first, then every disk's tree: the volume disk lists its partitions without a tree.
holder* partition_with_handle(int32_t handle) {
  for (holder* node = holder_iter(nullptr, nullptr); node; node = holder_iter(node, nullptr))
    if (node->is_partition() && node->get_handle() == handle) return node;
  return partition_by_handle(handle);
}

void select_by_handle(da_call& call) {
  if (call.value == 1) {
    select_partition(pending_holder());
    return;
  }
  select_partition(call.value ? partition_with_handle(int32_t(call.value)) : nullptr);
}

// Without a current disk no number matches: the partition is cleared, as for any other miss.
void select_by_number(da_call& call) {
  stddisk* disk = current_disk_object();
  holder* partition =
      disk && call.value ? partition_by_number(disk, uint32_t(call.value)) : nullptr;
  select_partition(partition);
  // A number that matches nothing replays as "no partition".
  if (!partition) {
    da_engine.current_partition = nullptr;
    call.journal_value = 0;
    return;
  }
  journal_as_partition_handle(call, partition);
}

void select_by_object(da_call& call) {
  local_computer* local = local_computer_instance();
  auto* object = reinterpret_cast<file_object*>(call.value);
  holder* partition = local && object ? find_by_loader_request(local, object) : nullptr;
  select_partition(partition);
  if (!partition) da_engine.current_partition = nullptr;
  journal_as_partition_handle(call, partition);
}

void select_parent_entry(da_call& call) {
  holder* node = need_partition();
  if (!node) return;
  table_holder* parent = node->parent;
  if (call.value < 0 || call.value > 3 || !parent) {
    da_engine.last_error = kDaNoPartition;
    return;
  }
  select_partition(parent->get_entries()[call.value].child);
}

void select_next_archive_computer() {
  da_computer* computer = current_computer_object();
  select_computer(da_next_computer(computer, is_archive));
}

void select_local_computer_made(da_call& call) {
  local_computer_get(uint32_t(da_engine.init_flags));
  fs_scan_all(false);
  da_computer* local = local_computer_instance();
  select_computer(local);
  if (!local) da_engine.last_error = kDaNoComputer;
  call.journal_code = 36;
  call.journal_value = da_engine.current_computer;
}

void open_archive(da_call& call) {
  int handle = open_archive_computer(call.value);
  fs_scan_all(false);
  select_computer(da_computer_by_handle(handle));
  if (!da_engine.current_computer) da_engine.last_error = kDaNoComputer;
  call.journal_code = 36;
  call.journal_value = da_engine.current_computer;
}

void close_computer() {
  da_computer* computer = current_computer_object();
  if (computer) {
    forget_computer(computer);
    computer->release();
  }
  select_computer(local_computer_instance());
  da_apply_option_block();
}

void select_disk_by_device_number(da_call& call) {
  da_computer* computer = need_computer();
  if (!computer) return;
  select_disk(disk_by_number(computer, int32_t(call.value)));
  call.journal_code = 42;
  call.journal_value = da_engine.current_disk;
}

void select_nth_disk(da_call& call) {
  da_computer* computer = need_computer();
  if (!computer) return;
  select_disk(call.value > 0 ? computer->nth_disk(int32_t(call.value)) : nullptr);
}

void set_disk_filter(da_call& call) {
  da_engine.disk_filter = int(call.value);
  if (!is_archive_computer(current_computer_object())) da_engine.last_error = kDaNoComputer;
}

}  // namespace

command_rows selection_commands() {
  static const command_row rows[] = {
      {da_cmd::kSelectNextArchiveComputer, [](da_call&) { select_next_archive_computer(); }},
      {da_cmd::kSelectLocalComputer, [](da_call&) { select_computer(local_computer_instance()); }},
      {da_cmd::kMakeLocalComputer, select_local_computer_made},
      {da_cmd::kCloseComputer, [](da_call&) { close_computer(); }},
      {da_cmd::kSetBackupSetFilter, set_disk_filter},
      {da_cmd::kSelectComputer,
       [](da_call& call) { select_computer(da_computer_by_handle(int32_t(call.value))); }},
      // No computer factory is installed in this system.
      {da_cmd::kSelectFactoryComputer, [](da_call&) { select_computer(nullptr); }},
      {da_cmd::kSelectPartitionByNumber, select_by_number},
      {da_cmd::kSelectDisk,
       [](da_call& call) { select_disk(da_disk_by_handle(int32_t(call.value))); }},
      {da_cmd::kSelectNthDisk, select_nth_disk},
      {da_cmd::kSelectDiskByDeviceNumber, select_disk_by_device_number},
      {da_cmd::kSelectByObject, select_by_object},
      {da_cmd::kSelectPartition,
       [](da_call& call) {
         select_partition(engine_partition(reinterpret_cast<holder*>(call.value)));
       }},
      {da_cmd::kSelectPartitionByHandle, select_by_handle},
      {da_cmd::kOpenArchive, open_archive},
      {da_cmd::kSelectSecondFactoryComputer,
       [](da_call& call) {
         select_computer(nullptr);
         da_engine.last_error = kDaNoComputer;
         call.journal_code = da_cmd::kSelectComputer;
         call.journal_value = 0;
       }},
      {da_cmd::kSelectParentEntry, select_parent_entry},
  };
  return rows;
}
