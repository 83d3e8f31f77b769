#include "disk/stddisk.h"

#include "disk/sector_buffer.h"

namespace {

int32_t last_disk_handle = 0;

}  // namespace

stddisk::stddisk() : handle(++last_disk_handle) { set_sector_size(*this, 512); }

stddisk::~stddisk() {
  if (handle == last_disk_handle) --last_disk_handle;
}

bool stddisk::sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) {
  if (first == 0 && is_mbr_relocated()) return relocated_sector_op(op, buffer, count, done);
  if (op == kSectorRead) window_sectors += count;
  if (op == kSectorWrite && first == 0) table_written = 1;
  return robust_transfer(op, first, buffer, count, done);
}

// Sector 1 is seen both as sector 0 and as sector 1: a request from sector 0 takes its first
// sector from sector 1 and the rest from sector 1 on.
bool stddisk::relocated_sector_op(int32_t op, void* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  if (count == 0) return true;
  set_mbr_relocated(false);
  bool ok = sector_op(op, 1, buffer, 1, done);
  uint32_t rest_done = 0;
  if (ok && count >= 2) {
    auto* rest = buffer ? static_cast<uint8_t*>(buffer) + sector_size : nullptr;
    ok = sector_op(op, 1, rest, count - 1, rest_done);
  }
  set_mbr_relocated(true);
  done += rest_done;
  return ok;
}

int32_t stddisk::get_error_id() { return handle; }

uint32_t stddisk::get_base_sector() { return 0; }

bool stddisk::is_mbr_relocated() { return false; }

void stddisk::set_mbr_relocated(bool) {}

uint32_t stddisk::get_bios_limit() { return 0; }
