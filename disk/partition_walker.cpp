#include "disk/partition_walker.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "disk/da_computer.h"
#include "disk/disk_geometry.h"
#include "disk/hidden_partition_record.h"
#include "disk/partition_types.h"
#include "disk/plain_disk.h"
#include "disk/sector_buffer.h"
#include "disk/vol_handler.h"

using Processor::LoadLe;
using Processor::StoreLe;

namespace {

constexpr uint32_t kEntriesOffset = 446;
constexpr uint32_t kEntryBytes = 16;
constexpr uint8_t kGptProtectiveType = 0xEE;

uint8_t* entry_bytes(uint8_t* sector, int index) {
  return sector + kEntriesOffset + kEntryBytes * index;
}

bool has_signature(const uint8_t* sector) { return LoadLe<uint16_t>(sector + 510) == 0xAA55; }

}  // namespace

partition_walker::partition_walker(stddisk* walked, uint32_t walk_flags, table_holder** slot)
    : disk(walked), flags(walk_flags) {
  root_slot = slot ? slot : (walked ? walked->current_root_slot() : nullptr);
}

holder** partition_walker::current() {
  if (list_mode()) return &list_cursor;
  if (!current_table) return nullptr;  // the root slot holds a table_holder*
  return &current_table->entries[entry_index].child;
}

holder* partition_walker::current_node() {
  if (list_mode()) return list_cursor;
  if (!current_table) return *root_slot;
  return current_table->entries[entry_index].child;
}

bool partition_walker::load() {
  if (!disk) return true;
  if (list_mode()) return load_list();
  while (current_type != 0) {
    holder* node = current_node();
    bool is_new = !node;
    if (is_new) node = create_node();
    bool overlapped_by_table = false;
    mark_overlaps(node, overlapped_by_table);
    auto* table = node->is_table() ? static_cast<table_holder*>(node) : nullptr;
    bool read_it = is_new && table && !overlapped_by_table;
    if (table && !table->parent) {
      prepare_root(table);
      if (disk->get_probe_type() != 0) read_it = false;
    }
    if (read_it) read_table(table);
    if (table && table->parent && (flags & kWalkCollapse) && collapse_empty_table(table)) {
      continue;  // the entry changed under the walk: load it again
    }
    add_to_list(node);
    break;
  }
  return false;
}

bool partition_walker::load_list() {
  list_cursor = list_cursor ? list_cursor->next : disk->partitions.first;
  return list_cursor == nullptr;
}

holder* partition_walker::create_node() {
  if (!current_table) {
    auto* root = new table_holder(disk, current_start, 0, nullptr);
    *root_slot = root;
    return root;
  }
  holder* node;
  if (is_extended_type(current_type)) {
    node = new table_holder(disk, current_start, entry_index, current_table);
  } else {
    int32_t handle = (flags & kWalkNoHandles) ? 0 : next_read_handle();
    node =
        new partition_holder(disk, current_start, current_size, entry_index, current_table, handle);
  }
  current_table->entries[entry_index].child = node;
  return node;
}

void partition_walker::mark_overlaps(holder* node, bool& overlapped_by_table) {
  node->state_flags &= ~uint32_t(kHolderOverlaps);
  for (holder* other = disk->partitions.first; other; other = other->next) {
    if (other == node || !regions_overlap(node->start, node->size, other->start, other->size)) {
      continue;
    }
    if (!(flags & kWalkVisitOnly)) {
      node->state_flags |= kHolderOverlaps;
      other->state_flags |= kHolderOverlaps;
    }
    if (other->is_table()) overlapped_by_table = true;
  }
}

// The root's volume stands for the whole disk in the locks.
void partition_walker::prepare_root(table_holder* root) {
  uint8_t probe = probe_mbr_type(*disk);
  if (probe == 0x42 && !root->volume && disk->computer &&
      (disk->computer->options & kComputerDynamicDisks)) {
    bind_volume_ref(root, new ldm_stub_vol_handler);
  }
  if (!root->volume) bind_volume_ref(root, new vol_handler);
}

void partition_walker::read_table(table_holder* table) {
  uint8_t* sector = sector_buffer();
  uint32_t done = 0;
  if (!sector || !disk->sector_op(kSectorRead, table->start, sector, 1, done)) {
    table->state_flags |= kHolderReadFailed;
    error = 1;
    return;
  }
  table->mark_table_read();
  if (!has_signature(sector)) {
    table->state_flags |= kHolderNoSignature;
    return;
  }
  hidden_partition_record record = read_hidden_partition_record(
      sector, disk->highest_head >= 64, disk->sectors_per_track, disk->highest_head);
  bool is_mbr = !table->parent;
  if (is_mbr) {
    disk->set_has_mbr_record(record.present);
    if (mbr_record* kept = disk->get_mbr_record()) {
      *kept = {};
      if (record.present) {
        kept->value = record.value;
        std::copy(record.flags.begin(), record.flags.end(), kept->flags);
      }
    }
  }
  bool protective = false;
  for (int i = 0; i < 4; ++i) {
    table_entry& entry = table->entries[i];
    entry.clear();
    entry.load(entry_bytes(sector, i));
    protective |= entry.type == kGptProtectiveType;
    uint8_t real = record.has_real_types ? record.real_types[i] : 0;
    if (real != 0) {
      if (entry.type == 0xBB) {
        entry.type = real;
        entry.hide_state = 1;
      } else if (entry.type == 0 && entry.relative_start && entry.count) {
        entry.type = real;
        entry.hide_state = 2;
      }
    } else if ((entry.type & 0x10) && is_hideable_type(entry.type & 0xEF)) {
      entry.type &= 0xEF;
      entry.hide_state = 1;
    }
  }
  if (is_mbr) {
    disk->set_signature(LoadLe<uint32_t>(sector + 440));
    if (auto* plain = dynamic_cast<plain_disk*>(disk)) plain->gpt_protective = protective;
  }
}

// An EBR left with no entry, or with only the link to the next EBR, is taken out of the chain.
bool partition_walker::collapse_empty_table(table_holder* table) {
  if (!table->table_read || (table->state_flags & (kHolderReadFailed | kHolderNoSignature))) {
    return false;
  }
  int used = 0;
  int link = -1;
  for (int i = 0; i < 4; ++i) {
    const table_entry& entry = table->entries[i];
    if (entry.empty()) continue;
    if (!is_extended_type(entry.type)) return false;
    ++used;
    link = i;
  }
  if (used > 1) return false;
  table_holder* parent = table->parent;
  table_entry& pointing = parent->entries[table->index];
  if (used == 0) {
    pointing.clear();
    current_type = 0;
  } else {
    pointing = table->entries[link];
    if (pointing.child) {
      pointing.child->index = table->index;
      pointing.child->parent = parent;
    }
    current_start = pointing.relative_start + reading_base;
    if (pointing.child) current_start = pointing.child->start;
    if (!parent->parent) writing_base = current_start;
    current_type = pointing.type;
    current_size = 1;
  }
  parent->set_dirty(true);
  for (table_entry& entry : table->entries) entry.child = nullptr;
  delete table;
  return true;
}

void partition_walker::add_to_list(holder* node) {
  if (node->list) return;
  bool listed = (flags & kWalkCollect) || (!(flags & kWalkVisitOnly) && node->hidden_mark == 0);
  if (listed) list_insert_sorted(disk->partitions, node);
}

bool partition_walker::advance(ascend_callback on_ascend, void* data) {
  if (list_mode()) return list_cursor != nullptr;
  if (current_type != 0 && is_extended_type(current_type)) {
    holder* node = current_node();
    if (node && node->is_table()) {
      if (current_table) update_nesting(current_table, entry_index, +1);
      current_table = static_cast<table_holder*>(node);
      std::memset(first_flags, 1, sizeof first_flags);
      entry_index = 0;
      second_pass = 0;
      position_on_entry();
      if (current_type != 0) return true;
    }
  }
  for (;;) {
    if (!current_table) return false;
    if (++entry_index > 3) {
      if (!second_pass) {
        second_pass = 1;
        entry_index = 0;
      } else {
        if (!leave_table(on_ascend, data)) return false;
        continue;
      }
    }
    position_on_entry();
    if (current_type != 0) return true;
  }
}

void partition_walker::position_on_entry() {
  table_holder* table = current_table;
  const table_entry& entry = table->entries[entry_index];
  current_type = entry.type;
  bool extended = is_extended_type(entry.type);
  if (entry.empty() || extended != bool(second_pass)) {
    current_type = 0;
    return;
  }
  current_start = entry.relative_start;
  if (extended) {
    if (table->parent) current_start += reading_base;
    current_size = 1;
  } else {
    if (table->parent) current_start += table->start;
    current_size = entry.count;
    uint64_t last = uint64_t(current_start) + entry.count - 1;
    if (entry.count) highest_end = std::max<uint64_t>(highest_end, std::min<uint64_t>(last, ~0u));
  }
  if (entry.child) current_start = entry.child->start;  // the model wins over the entry
  if (extended && !table->parent) {
    highest_end = 0;
    refresh_counter = 0;
    reading_base = writing_base = current_start;
  }
}

void partition_walker::update_nesting(table_holder* table, uint8_t index, int step) {
  const table_entry& entry = table->entries[index];
  if (entry.hide_state != 0) {
    hidden_nesting += step;
    extended_nesting += step;
    lba_extended_nesting += step;
    return;
  }
  bool plain_extended_before = false;
  bool extended_before = false;
  for (uint8_t i = 0; i < index; ++i) {
    const table_entry& before = table->entries[i];
    if (before.hide_state != 0) continue;
    plain_extended_before |= before.type == 0x05;
    extended_before |= is_extended_type(before.type);
  }
  if (plain_extended_before || entry.type == 0x0F) hidden_nesting += step;
  if (extended_before) extended_nesting += step;
  if (entry.type == 0x0F) lba_extended_nesting += step;
}

bool partition_walker::leave_table(ascend_callback on_ascend, void* data) {
  table_holder* table = current_table;
  uint32_t end = end_of_content(table);
  if ((flags & kWalkWriteBack) && table->dirty) write_back(table);
  table_holder* parent = table->parent;
  entry_index = table->index;
  current_table = parent;
  if (on_ascend) on_ascend(data);
  if (!parent) return false;
  update_nesting(parent, table->index, -1);
  fix_up_parent_entry(table, end);
  second_pass = 1;
  return true;
}

uint32_t partition_walker::end_of_content(table_holder* table) {
  if (!table->parent || !table->parent->parent) return highest_end;
  uint32_t end = 0;
  for (const table_entry& entry : table->entries) {
    if (entry.empty() || is_extended_type(entry.type) || !entry.child) continue;
    uint64_t last = uint64_t(entry.child->start) + entry.child->size - 1;
    if (entry.child->size) end = std::max<uint32_t>(end, uint32_t(std::min<uint64_t>(last, ~0u)));
  }
  return end;
}

void partition_walker::fix_up_parent_entry(table_holder* table, uint32_t end) {
  table_holder* parent = table->parent;
  table_entry& entry = parent->entries[table->index];
  bool changed = false;
  uint32_t relative = parent->parent ? table->start - writing_base : table->start;
  if (entry.relative_start != relative) {
    entry.relative_start = relative;
    changed = true;
  }
  // A link whose table holds nothing past itself still covers the table sector.
  end = std::max(end, table->start);
  std::array<uint8_t, 4> start_group{entry.boot_flag, entry.chs_start[0], entry.chs_start[1],
                                     entry.chs_start[2]};
  std::array<uint8_t, 4> end_group{entry.type, entry.chs_end[0], entry.chs_end[1],
                                   entry.chs_end[2]};
  changed |= set_entry_chs(std::span<uint8_t, 4>(start_group), table->start, *disk);
  changed |= set_entry_chs(std::span<uint8_t, 4>(end_group), end, *disk);
  std::copy(start_group.begin() + 1, start_group.end(), entry.chs_start);
  std::copy(end_group.begin() + 1, end_group.end(), entry.chs_end);
  uint32_t count = end - table->start + 1;
  if (entry.count != count) {
    entry.count = count;
    changed = true;
  }
  if (changed) parent->set_dirty(true);
  entry.spare2 = refresh_counter;
}

void partition_walker::write_back(table_holder* table) {
  if (!disk->is_writable()) {  // a GPT disk: rewriting its protective MBR would destroy the GPT
    table->state_flags |= kHolderWriteFailed;
    error = 1;
    return;
  }
  uint8_t* sector = sector_buffer();
  bool record_area = false;
  if (!prepare_table_sector(table, sector, record_area)) return;
  uint32_t done = 0;
  if (!disk->sector_op(kSectorWrite, table->start, sector, 1, done)) {
    table->state_flags |= kHolderWriteFailed;
    error = 1;
  }
  table->state_flags &= ~uint32_t(kHolderNoSignature);
  table->dirty = 0;
  disk->table_written = 1;
}

namespace {

void choose_boot_flags(table_holder* table, uint8_t* sector) {
  for (const table_entry& entry : table->entries) {
    if (!entry.empty() && !is_extended_type(entry.type) && (entry.boot_flag & 0x80)) return;
  }
  for (int i = 0; i < 4; ++i) {
    table->entries[i].boot_flag = 0;
    entry_bytes(sector, i)[0] = 0;
  }
  if (table->parent) return;
  // Only a partition is ever made active: an extended or empty entry cannot be started.
  int chosen = -1;
  for (int i = 0; i < 4 && chosen < 0; ++i) {
    if (is_fat_type(table->entries[i].type)) chosen = i;
  }
  for (int i = 0; i < 4 && chosen < 0; ++i) {
    const table_entry& entry = table->entries[i];
    if (!entry.empty() && !is_extended_type(entry.type)) chosen = i;
  }
  if (chosen < 0) return;
  table->entries[chosen].boot_flag = 0x80;
  entry_bytes(sector, chosen)[0] = 0x80;
}

}  // namespace

bool partition_walker::prepare_table_sector(table_holder* table, uint8_t* sector,
                                            bool& record_area) {
  bool is_mbr = !table->parent;
  if (!is_mbr) {
    std::memset(sector, 0, disk->sector_size);
    record_area = true;
  } else {
    uint32_t done = 0;
    if (!disk->sector_op(kSectorRead, table->start, sector, 1, done)) {
      table->state_flags |= kHolderReadFailed;
      error = 1;
      return false;
    }
    bool had_signature = has_signature(sector);
    if (!had_signature) std::memset(sector, 0, disk->sector_size);
    mbr_record* kept = disk->get_mbr_record();
    bool new_record = disk->has_mbr_record() && kept && kept->flags[3];
    if (!had_signature || new_record) std::memcpy(sector, kStandardMbrCode, kMbrCodeBytes);
    record_area = disk->has_mbr_record();
  }
  StoreLe<uint16_t>(sector + 510, 0xAA55);
  for (int i = 0; i < 4; ++i) table->entries[i].store(entry_bytes(sector, i));
  choose_boot_flags(table, sector);
  std::array<uint8_t, 4> real_types{};
  for (int i = 0; i < 4; ++i) {
    const table_entry& entry = table->entries[i];
    uint8_t& type = entry_bytes(sector, i)[4];
    if (entry.hide_state == 1 && is_hideable_type(entry.type)) {
      type = entry.type | 0x10;
    } else if (entry.hide_state != 0 && record_area) {
      real_types[i] = entry.type;
      type = entry.hide_state == 2 ? 0 : 0xBB;
    }
  }
  if (record_area) {
    uint32_t value = 0;
    std::array<uint8_t, 3> record_flags{};
    mbr_record* kept = is_mbr ? disk->get_mbr_record() : nullptr;
    if (kept) {
      value = kept->value;
      record_flags = {kept->flags[0], kept->flags[1], kept->flags[2]};
    }
    write_hidden_partition_record(sector, value, real_types, record_flags);
  }
  return true;
}

void walk_all(partition_walker& walker) {
  while (!walker.load() && walker.advance()) {
  }
}

namespace {

table_holder* clone_table(table_holder* source, stddisk* disk, table_holder* parent) {
  auto* copy = static_cast<table_holder*>(tree_copy(source, disk, parent));
  for (int i = 0; i < 4; ++i) {
    holder* child = source->entries[i].child;
    if (!child) continue;
    copy->entries[i].child = child->is_table()
                                 ? clone_table(static_cast<table_holder*>(child), disk, copy)
                                 : tree_copy(child, disk, copy);
  }
  return copy;
}

}  // namespace

table_holder* clone_tree(stddisk* new_disk, stddisk*, table_holder** source_root) {
  if (!source_root || !*source_root) return nullptr;
  return clone_table(*source_root, new_disk, nullptr);
}

void delete_tree(holder* root) {
  if (!root) return;
  if (root->is_table()) {
    for (table_entry& entry : static_cast<table_holder*>(root)->entries) {
      delete_tree(entry.child);
      entry.child = nullptr;
    }
  }
  delete root;
}
