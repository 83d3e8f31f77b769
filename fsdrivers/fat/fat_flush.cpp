// The flush that writes every FAT copy.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "files/file_error.h"
#include "fsdrivers/fat/fat_driver.h"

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
  // Cached FAT blocks that follow one another on the disk go to each copy in one transfer.
  std::vector<Block*> run;
  uint32_t run_sectors = 0;
  auto write_run = [&] {
    if (!run.empty() && !WriteFatRun(run, run_sectors)) failed = true;
    run.clear();
    run_sectors = 0;
  };
  bool copying = false;
  for (auto& [sector, block] : blocks) {
    if (sector >= fat_area_end) break;
    if (!copying && sector < reserved_sectors) {
      if (block->dirty) {
        if (WriteSectorsAt(sector, block->data(), block->sector_count)) {
          block->dirty = 0;
        } else {
          failed = true;
        }
      }
      continue;
    }
    if (!copying && !block->dirty) continue;
    // From the first changed FAT block on, every cached FAT block goes to every copy.
    copying = true;
    if (sector < active_fat_start || sector >= active_fat_start + fat_size) continue;
    const bool follows =
        !run.empty() && run.back()->first_sector + run.back()->sector_count == sector;
    if (!follows || (run_sectors + block->sector_count) * uint64_t{sector_size} > kFlushRunBytes) {
      write_run();
    }
    run.push_back(block);
    run_sectors += block->sector_count;
  }
  write_run();
  if (failed) write_failed = true;
  return !failed;
}

bool FATDriver::WriteSectorsAt(uint32_t sector, const uint8_t* data, uint32_t count) {
  uint32_t done = 0;
  // The device only reads the buffer of a write.
  return volume->transfer_sectors(kVolumeWrite, sector + first_sector, const_cast<uint8_t*>(data),
                                  count, done);
}

bool FATDriver::WriteFatRun(const std::vector<Block*>& run, uint32_t sectors) {
  const uint32_t first = run.front()->first_sector;
  auto copy_sector = [&](uint32_t sector, uint32_t copy) {
    return sector - active_fat_start + reserved_sectors + copy * fat_size;
  };
  std::unique_ptr<uint8_t[]> storage;
  const uint8_t* staging = run.front()->data();
  if (run.size() > 1) {
    storage.reset(new (std::nothrow) uint8_t[size_t{sectors + 1} * sector_size]);
    if (storage) {
      auto address = reinterpret_cast<uintptr_t>(storage.get());
      auto* aligned =
          reinterpret_cast<uint8_t*>((address + sector_size - 1) & ~uintptr_t(sector_size - 1));
      for (Block* block : run) {
        std::memcpy(aligned + size_t{block->first_sector - first} * sector_size, block->data(),
                    size_t{block->sector_count} * sector_size);
      }
      staging = aligned;
    }
  }
  bool written = run.size() == 1 || storage;
  for (uint32_t copy = 0; written && copy < fat_count; ++copy) {
    written = WriteSectorsAt(copy_sector(first, copy), staging, sectors);
  }
  if (!written) {
    // Block by block, so that only the blocks that cannot be written stay dirty.
    bool all = true;
    for (Block* block : run) {
      bool copies = true;
      for (uint32_t copy = 0; copy < fat_count; ++copy) {
        copies = WriteSectorsAt(copy_sector(block->first_sector, copy), block->data(),
                                block->sector_count) &&
                 copies;
      }
      if (copies) block->dirty = 0;
      all = all && copies;
    }
    return all;
  }
  for (Block* block : run) block->dirty = 0;
  return true;
}
