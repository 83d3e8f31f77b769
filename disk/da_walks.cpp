// The commands that step through disks and partitions. Every walk applies the same filter
// (passes_walk_filter) and leaves the selection empty when it runs off its end.

#include <vector>

#include "disk/da_command_parts.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_operations.h"
#include "disk/disk_lookup.h"
#include "disk/holder.h"
#include "disk/stddisk.h"
#include "disk/view_list.h"

namespace {

void step_backup_set() {
  da_computer* computer = need_computer();
  if (!computer || !is_archive_computer(computer)) {
    da_engine.disk_filter = -1;
    da_engine.last_error = kDaNoComputer;
    return;
  }
  auto filter = uint32_t(da_engine.disk_filter);
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
    uint32_t set = disk_backup_set(disk);
    if (da_engine.disk_filter == -1 || set > filter) {
      da_engine.disk_filter = int(set);
      return;
    }
  }
  da_engine.disk_filter = -1;
}

void clear_marks() {
  for (stddisk* disk = da_next_disk(nullptr); disk; disk = da_next_disk(disk)) {
    disk->marked = 0;
    for (holder* node = disk->partitions.first; node; node = node->next) node->marked = 0;
  }
}

void mark_partition() {
  holder* partition = da_engine.current_partition;
  stddisk* disk = partition ? partition->get_disk() : nullptr;
  if (!disk) {
    da_engine.last_error = kDaNoPartition;
    return;
  }
  partition->marked = 1;
  disk->marked = 1;
}

void select_volume_disk() {
  da_computer* computer = need_computer();
  if (!computer) return;
  stddisk* found = computer->volume_disk;
  for (stddisk* disk = computer->first_disk; disk && !found; disk = disk->next_disk)
    if (passes_walk_filter(disk) && disk->is_volume_disk()) found = disk;
  select_disk(found);
}

// Every entry of the disk's partition list: partitions, their tables and the free regions, so the
// browsers can show blocks and extended partitions.
void next_partition_of_disk() {
  holder* current = da_engine.current_partition;
  if (current) {
    select_partition(current->next);
    return;
  }
  stddisk* disk = need_disk();
  if (disk) select_partition(disk->partitions.first);
}

// The walk filters take a node's disk as the one it sits on: an archive partition answers none.
void next_partition_everywhere() {
  holder* node = da_engine.current_partition;
  do {
    node = holder_iter(node, nullptr);
  } while (node && (!node->is_partition() || !passes_walk_filter(node->disk)));
  select_partition(node);
}

void collect_tree(holder* node, std::vector<holder*>& order) {
  if (!node) return;
  order.push_back(node);
  table_entry* entries = node->is_table() ? node->get_entries() : nullptr;
  if (!entries) return;
  for (int i = 0; i < 4; ++i) collect_tree(entries[i].child, order);
}

void next_tree_node() {
  holder* current = da_engine.current_partition;
  stddisk* disk = current && current->get_disk() ? current->get_disk() : need_disk();
  if (!disk) return;
  std::vector<holder*> order;
  if (passes_walk_filter(disk) && disk->current_root_slot())
    collect_tree(*disk->current_root_slot(), order);
  holder* next = nullptr;
  if (!current) {
    next = order.empty() ? nullptr : order.front();
  } else {
    for (size_t i = 0; i + 1 < order.size(); ++i)
      if (order[i] == current) next = order[i + 1];
  }
  select_partition(next);
}

void next_view_node() {
  // Every refresh relinks the list, so its head is taken afresh.
  holder* node = da_engine.current_partition ? da_engine.current_partition->view_link
                                             : rebuild_view_list().first;
  while (node && !passes_walk_filter(node->disk)) node = node->view_link;
  select_partition(node);
}

bool empty_volume_disk(stddisk* disk) { return disk->is_volume_disk() && !disk->partitions.first; }

void next_disk(bool of_filter_computer) {
  da_computer* computer = current_computer_object();
  bool everywhere = false;
  if (of_filter_computer) {
    computer = da_computer_by_handle(da_engine.option_block.computer_filter);
    everywhere = !computer;
  }
  stddisk* disk = current_disk_object();
  for (;;) {
    if (everywhere)
      disk = da_next_disk(disk);
    else
      disk = !computer ? nullptr : disk ? disk->next_disk : computer->first_disk;
    if (!disk || (passes_walk_filter(disk) && !empty_volume_disk(disk))) break;
  }
  select_disk(disk);
}

void select_node_at_sector(da_call& call) {
  stddisk* disk = need_disk();
  if (!disk) return;
  if (!da_engine.journal_off) pending_finish();
  auto sector = uint32_t(call.value);
  holder* found = nullptr;
  for (holder* node = disk->partitions.first; node && !found; node = node->next)
    if (sector >= node->start && sector - node->start < node->size) found = node;
  select_partition(found);
}

}  // namespace

command_rows walk_commands() {
  static const command_row rows[] = {
      {da_cmd::kNextBackupSet, [](da_call&) { step_backup_set(); }},
      {da_cmd::kClearMarks, [](da_call&) { clear_marks(); }},
      {da_cmd::kSelectVolumeDisk, [](da_call&) { select_volume_disk(); }},
      {da_cmd::kNextPartitionOnDisk, [](da_call&) { next_partition_of_disk(); }},
      {da_cmd::kNextPartitionAnywhere, [](da_call&) { next_partition_everywhere(); }},
      {da_cmd::kNextTreeNode, [](da_call&) { next_tree_node(); }},
      {da_cmd::kMarkPartition, [](da_call&) { mark_partition(); }},
      {da_cmd::kNextViewNode, [](da_call&) { next_view_node(); }},
      {da_cmd::kSelectBySector, select_node_at_sector},
      {da_cmd::kNextDisk, [](da_call& call) { next_disk(call.value == 1); }},
  };
  return rows;
}
