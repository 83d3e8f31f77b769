// The computer refresh: the derived state of a computer's disks rebuilt from their current trees.
#include "disk/da_computer.h"
#include "disk/partition_walker.h"
#include "disk/stddisk.h"
#include "disk/view_list.h"

namespace {

void refill_partition_list(stddisk& disk, uint32_t flags) {
  disk.clear_partition_list();
  partition_walker walker(&disk, flags, nullptr);
  walk_all(walker);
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
    refill_partition_list(*each, flags);
  }
  rebuild_view_list();
  return true;
}

void refresh_computer(da_computer* computer, bool commit, stddisk* disk, int region_change) {
  uint32_t flags = (commit ? uint32_t(kWalkWriteBack) : 0u) |
                   (region_change == 1 ? uint32_t(kWalkCollapse) : 0u);
  recompute_computer(computer, flags, disk);
}

void refresh_computer(da_computer* computer) { recompute_computer(computer, 0, nullptr); }
