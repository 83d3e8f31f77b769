#include "disk/partition_types.h"

#include "core/byte_order.h"
#include "disk/da_computer.h"
#include "disk/disk_geometry.h"
#include "disk/disk_lookup.h"
#include "disk/effective_type.h"
#include "disk/holder.h"
#include "disk/sector_buffer.h"
#include "disk/stddisk.h"

bool is_extended_type(uint8_t type) { return type == 0x05 || type == 0x0F; }

bool is_fat16_chs_type(uint8_t type) { return type == 0x01 || type == 0x04 || type == 0x06; }

bool is_fat16_type(uint8_t type) { return is_fat16_chs_type(type) || type == 0x0E; }

bool is_fat32_type(uint8_t type) { return type == 0x0B || type == 0x0C; }

bool is_fat_type(uint8_t type) { return is_fat16_type(type) || is_fat32_type(type); }

bool is_fat_or_ntfs_type(uint8_t type) { return is_fat_type(type) || type == 0x07; }

bool is_fat16_chs_or_ntfs_type(uint8_t type) { return is_fat16_chs_type(type) || type == 0x07; }

bool part_type_is_lba(uint8_t type) { return type == 0x0C || type == 0x0E || type == 0x0F; }

bool is_special_mbr_type(uint8_t type) {
  return type == 0x42 || type == 0x44 || type == 0x54 || type == 0x55;
}

bool is_hideable_type(uint8_t type) { return is_fat_or_ntfs_type(type); }

bool same_type_family(uint8_t a, uint8_t b) {
  return a == b || (is_fat16_type(a) && is_fat16_type(b)) || (is_fat32_type(a) && is_fat32_type(b));
}

uint8_t scan_mbr_special_type(stddisk& disk) {
  uint8_t* sector = sector_buffer();
  uint32_t done = 0;
  if (!sector || disk.sector_size != 512) return 0;
  if (!disk.sector_op(kSectorRead, 0, sector, 1, done)) return 0;
  if (Processor::LoadLe<uint16_t>(sector + 510) != 0xAA55) return 0;
  for (uint32_t offset : {0x1C2u, 0x1D2u, 0x1E2u, 0x1F2u}) {
    if (is_special_mbr_type(sector[offset])) return sector[offset];
  }
  return 0;
}

uint8_t probe_mbr_type(stddisk& disk) {
  if (disk.get_probe_type() != 0xBB) return disk.get_probe_type();
  uint8_t type = scan_mbr_special_type(disk);
  if (type == 0x55 && !disk.is_mbr_relocated()) {
    disk.set_mbr_relocated(true);
    type = scan_mbr_special_type(disk);
  }
  disk.set_probe_type(type);
  return type;
}

namespace {

bool letter_in_c_to_z(uint8_t letter) { return letter >= 'C' && letter <= 'Z'; }

void mark_table(table_holder* table, bool mark_changed) {
  if (mark_changed) table->set_dirty(true);
}

// Step 1: every visible FAT and extended type to its CHS form.
void normalize_to_chs(da_computer* computer, stddisk* disk, bool mark_changed) {
  for (holder* node = holder_iter(nullptr, computer); node; node = holder_iter(node, computer)) {
    stddisk* owner = node->get_disk();
    if (!owner || !owner->computer || (disk && owner != disk)) continue;
    if (!node->parent || node->get_hide_state() != 0) continue;
    table_entry* entry = node->parent_entry();
    uint8_t type = entry->type;
    if (is_fat16_type(type)) {
      type = fat16_type_of(node);
    } else if (is_fat32_type(type)) {
      type = 0x0B;
    } else if (is_extended_type(type)) {
      type = 0x05;
    }
    if (type == entry->type) continue;
    entry->type = type;
    mark_table(node->parent, mark_changed);
  }
}

bool beyond_bios(holder* node, uint32_t reachable) {
  return uint64_t(node->start) + node->size - 1 > reachable;
}

bool has_set3_letter(holder* node) {
  return node && node->is_partition() && letter_in_c_to_z(node->get_os_letter(3));
}

void primaries_to_lba(table_holder* root, uint32_t reachable, bool mark_changed) {
  for (table_entry& entry : root->entries) {
    if (!is_fat_type(entry.type) || !has_set3_letter(entry.child)) continue;
    if (!beyond_bios(entry.child, reachable)) continue;
    entry.type = is_fat16_type(entry.type) ? 0x0E : 0x0C;
    mark_table(root, mark_changed);
  }
}

void extended_chain_to_lba(stddisk& disk, table_holder* root, uint32_t reachable,
                           bool mark_changed) {
  holder* highest = nullptr;
  for (holder* node = disk.partitions.first; node; node = node->next) {
    if (!node->is_partition() || node->is_primary() || !has_set3_letter(node)) continue;
    if (!highest || node->get_os_letter(3) > highest->get_os_letter(3)) highest = node;
  }
  if (!highest || !highest->parent || !highest->parent->parent) return;
  bool beyond = false;
  table_holder* table = highest->parent;
  for (;;) {
    for (table_entry& entry : table->entries) {
      if (has_set3_letter(entry.child) && beyond_bios(entry.child, reachable)) beyond = true;
    }
    if (table->start > reachable) beyond = true;
    if (table->parent == root) break;
    table = table->parent;
  }
  if (!beyond) return;
  root->entries[table->index].type = 0x0F;
  mark_table(root, mark_changed);
}

}  // namespace

void normalize_partition_types(da_computer* computer, bool convert_to_lba, stddisk* disk,
                               bool mark_changed) {
  normalize_to_chs(computer, disk, mark_changed);
  if (!convert_to_lba) {
    recompute_computer(computer, mark_changed ? 1 : 0, nullptr);
    return;
  }
  recompute_computer(computer, 0, nullptr);
  if (computer) {
    for (stddisk* each = computer->first_disk; each; each = each->next_disk) {
      if (!each->has_table || (disk && each != disk) || !each->is_geometry_valid()) continue;
      table_holder* root = each->get_partition_root();
      if (!root) continue;
      uint32_t reachable = bios_reachable(*each);
      primaries_to_lba(root, reachable, mark_changed);
      extended_chain_to_lba(*each, root, reachable, mark_changed);
    }
  }
  recompute_computer(computer, mark_changed ? 1 : 0, nullptr);
}
