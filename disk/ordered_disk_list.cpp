#include "disk/ordered_disk_list.h"

#include <algorithm>

#include "disk/da_computer.h"
#include "disk/disk_lookup.h"
#include "disk/stddisk.h"

ordered_disk_list bios_disk_list(da_computer* computer) {
  ordered_disk_list list;
  if (!computer) return list;
  const bool in_list_order = computer->options & kComputerBiosGroup;
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
    if (!disk->has_table) continue;
    if (!disk->bios_number_known) {
      if (in_list_order) break;
      continue;
    }
    list.push_back(disk);
  }
  if (!in_list_order) std::stable_sort(list.begin(), list.end(), disk_before_by_bios);
  return list;
}

ordered_disk_list full_disk_list(da_computer* computer, const ordered_disk_list& start) {
  ordered_disk_list list = start;
  if (!computer) return list;
  ordered_disk_list others;
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk)
    if (disk->has_table && !disk->bios_number_known) others.push_back(disk);
  std::stable_sort(others.begin(), others.end(),
                   [](stddisk* a, stddisk* b) { return disk_before(a, b, true); });
  list.insert(list.end(), others.begin(), others.end());
  return list;
}
