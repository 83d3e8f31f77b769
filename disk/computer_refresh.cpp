// The computer refresh: the derived state of a computer's disks rebuilt from their current trees
// (partition lists, numbers, view keys, free regions, option bytes, letters).
#include <algorithm>
#include <vector>

#include "disk/chs.h"
#include "disk/da_computer.h"
#include "disk/disk_geometry.h"
#include "disk/drive_letters.h"
#include "disk/holder.h"
#include "disk/ordered_disk_list.h"
#include "disk/partition_types.h"
#include "disk/partition_walker.h"
#include "disk/stddisk.h"
#include "disk/view_list.h"

namespace {

struct sector_range {
  uint32_t start;
  uint32_t end;
};

// The entry that points at the walker's node, when it has a type and a node.
table_entry* visited_entry(partition_walker& walker, holder*& node) {
  node = walker.current_node();
  if (!node || !node->parent) return nullptr;
  table_entry* entry = node->parent_entry();
  return entry->type != 0 ? entry : nullptr;
}

// Step A: the partition list refilled by the walk, view keys, and the numbers of the three
// numbering schemes.
void number_partitions(stddisk& disk, uint32_t flags) {
  disk.clear_partition_list();
  uint32_t counters[3] = {1, 1, 1};
  uint32_t view_key = 0;
  partition_walker walker(&disk, flags, nullptr);
  while (!walker.load()) {
    holder* node = nullptr;
    if (table_entry* entry = visited_entry(walker, node)) {
      node->view_key = view_key++;
      if (!is_extended_type(entry->type) && node->is_partition()) {
        node->reset_letters();
        if (node->is_primary()) {
          node->set_extra_value(0, uint32_t(node->index) + 1);
          if (entry->hide_state != 2) {
            node->take_extra_value(1, counters);
            node->take_extra_value(2, counters);
          }
        } else {
          counters[0] = std::max<uint32_t>(counters[0], 5);
          node->take_extra_value(0, counters);
          if (entry->hide_state != 2 && walker.first_flags[0]) {
            if (walker.hidden_nesting == 0) node->take_extra_value(1, counters);
            if (walker.extended_nesting == 0) node->take_extra_value(2, counters);
            walker.first_flags[0] = 0;
          }
          if (node->hidden_mark == 0) ++walker.refresh_counter;
        }
      }
    }
    if (!walker.advance()) break;
  }
}

// Step B: the union of the listed nodes' sectors, in start order.
std::vector<sector_range> occupied_ranges(stddisk& disk) {
  std::vector<sector_range> ranges;
  for (holder* node = disk.partitions.last; node; node = node->previous) {
    sector_range merged{node->start, std::max(node->start, node->start + node->size - 1)};
    if (node->size == 0) merged.end = node->start;
    std::vector<sector_range> kept;
    for (const sector_range& range : ranges) {
      if (range.end < merged.start || range.start > merged.end) {
        kept.push_back(range);
        continue;
      }
      merged.start = std::min(merged.start, range.start);
      merged.end = std::max(merged.end, range.end);
    }
    auto place = std::find_if(kept.begin(), kept.end(), [&](const sector_range& range) {
      return range.start > merged.start;
    });
    kept.insert(place, merged);
    ranges = std::move(kept);
  }
  return ranges;
}

struct free_space_result {
  bool added = false;
  bool misfit = false;
};

// Step C: a free region for every gap that holds a track start before a cylinder end.
free_space_result insert_free_regions(stddisk& disk, const std::vector<sector_range>& ranges) {
  free_space_result result;
  const chs_geometry geometry = geometry_of(disk);
  for (size_t i = ranges.size(); i-- > 0;) {
    const uint64_t gap_start = uint64_t(ranges[i].end) + 1;
    uint64_t gap_end = i + 1 < ranges.size() ? uint64_t(ranges[i + 1].start) - 1 : disk.last_sector;
    gap_end = std::min<uint64_t>(gap_end, disk.last_sector);
    if (gap_start > disk.last_sector) continue;
    uint32_t aligned_start = uint32_t(gap_start);
    uint32_t aligned_end = uint32_t(gap_end);
    if (!align_sector(kCylinderStartOrNextTrack, aligned_start, geometry) ||
        !align_sector(kCylinderEndOrPrevious, aligned_end, geometry) || aligned_start > aligned_end)
      continue;
    const uint32_t size = aligned_end - uint32_t(gap_start) + 1;
    list_insert_sorted(disk.partitions, new holder(&disk, uint32_t(gap_start), size, 0, nullptr));
    result.added = true;
    if (!fits_alignment(disk, uint32_t(gap_start), size)) result.misfit = true;
  }
  return result;
}

// Step D: whether the MBR leaves room for another partition, and the computer's refresh flag.
void set_option_bytes(da_computer* computer, stddisk& disk, const free_space_result& free_space) {
  disk.set_align_check(false);
  disk.set_option_byte2(0);
  disk.set_option_byte3(0);
  table_holder* root = disk.get_partition_root();
  if (!root || !root->is_table_read() || !free_space.added) return;
  bool align_check = false;
  uint8_t byte2 = 0, byte3 = 0;
  for (const table_entry& entry : root->entries) {
    const bool extended = is_extended_type(entry.type);
    if (entry.type == 0 || (extended && entry.spare2 == 0) ||
        (!extended && entry.child && entry.child->hidden_mark != 0)) {
      align_check = true;
      byte3 = 1;
    } else if (extended) {
      align_check = true;
    } else if (is_fat_or_ntfs_type(entry.type)) {
      byte2 = 1;
    }
  }
  if (byte3 == 0) byte2 = 1;
  // The alignment check is what lets a logical partition be made: it stays when every free
  // region fits the alignment, as on an empty disk, or no empty disk could take one.
  if (!free_space.misfit) byte2 = 0;
  disk.set_align_check(align_check);
  disk.set_option_byte2(byte2);
  disk.set_option_byte3(byte3);
  if (byte3 || align_check) computer->refresh_flag = 1;
}

// Letter sets 0 and 5: FAT partitions of the BIOS disks in walk order.
void assign_simple_letter_sets(const ordered_disk_list& bios_list) {
  uint8_t cursor0 = 'C', cursor5 = 'C';
  for (stddisk* disk : bios_list) {
    partition_walker walker(disk, kWalkVisitOnly, nullptr);
    while (!walker.load()) {
      holder* node = nullptr;
      table_entry* entry = visited_entry(walker, node);
      if (entry && !is_extended_type(entry->type)) {
        if (is_fat_type(entry->type)) node->next_letter(0, cursor0, 1);
        if (entry->hide_state == 0 && is_fat16_chs_type(entry->type) &&
            walker.lba_extended_nesting == 0)
          node->next_letter(5, cursor5, 1);
      }
      if (!walker.advance()) break;
    }
  }
}

}  // namespace

bool recompute_computer(da_computer* computer, uint32_t walker_flags, stddisk* disk) {
  if (!computer || !computer->is_real()) {
    rebuild_view_list();
    return false;
  }
  computer->refresh_flag = 0;
  for (stddisk* each = computer->first_disk; each; each = each->next_disk) {
    if (!each->has_table) continue;
    uint32_t flags = walker_flags;
    if (disk && disk != each) flags &= ~uint32_t(kWalkCollapse);
    if (disk != each) flags &= ~uint32_t(kWalkWriteBack);
    number_partitions(*each, flags);
    const free_space_result free_space = insert_free_regions(*each, occupied_ranges(*each));
    set_option_bytes(computer, *each, free_space);
  }
  const ordered_disk_list bios_list = bios_disk_list(computer);
  assign_simple_letter_sets(bios_list);
  assign_letter_sets(computer, bios_list);
  rebuild_view_list();
  return true;
}

void refresh_computer(da_computer* computer, bool commit, stddisk* disk, int region_change) {
  uint32_t flags = (commit ? uint32_t(kWalkWriteBack) : 0u) |
                   (region_change == 1 ? uint32_t(kWalkCollapse) : 0u);
  recompute_computer(computer, flags, disk);
}

void refresh_computer(da_computer* computer, bool flag) {
  refresh_computer(computer, false, nullptr, flag ? 1 : 0);
}
