#include "disk/volume_root.h"

#include "disk/disk_lookup.h"
#include "disk/holder.h"
#include "disk/mount_vol_handler.h"
#include "disk/stddisk.h"
#include "files/file_error.h"

partition_volume::partition_volume(smart_op_disk* disk, uint32_t first, uint32_t count)
    : disk_(disk) {
  sector_size = disk->sector_size;
  sectors_per_track = disk->sectors_per_track;
  highest_head = disk->highest_head;
  last_sector = count - 1;
  base_sector = first;
  error_id = uint32_t(disk->get_error_id());
}

bool partition_volume::device_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                                 uint32_t& done) {
  return disk_->device_op(op, first + base_sector, buffer, count, done);
}

bool partition_volume::transfer_sectors(int32_t op, uint32_t first, void* buffer, uint32_t count,
                                        uint32_t& done) {
  return sector_op(op, first, buffer, count, done);
}

bool partition_volume::make_durable() { return disk_->flush(); }

std::unique_ptr<rio_dir> OpenVolumeRoot(VolumeRootFactory factory, int32_t partition_handle) {
  if (!factory) return nullptr;
  holder* partition = da_holder_by_handle(partition_handle);
  if (!partition || !partition->disk) return nullptr;
  auto* handler = dynamic_cast<MountManager::VolHandler*>(partition->volume);
  if (handler && handler->get_device_id() != 0) return handler->OpenDirectory(u"\\");
  auto volume =
      std::make_unique<partition_volume>(partition->disk, partition->start, partition->size);
  std::unique_ptr<FileSystemDriver::RootDirReference> root;
  try {
    root = factory(volume.get(), 0, partition->size);
  } catch (file_error) {
    return nullptr;  // the callers only ask whether the file system opened
  }
  if (!root) return nullptr;
  root->driver()->owned_volume = std::move(volume);
  root->driver()->partition_identity = uint32_t(partition_handle);
  return root;
}
