#include "disk/mbr_services.h"

#include <zlib.h>

#include <cstring>

#include "core/byte_order.h"
#include "core/random_bytes.h"
#include "disk/chs.h"
#include "disk/da_computer.h"
#include "disk/disk_geometry.h"
#include "disk/disk_lookup.h"
#include "disk/engine_hooks.h"
#include "disk/partition_types.h"
#include "disk/plain_disk.h"
#include "disk/sector_buffer.h"

using Processor::LoadLe;

namespace {

bool read_sector_zero(stddisk& disk) {
  uint32_t done = 0;
  return sector_buffer() && disk.sector_op(kSectorRead, 0, sector_buffer(), 1, done);
}

}  // namespace

bool apply_bios_info(plain_disk& disk) {
  disk.geometry_valid = 0;
  if (disk.sectors_per_track == 0) return false;
  chs_address last{disk.sectors_per_track, disk.highest_head, disk.cylinders};
  uint64_t last_sector = chs_to_lba(last, geometry_of(disk));
  disk.last_sector = uint32_t(std::min<uint64_t>(last_sector, 0xFFFFFFFF));
  disk.bios_limit = disk.last_sector;
  const uint8_t* info = disk.get_bios_info();
  if (info) {
    uint16_t bytes_per_sector = LoadLe<uint16_t>(info + 27);
    if (bytes_per_sector == 0 || bytes_per_sector == 512) {
      uint64_t total = LoadLe<uint64_t>(info + 19);
      uint32_t before = disk.last_sector;
      if (total >> 32) {
        disk.last_sector = 0xFFFFFFFF;
      } else if (disk.last_sector < uint32_t(total)) {
        disk.last_sector = uint32_t(total) - 1;
      }
      if (disk.last_sector != before) {
        disk.cylinders =
            disk.last_sector / (uint32_t(disk.highest_head) + 1) / disk.sectors_per_track;
      }
    } else {
      return true;  // the BIOS speaks of other sectors: the geometry is not checked
    }
  } else {
    return true;
  }
  disk.geometry_valid = 1;
  return true;
}

void swap_geometry_valid(plain_disk& disk, uint8_t& value) {
  std::swap(disk.geometry_valid, value);
}

bool write_boot_code(const uint8_t* code, stddisk& disk, bool keep_record, bool new_signature) {
  if (!disk.is_writable() || !read_sector_zero(disk)) return false;
  uint8_t* sector = sector_buffer();
  if (keep_record) {
    std::memcpy(sector, code, kMbrCodeBytes);
    std::memcpy(sector + 440, code + 440, 6);
  } else {
    std::memcpy(sector, code, 446);
  }
  if (new_signature && !Processor::ReadRandomBytes(sector + 440, 4)) return false;
  uint32_t done = 0;
  return disk.sector_op(kSectorWrite, 0, sector, 1, done);
}

bool read_disk_signature(stddisk& disk) {
  uint32_t signature = read_sector_zero(disk) ? LoadLe<uint32_t>(sector_buffer() + 440) : 0;
  disk.set_signature(signature);
  call_hook_commit_notice(0);
  if (!disk.computer) return false;
  for (stddisk* other = disk.computer->first_disk; other; other = other->next_disk) {
    if (other != &disk && other->get_signature() == signature) {
      disk.note_signature_clash();
      return true;
    }
  }
  return false;
}

uint32_t mbr_checksum(stddisk& disk) {
  probe_mbr_type(disk);
  if (!read_sector_zero(disk)) return 0;
  uLong checksum = adler32(0, nullptr, 0);
  checksum = adler32(checksum, sector_buffer(), disk.sector_size);
  return uint32_t(checksum);
}

void flush_table_change(stddisk& disk) {
  if (!disk.table_written) return;
  uint32_t done = 0;
  disk.table_written = disk.sector_op(kSectorRereadTable, 0, nullptr, 1, done) ? 0 : 1;
}

void flush_all_table_changes() {
  for (stddisk* disk = da_next_disk(nullptr); disk; disk = da_next_disk(disk)) {
    flush_table_change(*disk);
  }
}
