#include "disk/disk_locks.h"

#include <vector>

#include "disk/da_computer.h"
#include "disk/disk_lookup.h"
#include "disk/engine_hooks.h"
#include "disk/holder.h"
#include "disk/partition_walker.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

namespace {

bool no_more_questions = false;

// The partitions of a tree in walk order.
std::vector<holder*> tree_partitions(stddisk* disk, table_holder** root_slot) {
  std::vector<holder*> found;
  if (!root_slot || !*root_slot) return found;
  partition_walker walker(disk, kWalkVisitOnly, root_slot);
  while (!walker.load()) {
    holder* node = walker.current_type ? walker.current_node() : nullptr;
    if (node && node->is_partition()) found.push_back(node);
    if (!walker.advance()) break;
  }
  return found;
}

bool volume_locked(holder* node) {
  return node && node->volume && is_access_locked(node->volume->lock_mode);
}

bool saved_tree_has_locked_volume(stddisk* disk, bool count_root) {
  table_holder** slot = disk->saved_root_slot();
  if (!slot || !*slot) return false;
  if (count_root && volume_locked(*slot)) return true;
  for (holder* partition : tree_partitions(disk, slot)) {
    if (volume_locked(partition)) return true;
  }
  return false;
}

void free_text(intptr_t text, uint8_t owned) {
  if (owned) delete[] reinterpret_cast<char*>(text);
}

}  // namespace

void reset_no_more_questions() { no_more_questions = false; }

bool lock_disk(stddisk* disk, intptr_t* wait_text, uint8_t* owned) {
  if (disk->lock_count == 0 && !disk->acquire(wait_text, owned)) return false;
  ++disk->lock_count;
  return true;
}

void unlock_disk(stddisk* disk) {
  if (disk->lock_count == 0) return;
  if (--disk->lock_count == 0) disk->on_unlocked();
}

bool lock_disk_once(stddisk* disk, intptr_t* wait_text, uint8_t* owned) {
  if (disk->engine_locked) return true;
  if (!lock_disk(disk, wait_text, owned)) return false;
  disk->engine_locked = 1;
  return true;
}

void unlock_disk_once(stddisk* disk) {
  if (!disk->engine_locked) return;
  unlock_disk(disk);
  disk->engine_locked = 0;
}

bool ensure_lock(stddisk* disk, uint32_t mode) {
  if (!disk) return true;
  for (;;) {
    uint8_t owned = 0;
    intptr_t text = call_hook_disk_lock_text(&owned);
    intptr_t wait_text = 0;
    uint8_t wait_owned = 0;
    bool locked = lock_disk_once(disk, &wait_text, &wait_owned);
    free_text(wait_text, wait_owned);
    if (locked || (mode & 2) || no_more_questions) {
      free_text(text, owned);
      return true;
    }
    int answer = call_hook_disk_lock_answer(disk->handle, text);
    free_text(text, owned);
    if (answer == 1) return false;
    if (answer == 2) return true;
    if (answer == 3) {
      no_more_questions = true;
      return true;
    }
  }
}

stddisk* bios_boot_disk(stddisk* disk) {
  if (!disk || !disk->bios_number_known || !disk->computer) return nullptr;
  return disk_by_bios_number(disk->computer, 0x80);
}

void release_when_idle(stddisk* disk) {
  stddisk* boot = bios_boot_disk(disk);
  if (boot) {
    bool locked = false;
    for (stddisk* each = boot->computer->first_disk; each && !locked; each = each->next_disk) {
      if (each->bios_number_known) locked = saved_tree_has_locked_volume(each, each == boot);
    }
    if (!locked) unlock_disk_once(boot);
  }
  if (disk && disk != boot && !saved_tree_has_locked_volume(disk, false)) unlock_disk_once(disk);
}

bool lock_partition_volume(holder* partition, uint32_t mode, bool flag) {
  if (holder_user_data* data = partition->get_user_data()) data->release();
  stddisk* disk = partition->get_disk();
  bool result = true;
  if (partition->volume) {
    if (is_access_locked(mode)) {
      stddisk* boot = bios_boot_disk(disk);
      if ((boot && boot != disk && !ensure_lock(boot, mode)) || !ensure_lock(disk, mode)) {
        result = false;
      }
    }
    if (result) result = lock_volume(partition->volume, mode, partition->get_handle(), flag);
  }
  release_when_idle(disk);
  return result;
}

void unlock_partition_volume(holder* partition, uint32_t mode) {
  if (!partition->volume) return;
  unlock_volume(partition->volume, mode);
  release_when_idle(partition->get_disk());
}

int lock_partitions(stddisk* disk, uint32_t mode, const std::atomic<uint8_t>* cancel, bool nested,
                    int32_t skip_handle) {
  std::vector<holder*> partitions = tree_partitions(disk, disk->current_root_slot());
  int unlocked = 0;
  for (holder* partition : partitions) {
    if (partition->volume && !is_access_locked(partition->volume->lock_mode)) ++unlocked;
  }
  if (!nested) lock_progress = {0, unlocked};
  holder* failed = nullptr;
  for (holder* partition : partitions) {
    if (partition->get_handle() == skip_handle && skip_handle != 0) continue;
    bool locked = lock_partition_volume(partition, mode, false);
    if ((!locked && (mode & 1)) || (cancel && cancel->load() != 0)) {
      failed = partition;
      break;
    }
  }
  if (!nested && lock_progress.total != 0) {
    call_hook_lock_progress(0, lock_progress.total, lock_progress.total);
    lock_progress = {0, 0};
  }
  if (!failed) return 1;
  uint32_t undo_mode = (mode & 1) ? (mode & ~uint32_t(2)) : mode;
  unlock_partitions(disk, undo_mode, skip_handle, failed);
  return 0;
}

void unlock_partitions(stddisk* disk, uint32_t mode, int32_t skip_handle, holder* stop_at) {
  for (holder* partition : tree_partitions(disk, disk->current_root_slot())) {
    if (partition == stop_at) break;
    if (partition->get_handle() == skip_handle && skip_handle != 0) continue;
    unlock_partition_volume(partition, mode);
  }
}

bool lock_root(stddisk* disk, uint32_t mode) {
  table_holder* root = disk->get_partition_root();
  return !root || lock_partition_volume(root, mode, false);
}

void unlock_root(stddisk* disk, uint32_t mode) {
  if (table_holder* root = disk->get_partition_root()) unlock_partition_volume(root, mode);
}

void unlock_all(uint32_t mode) {
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer) {
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
      for (holder* partition : tree_partitions(disk, disk->saved_root_slot())) {
        unlock_partition_volume(partition, mode);
      }
    }
  }
}
