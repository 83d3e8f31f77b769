#include "disk/table_editing.h"

#include <vector>

#include "disk/da_computer.h"
#include "disk/disk_geometry.h"
#include "disk/engine_hooks.h"
#include "disk/partition_types.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

namespace {

void refresh_after_edit(holder* node, table_holder* table, bool commit) {
  if (commit) {
    table->set_dirty(true);
    refresh_computer(node->computer(), true, node->get_disk(), 0);
  } else {
    refresh_computer(node->computer());
  }
}

void set_chs_pair(table_entry& entry, uint32_t first, uint32_t last, const stddisk& disk) {
  std::array<uint8_t, 4> group{entry.boot_flag, entry.chs_start[0], entry.chs_start[1],
                               entry.chs_start[2]};
  set_entry_chs(std::span<uint8_t, 4>(group), first, disk);
  std::copy(group.begin() + 1, group.end(), entry.chs_start);
  group = {entry.type, entry.chs_end[0], entry.chs_end[1], entry.chs_end[2]};
  set_entry_chs(std::span<uint8_t, 4>(group), last, disk);
  std::copy(group.begin() + 1, group.end(), entry.chs_end);
}

int first_empty_entry(table_holder* table) {
  for (int i = 0; i < 4; ++i) {
    if (table->entries[i].empty()) return i;
  }
  return -1;
}

// A table before the new partition that offers a link to extend, or else a free entry.
bool choose_logical_table(stddisk* disk, uint32_t a, table_holder*& table, int& entry) {
  for (holder* node = disk->partitions.last; node; node = node->previous) {
    if (!node->is_table() || node->start >= a) continue;
    auto* candidate = static_cast<table_holder*>(node);
    for (int i = 0; i < 4; ++i) {
      if (is_extended_type(candidate->entries[i].type)) {
        table = candidate;
        entry = i;
        return true;
      }
    }
    for (int i : {1, 2, 3, 0}) {
      if (candidate->entries[i].empty()) {
        table = candidate;
        entry = i;
        return true;
      }
    }
  }
  return false;
}

uint32_t primary_extended_start(stddisk* disk) {
  table_holder* root = disk->get_partition_root();
  if (!root) return 0;
  for (const table_entry& entry : root->entries) {
    if (is_extended_type(entry.type))
      return entry.child ? entry.child->start : entry.relative_start;
  }
  return 0;
}

table_holder* make_logical_table(stddisk* disk, uint32_t sector, table_holder* table, int entry) {
  uint32_t extended_start = table->parent ? primary_extended_start(disk) : 0;
  auto* ebr = new table_holder(disk, sector, uint8_t(entry), table);
  ebr->mark_table_read();
  table_entry& chosen = table->entries[entry];
  if (is_extended_type(chosen.type)) {
    ebr->entries[1] = chosen;
    ebr->entries[1].type = 0x05;
    if (holder* linked = ebr->entries[1].child) {
      linked->index = 1;
      linked->parent = ebr;
    }
  } else {
    chosen.clear();
    chosen.type = 0x05;
  }
  chosen.child = ebr;
  chosen.relative_start = sector - extended_start;
  table->set_dirty(true);
  return ebr;
}

}  // namespace

partition_holder* create_partition(uint32_t a, uint32_t b, uint32_t c, bool primary, stddisk* disk,
                                   uint8_t type, create_options* options, bool commit, int index) {
  if (!disk) return nullptr;
  table_holder* table = nullptr;
  int entry = -1;
  if (primary) {
    table = disk->get_partition_root();
    if (!table) return nullptr;
    entry = first_empty_entry(table);
    if (entry < 0) return nullptr;
  } else {
    table_holder* chosen = nullptr;
    int chosen_entry = -1;
    if (!choose_logical_table(disk, a, chosen, chosen_entry)) return nullptr;
    table = make_logical_table(disk, a - b, chosen, chosen_entry);
    entry = 0;
  }
  if (index >= 0 && index <= 3) {
    make_room(table, index);
    entry = index;
  }
  int32_t handle = (options && options->handle) ? options->handle : next_made_handle();
  auto* partition = new partition_holder(disk, a, c, uint8_t(entry), table, handle);
  table_entry& slot = table->entries[entry];
  slot.clear();
  slot.type = type;
  set_chs_pair(slot, a, c ? a + c - 1 : a, *disk);
  slot.child = partition;
  slot.count = c;
  slot.relative_start = b;
  if (commit) table->set_dirty(true);
  refresh_computer(disk->computer, commit, disk, 1);
  if (options) {
    vol_handler* volume = options->volume;
    options->volume = nullptr;
    partition->bind_volume(commit && !options->keep_volume, volume, options->letter);
  }
  return partition;
}

void partition_holder::remove_partition(bool commit, bool release_volume, removal_record* record,
                                        bool notify) {
  if (commit || notify) call_hook_commit_notice(0);
  stddisk* owner = disk;
  if (parent) {
    parent->entries[index].clear();
    if (commit) parent->set_dirty(true);
  }
  refresh_computer(owner ? owner->computer : nullptr, commit, owner, 1);
  if ((commit || release_volume) && volume && !(record && record->keep_volume)) {
    lock_volume(volume, kLockWrite, handle, false);
    volume->drop_file_system();
  }
  if (record) {
    record->handle = handle;
    record->volume = volume;
    volume = nullptr;  // the record owns the reference now
  }
  delete this;
}

void partition_holder::set_active(bool commit) {
  // An archive's partition calls itself primary yet sits in no table.
  if (!is_primary() || !parent) return;
  for (table_entry& entry : parent->entries) entry.boot_flag = 0;
  parent->entries[index].boot_flag = 0x80;
  refresh_after_edit(this, parent, commit);
}

void set_entry_type(holder* partition, uint8_t type, bool commit) {
  if (!partition->parent) return;
  partition->parent_entry()->type = type;
  refresh_after_edit(partition, partition->parent, commit);
}

void set_entry_hide_state(holder* partition, uint32_t state, bool commit) {
  table_entry* entry = partition->parent_entry();
  if (!entry || entry->hide_state == state) return;
  uint32_t old_state = entry->hide_state;
  entry->hide_state = state;
  refresh_after_edit(partition, partition->parent, commit);
  da_computer* owner = partition->computer();
  vol_handler* volume = partition->volume;
  if (!commit || !volume || !owner || !(owner->options & kComputerMirrorsHiding)) return;
  if (state == 2) {
    volume->drop_file_system();
  } else if (old_state == 2) {
    volume->bind_region(partition->get_disk(), partition->start, partition->size,
                        partition->get_letter());
  } else if (state == 0) {
    volume->on_shown();
  }
}

void move_entry(holder* partition, uint8_t index, bool commit) {
  table_holder* table = partition->parent;
  if (!table || index > 3 || partition->index == index) return;
  table_entry moved = table->entries[partition->index];
  table->entries[partition->index].clear();
  partition->index = index;
  make_room(table, index);
  table->entries[index] = moved;
  refresh_after_edit(partition, table, commit);
}

void make_room(table_holder* table, int b) {
  if (b > 3 || b < 0 || table->entries[b].empty()) return;
  int free_entry = -1;
  for (int i = b; i >= 0 && free_entry < 0; --i) {
    if (table->entries[i].empty()) free_entry = i;
  }
  for (int i = b + 1; i <= 3 && free_entry < 0; ++i) {
    if (table->entries[i].empty()) free_entry = i;
  }
  if (free_entry < 0) return;
  int step = free_entry < b ? 1 : -1;
  for (int i = free_entry; i != b; i += step) {
    table->entries[i] = table->entries[i + step];
    if (holder* child = table->entries[i].child) child->index = uint8_t(i);
  }
  table->entries[b].clear();
}

void toggle_letter_bit(holder* partition) {
  da_computer* owner = partition->computer();
  uint8_t letter = partition->get_letter();
  if (!owner || letter < 'C' || letter > 'Z') return;
  owner->letter_mask ^= 1u << (letter - 'C');
}

namespace {

int visible_children(table_holder* table, bool& visible_partition) {
  int others = 0;
  for (const table_entry& entry : table->entries) {
    holder* child = entry.child;
    if (!child || child->hidden_mark != 0) continue;
    if (child->is_partition()) {
      visible_partition = true;
    } else {
      ++others;
    }
  }
  return others;
}

void clear_table_marks(holder* node, bool& any_requested, std::vector<holder*>& requested) {
  if (!node) return;
  if (node->hidden_mark == 1) node->hidden_mark = 0;
  if (node->hidden_mark == 2) {
    any_requested = true;
    requested.push_back(node);
  }
  if (node->is_table()) {
    for (table_entry& entry : static_cast<table_holder*>(node)->entries) {
      clear_table_marks(entry.child, any_requested, requested);
    }
  }
}

void mark_hidden_upward(holder* partition) {
  for (table_holder* table = partition->parent; table && table->parent && table->hidden_mark == 0;
       table = table->parent) {
    bool visible_partition = false;
    int others = visible_children(table, visible_partition);
    if (visible_partition || others > 1) break;
    table->hidden_mark = 1;
  }
}

}  // namespace

void partition_holder::set_hidden(bool on) {
  if (!disk || !parent) return;
  uint32_t mark = on ? 2 : 0;
  if ((hidden_mark == 0) != (mark == 0)) toggle_letter_bit(this);
  hidden_mark = mark;
  if (on) {
    mark_hidden_upward(this);
  } else {
    std::vector<holder*> requested;
    bool any_requested = false;
    clear_table_marks(disk->get_partition_root(), any_requested, requested);
    for (holder* node : requested) mark_hidden_upward(node);
  }
  refresh_computer(computer());
}

void unhide_all(da_computer* computer) {
  if (!computer) return;
  bool changed = false;
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
    std::vector<holder*> requested;
    bool any = false;
    clear_table_marks(disk->get_partition_root(), any, requested);
    changed |= any;
    for (holder* node : requested) {
      toggle_letter_bit(node);
      node->hidden_mark = 0;
    }
  }
  if (changed) refresh_computer(computer);
}

void partition_holder::bind_volume(bool notify, vol_handler* bound, uint8_t letter) {
  da_computer* owner = computer();
  if (!bound) bound = owner ? owner->get_default_volume() : nullptr;
  if (!bound) return;
  bind_volume_ref(this, bound);
  set_letter(letter);
  if (!notify) return;
  bool mirrors = owner && (owner->options & kComputerMirrorsHiding);
  if (!mirrors || get_hide_state() != 2) bound->bind_region(disk, start, size, letter);
  call_hook_commit_notice(0);
}

void partition_holder::change_letter(uint8_t letter, bool apply) {
  if (letter < 'C' || letter > 'Z') letter = 0;
  da_computer* owner = computer();
  if (!owner || !volume || letter == get_letter()) return;
  set_letter(letter);
  refresh_computer(owner);
  if (!apply) return;
  bool changed = false;
  if (volume->get_device_id() != 0) {
    volume->apply_letter(letter, &changed);
  } else {
    disk->assign_region_letter(start, size, letter, &changed);
  }
  if (changed) owner->needs_restart = 1;
  call_hook_commit_notice(0);
}
