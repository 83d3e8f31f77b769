#include "disk/drive_letters.h"

#include "disk/chs.h"
#include "disk/da_computer.h"
#include "disk/disk_geometry.h"
#include "disk/holder.h"
#include "disk/partition_types.h"
#include "disk/stddisk.h"

namespace {

constexpr uint32_t kWithValues = 1;
constexpr uint32_t kBeyondBios = 2;
constexpr int kLetterSets[] = {1, 2, 3, 4, 6, 7};

bool passes_set_filter(int k, uint8_t type) {
  switch (k) {
    case 1:
    case 2:
      return is_fat16_chs_type(type);
    case 3:
      return is_fat_type(type);
    case 4:
    case 6:
      return is_fat16_chs_or_ntfs_type(type);
    case 7:
      return is_fat_or_ntfs_type(type);
    default:
      return false;
  }
}

bool follows_lba_extended(int k) { return k == 3 || k == 7; }
bool all_primaries_first(int k) { return k == 1 || k == 4; }
bool has_letter(holder* node, int k) {
  const uint8_t letter = node->get_os_letter(k);
  return letter >= 'C' && letter <= 'Z';
}

void letter_boot_partition(int k, uint8_t& cursor, table_holder* root, uint32_t& value_word) {
  if (!all_primaries_first(k)) {
    for (int i = 0; i < 4; ++i)
      if (assign_entry_letter(root, i, k, cursor, true, value_word, false)) return;
  }
  for (int i = 0; i < 4; ++i)
    if (assign_entry_letter(root, i, k, cursor, false, value_word, false)) return;
}

// The first visible extended entry this set follows; -1 when none.
int next_extended_entry(int k, table_holder* table) {
  for (int i = 0; i < 4; ++i) {
    const table_entry& entry = table->entries[i];
    if (entry.hide_state != 0 || !is_extended_type(entry.type)) continue;
    if (entry.type == 0x0F && !follows_lba_extended(k)) continue;
    return i;
  }
  return -1;
}

bool starts_a_cylinder(uint32_t sector, stddisk& disk) {
  const chs_address address = lba_to_chs(sector, geometry_of(disk));
  return address.head == 0 && address.sector == 1;
}

// Walks the disk's chain of extended tables; end_reached tells whether the last table gave no
// letter or lay beyond BIOS reach.
void letter_logical_partitions(int k, uint8_t& cursor, stddisk& disk, bool with_values,
                               uint32_t& value_word, bool& end_reached) {
  table_holder* table = disk.get_partition_root();
  bool lba_allowed = false;
  const uint32_t limit = bios_limit_sector(disk);
  while (table) {
    const int index = next_extended_entry(k, table);
    if (index < 0) return;
    const table_entry& entry = table->entries[index];
    if (entry.type == 0x0F) {
      if (!table->parent)
        lba_allowed = true;
      else if (value_word & kWithValues)
        value_word |= kBeyondBios;
    }
    if (!entry.child || !entry.child->is_table()) return;
    auto* child = static_cast<table_holder*>(entry.child);
    end_reached = false;
    if (with_values && !lba_allowed) {
      if (child->start > limit) {
        end_reached = true;
        return;
      }
      if ((value_word & kWithValues) && !starts_a_cylinder(child->start, disk))
        value_word |= kBeyondBios;
    }
    bool lettered = false;
    for (int i = 0; i < 4 && !lettered; ++i)
      lettered = assign_entry_letter(child, i, k, cursor, false, value_word, lba_allowed);
    if (!lettered) end_reached = true;
    table = child;
  }
}

}  // namespace

bool assign_entry_letter(table_holder* table, int entry_index, int k, uint8_t& cursor,
                         bool active_only, uint32_t& value_word, bool lba_allowed) {
  const table_entry& entry = table->entries[entry_index];
  if (entry.hide_state != 0 || !passes_set_filter(k, entry.type)) return false;
  if (active_only && entry.boot_flag != 0x80) return false;
  holder* node = entry.child;
  if (!node || has_letter(node, k)) return false;
  uint32_t value = value_word;
  if ((value_word & kWithValues) && part_type_is_lba(entry.type)) {
    if (table->parent) value_word |= kBeyondBios;
    value = value_word;
  } else if ((value_word & kWithValues) && !lba_allowed && node->disk) {
    if (uint64_t(node->start) + node->size - 1 > bios_limit_sector(*node->disk))
      value |= kBeyondBios;
  }
  node->next_letter(k, cursor, value);
  return k != 1;
}

void assign_set_letters(int k, uint8_t& cursor, const ordered_disk_list& disks, bool with_values) {
  uint32_t value_word = with_values ? kWithValues : 0;
  for (stddisk* disk : disks)
    if (table_holder* root = disk->get_partition_root())
      letter_boot_partition(k, cursor, root, value_word);
  bool end_reached = false;
  for (stddisk* disk : disks)
    letter_logical_partitions(k, cursor, *disk, with_values, value_word, end_reached);
  if (all_primaries_first(k)) return;
  if (end_reached && (value_word & kWithValues)) value_word |= kBeyondBios;
  for (stddisk* disk : disks) {
    table_holder* root = disk->get_partition_root();
    for (int i = 0; root && i < 4; ++i)
      assign_entry_letter(root, i, k, cursor, false, value_word, false);
  }
}

namespace {

bool continues_over_all_disks(int k) { return k == 2 || k == 3; }

// A disk with its option byte set is lettered as if it were the only disk.
void letter_disk_alone(int k, stddisk* disk, bool with_values) {
  for (holder* node = disk->partitions.first; node; node = node->next)
    node->set_os_letter(k, kNoLetter, 0);
  uint8_t cursor = 'C';
  const ordered_disk_list alone = {disk};
  assign_set_letters(k, cursor, alone, with_values);
  if (continues_over_all_disks(k)) assign_set_letters(k, cursor, alone, false);
}

}  // namespace

void assign_letter_sets(da_computer* computer, const ordered_disk_list& bios_list) {
  for (int k : kLetterSets) {
    const bool with_values = k <= 4;
    uint8_t cursor = 'C';
    if (with_values)
      assign_set_letters(k, cursor, bios_list, true);
    else
      assign_set_letters(k, cursor, full_disk_list(computer, bios_list), false);
    if (continues_over_all_disks(k)) {
      for (stddisk* disk : full_disk_list(computer, bios_list))
        assign_set_letters(k, cursor, {disk}, false);
    }
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk)
      if (disk->has_table && disk->get_option_byte()) letter_disk_alone(k, disk, with_values);
  }
}
