#pragma once
// Reaching a partition's files without a drive letter: the volume opener hands a file-system
// driver's mount function the partition's sectors and gives back its root directory.

#include <cstdint>
#include <memory>

#include "disk/vol_handler.h"
#include "files/fs_dir_reference.h"
#include "files/volume_device.h"

// A volume over a range of a disk's sectors, owned by the driver mounted on it.
class partition_volume : public vol_handler, public volume_device {
 public:
  partition_volume(smart_op_disk* disk, uint32_t first, uint32_t count);

  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;
  bool transfer_sectors(int32_t op, uint32_t first, void* buffer, uint32_t count,
                        uint32_t& done) override;
  uint32_t volume_sector_size() override { return sector_size; }
  uint32_t volume_sector_count() override { return last_sector + 1; }
  bool make_durable() override;

 private:
  smart_op_disk* disk_;
};

// A driver's mount function: the root of the file system on sectors first .. first + count - 1 of
// the volume, or null when it does not recognise them.
using VolumeRootFactory = std::unique_ptr<FileSystemDriver::RootDirReference> (*)(
    volume_device* volume, uint32_t first, uint32_t count);

// The root directory of the partition's file system: through the partition's volume handler when
// one is attached, else mounted by the factory on the partition's sectors, with the partition
// recorded in the driver ("GSYP"). Null without a factory, a partition or a file system.
std::unique_ptr<rio_dir> OpenVolumeRoot(VolumeRootFactory factory, int32_t partition_handle);
