#include "disk/disk_trees.h"

#include <algorithm>
#include <vector>

#include "disk/da_computer.h"
#include "disk/disk_lookup.h"
#include "disk/holder.h"
#include "disk/partition_walker.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

namespace {

void switch_volume_disk_handlers(da_computer* computer, bool resume) {
  if (!computer->volume_disk) return;
  for (holder* node = computer->volume_disk->partitions.first; node; node = node->next) {
    node->switch_handler(resume);
  }
}

struct visited_region {
  uint32_t start;
  uint32_t size;
  bool operator==(const visited_region&) const = default;
};

std::vector<visited_region> walk_regions(stddisk& disk, table_holder** slot) {
  std::vector<visited_region> visited;
  if (!slot || !*slot) return visited;
  partition_walker walker(&disk, kWalkVisitOnly, slot);
  while (!walker.load()) {
    holder* node = walker.current_type ? walker.current_node() : nullptr;
    if (node) visited.push_back({node->start, node->size});
    if (!walker.advance()) break;
  }
  return visited;
}

}  // namespace

void make_saved_copy(stddisk& disk) {
  disk.save_probe_state();
  table_holder** current = disk.current_root_slot();
  table_holder** saved = disk.saved_root_slot();
  if (current && saved && *current && !*saved) *saved = clone_tree(&disk, &disk, current);
}

void commit_all() {
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer) {
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
      table_holder** current = disk->current_root_slot();
      table_holder** saved = disk->saved_root_slot();
      if (!disk->has_table || !current || !saved || !*current || !*saved) continue;
      disk->clear_partition_list();
      std::swap(*current, *saved);
      disk->drop_partition_tree();
      std::swap(*current, *saved);
      make_saved_copy(*disk);
    }
    recompute_computer(computer, kWalkCollapse, nullptr);
    switch_volume_disk_handlers(computer, false);
  }
  rebuild_all_free_copies();
}

void revert_all() {
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer) {
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
      if (!disk->has_table) continue;
      disk->restore_probe_state();
      table_holder** current = disk->current_root_slot();
      table_holder** saved = disk->saved_root_slot();
      if (!current || !saved || !*current || !*saved) continue;
      disk->drop_partition_tree();
      *current = clone_tree(disk, disk, saved);
    }
    recompute_computer(computer, kWalkCollapse, nullptr);
    switch_volume_disk_handlers(computer, true);
  }
  rebuild_all_free_copies();
}

void drop_both_trees(stddisk& disk) {
  disk.drop_partition_tree();
  table_holder** current = disk.current_root_slot();
  table_holder** saved = disk.saved_root_slot();
  if (!current || !saved) return;
  *current = *saved;
  *saved = nullptr;
  disk.drop_partition_tree();
}

bool trees_equal(stddisk& disk) {
  return walk_regions(disk, disk.current_root_slot()) == walk_regions(disk, disk.saved_root_slot());
}

void release_volumes(da_computer* computer) {
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
    if (!computer->is_persistent()) {
      for (holder* node = disk->partitions.first; node; node = node->next) {
        bind_volume_ref(node, nullptr);
      }
      table_holder** saved = disk->saved_root_slot();
      if (saved && *saved) {
        partition_walker walker(disk, kWalkVisitOnly, saved);
        while (!walker.load()) {
          holder* node = walker.current_type ? walker.current_node() : nullptr;
          if (node && node->is_partition()) bind_volume_ref(node, nullptr);
          if (!walker.advance()) break;
        }
      }
    }
    disk->detach();
  }
}

void rebuild_free_copies(stddisk& disk) {
  while (holder* node = disk.free_copies.first) delete node;
  for (holder* node = disk.partitions.first; node; node = node->next) {
    if (node->is_free()) list_append(disk.free_copies, new holder(*node));
  }
}

void rebuild_all_free_copies() {
  for (stddisk* disk = da_next_disk(nullptr); disk; disk = da_next_disk(disk)) {
    rebuild_free_copies(*disk);
  }
}

void take_free_copy(stddisk& disk, uint32_t start, uint32_t size, holder** out) {
  for (holder* node = disk.free_copies.first; node; node = node->next) {
    if (!regions_overlap(node->start, node->size, start, size)) continue;
    list_unlink(node);
    if (out) {
      *out = node;
    } else {
      delete node;
    }
    return;
  }
  if (out) *out = nullptr;
}

namespace {

void add_gap(std::vector<region>& regions, uint64_t from, uint64_t to) {
  if (from <= to) regions.push_back({uint32_t(from), uint32_t(to - from + 1)});
}

std::vector<region> free_gaps_of(stddisk& disk) {
  std::vector<region> regions;
  uint64_t next_free = 0;
  for (holder* node = disk.partitions.first; node; node = node->next) {
    if (!node->is_partition()) continue;
    if (node->start > next_free) {
      add_gap(regions, next_free, std::min<uint64_t>(node->start - 1, disk.last_sector));
    }
    next_free = std::max<uint64_t>(next_free, uint64_t(node->start) + node->size);
  }
  add_gap(regions, next_free, disk.last_sector);
  return regions;
}

std::vector<region> table_sectors_of(stddisk& disk) {
  std::vector<region> regions;
  table_holder** slot = disk.current_root_slot();
  if (!slot || !*slot) return regions;
  partition_walker walker(&disk, kWalkVisitOnly, slot);
  while (!walker.load()) {
    holder* node = walker.current_type ? walker.current_node() : nullptr;
    if (node && node->is_table()) {
      if (!node->parent) {
        regions.push_back({node->start, disk.sectors_per_track});
      } else if (node->start >= disk.sectors_per_track) {
        regions.push_back({node->start, 1});
      }
    }
    if (!walker.advance()) break;
  }
  return regions;
}

}  // namespace

std::unique_ptr<region[]> region_list(stddisk& disk, bool free_gaps, uint32_t& count) {
  count = 0;
  if (!disk.saved_root_slot()) return nullptr;
  std::vector<region> regions = free_gaps ? free_gaps_of(disk) : table_sectors_of(disk);
  count = uint32_t(regions.size());
  std::unique_ptr<region[]> result(new region[regions.size() ? regions.size() : 1]);
  std::copy(regions.begin(), regions.end(), result.get());
  return result;
}

uint64_t region_total(stddisk& disk, bool free_gaps) {
  uint32_t count = 0;
  std::unique_ptr<region[]> regions = region_list(disk, free_gaps, count);
  uint64_t total = 0;
  for (uint32_t i = 0; i < count; ++i) total += regions[i].length;
  return total;
}
