// The flush that writes every FAT copy.
#include "fsdrivers/fat/fat_driver.h"

#include "files/file_error.h"

void FATDriver::CheckWriteFailure() const {
  if (write_failed) throw fe_write_protected;
}

void FATDriver::Flush() {
  bool data_written = true;
  try {
    FlushWriteBehind();
  } catch (file_error) {
    data_written = false;
  }
  const bool copies_written = !mirror || WriteFatCopies();
  FileSystemDriver::Flush();
  if (!copies_written || !data_written) throw fe_write;
}

bool FATDriver::WriteFatCopies() {
  const uint32_t fat_area_end = first_data_sector - root_directory_sectors;
  bool failed = false;
  auto write = [&](uint32_t sector, Block* block) {
    uint32_t done = 0;
    if (!volume->transfer_sectors(kVolumeWrite, sector + first_sector, block->data(),
                                  block->sector_count, done)) {
      failed = true;
    }
  };
  bool copying = false;
  for (auto& [sector, block] : blocks) {
    if (sector >= fat_area_end) break;
    if (!copying && sector < reserved_sectors) {
      if (block->dirty) {
        write(sector, block);
        if (!failed) block->dirty = 0;
      }
      continue;
    }
    if (!copying && !block->dirty) continue;
    // From the first changed FAT block on, every cached FAT block goes to every copy.
    copying = true;
    if (sector < active_fat_start || sector >= active_fat_start + fat_size) continue;
    const bool failed_before = failed;
    failed = false;
    for (uint32_t copy = 0; copy < fat_count; ++copy) {
      write(sector - active_fat_start + reserved_sectors + copy * fat_size, block);
    }
    if (!failed) block->dirty = 0;
    failed = failed || failed_before;
  }
  if (failed) write_failed = true;
  return !failed;
}
