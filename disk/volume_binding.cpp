#include "disk/volume_binding.h"

#include "disk/da_computer.h"
#include "disk/holder.h"
#include "disk/partition_walker.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

namespace {

constexpr uint32_t kBindingOptions = kComputerOption2 | kComputerLettersToSet8;
constexpr int kBootLetterSet = 7;

// The saved tree, or the current one when nothing was saved.
table_holder** tree_to_bind(stddisk& disk) {
  table_holder** saved = disk.saved_root_slot();
  return saved && *saved ? saved : disk.current_root_slot();
}

void bind_new_volume(volume_mounter_hook& mounter, holder* partition) {
  vol_handler* volume = mounter.CreateVolHandler();
  if (!volume) return;
  const uint8_t letter = partition->get_os_letter(kBootLetterSet);
  if (letter >= 'C' && letter <= 'Z') partition->set_letter(letter);
  bind_partition(volume, partition);
  bind_volume_ref(partition, volume);
}

void bind_disk_volumes(volume_mounter_hook& mounter, stddisk& disk) {
  partition_walker walker(&disk, kWalkVisitOnly, tree_to_bind(disk));
  while (!walker.load()) {
    holder* node = walker.current_node();
    if (node && node->is_partition() && !node->volume) bind_new_volume(mounter, node);
    if (!walker.advance()) break;
  }
}

}  // namespace

volume_mounter_hook* volume_mounter() { return MountManager::Instance(); }

void copy_device_geometry(vol_handler* volume, simpledisk* source, bool use_own_sector_size,
                          uint32_t size) {
  if (!use_own_sector_size) volume->sector_size = source->sector_size;
  volume->sectors_per_track = source->sectors_per_track;
  volume->highest_head = source->highest_head;
  volume->cylinders = source->cylinders;
  volume->last_sector = (size ? size : uint32_t(volume->get_size())) - 1;
  volume->region_changed();
}

void bind_volume_region(vol_handler* volume, stddisk* disk, uint32_t start, uint32_t size) {
  copy_device_geometry(volume, disk, false, size);
  volume->base_sector = start;
  volume->error_id = uint32_t(disk->get_error_id());
}

bool bind_partition(vol_handler* volume, holder* partition) {
  return volume->bind_region(partition->disk, partition->start, partition->size,
                             partition->get_letter());
}

void bind_local_volumes(da_computer& computer) {
  volume_mounter_hook* mounter = volume_mounter();
  if (!mounter) return;
  computer.options |= kBindingOptions;
  for (stddisk* disk = computer.first_disk; disk; disk = disk->next_disk) {
    if (disk->has_table) bind_disk_volumes(*mounter, *disk);
  }
  // Partitions take their letters before the manager's own drives.
  mounter->ScanDevices();
  computer.letter_mask = computer.saved_letter_mask = mounter->FreeLetters() >> 2;
}
