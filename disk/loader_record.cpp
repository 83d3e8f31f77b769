#include "disk/loader_record.h"

#include "disk/da_computer.h"
#include "disk/disk_locks.h"
#include "disk/holder.h"
#include "disk/plain_disk.h"
#include "disk/stddisk.h"

namespace {

constexpr uint8_t kFirstBiosDisk = 0x80;

// The disk whose MBR a lookup searches and the BIOS drive its record must name; null when the
// mode has no disk to search.
stddisk* searched_disk(const loader_record_result& result, stddisk* disk, bool skip_first,
                       uint8_t& wanted_drive) {
  if (result.mode == kLoaderOnBootDisk) {
    wanted_drive = disk->bios_number;
    return bios_boot_disk(disk);
  }
  wanted_drive = kFirstBiosDisk;
  bool is_first_bios_disk = disk->bios_number_known && disk->bios_number == kFirstBiosDisk;
  return skip_first && is_first_bios_disk ? nullptr : disk;
}

void clear_result(loader_record_result& result) {
  uint8_t mode = result.mode;
  result = {};
  result.mode = mode;
}

}  // namespace

bool lookup_loader_record(loader_record_result& result, stddisk* disk, uint32_t start,
                          uint32_t size, bool skip_first_bios_disk) {
  clear_result(result);
  uint8_t wanted_drive = 0;
  stddisk* holder_disk =
      disk ? searched_disk(result, disk, skip_first_bios_disk, wanted_drive) : nullptr;
  const mbr_record* record =
      holder_disk && holder_disk->has_mbr_record() ? holder_disk->get_mbr_record() : nullptr;
  if (!record || record->flags[0] != wanted_drive) return false;
  if (record->value < start || uint64_t(record->value) >= uint64_t(start) + size) return false;
  result.sector = record->value;
  result.bios_drive = record->flags[0];
  result.link[0] = record->flags[1];
  result.link[1] = record->flags[2];
  result.written = record->flags[3];
  result.present = 1;
  result.disk = holder_disk;
  return true;
}

bool lookup_loader_record(loader_record_result& result, holder* node, bool skip_first_bios_disk) {
  return lookup_loader_record(result, node->get_disk(), node->start, node->size,
                              skip_first_bios_disk);
}

bool is_loader_partition(holder* node) {
  loader_record_result result;
  result.mode = kLoaderOnBootDisk;
  return lookup_loader_record(result, node, false) && result.holds_record();
}

void write_loader_record(loader_record_result& result, bool quiet) {
  stddisk* disk = result.disk;
  mbr_record* record = disk ? disk->get_mbr_record() : nullptr;
  if (!record) return;
  result.written = 1;
  disk->set_has_mbr_record(true);
  record->value = result.sector;
  record->flags[0] = result.bios_drive;
  record->flags[1] = result.link[0];
  record->flags[2] = result.link[1];
  record->flags[3] = result.written;
  if (quiet) return;
  if (holder* root = disk->get_partition_root()) root->set_dirty(true);
  recompute_computer(disk->computer, 0, disk);
}

void clear_loader_record(loader_record_result& result, bool quiet) {
  if (!result.holds_record()) return;
  result.sector = 0;
  result.bios_drive = 0;
  result.link[0] = result.link[1] = 0;
  write_loader_record(result, quiet);
}

void clear_loader_records(holder* node, bool quiet) {
  loader_record_result on_boot_disk;
  on_boot_disk.mode = kLoaderOnBootDisk;
  lookup_loader_record(on_boot_disk, node, false);
  loader_record_result on_own_disk;
  on_own_disk.mode = kLoaderOnOwnDisk;
  lookup_loader_record(on_own_disk, node, true);
  clear_loader_record(on_boot_disk, quiet);
  clear_loader_record(on_own_disk, quiet);
}
