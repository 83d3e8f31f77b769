#include "disk/stddisk.h"

#include "core/scoped_mutex.h"
#include "disk/da_computer.h"
#include "disk/holder.h"
#include "disk/sector_buffer.h"

namespace {

int32_t last_disk_handle = 0;

void delete_listed(holder_list& list) {
  while (holder* node = list.first) delete node;  // a node leaves its list
}

}  // namespace

stddisk::stddisk() : handle(++last_disk_handle) { set_sector_size(*this, 512); }

stddisk::~stddisk() {
  if (computer) computer->unlink_disk(this);
  if (handle == last_disk_handle) --last_disk_handle;
  delete_listed(free_copies);
  delete_listed(partitions);
}

bool stddisk::sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) {
  {
    // The relocated request turns the relocation off for a moment: no other request may see it.
    ScopedMutex hold(request_lock);
    if (first == 0 && is_mbr_relocated()) return relocated_sector_op(op, buffer, count, done);
    if (op == kSectorRead) window_sectors += count;
    if (op == kSectorWrite && first == 0) table_written = 1;
  }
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

void stddisk::detach() {}
void stddisk::save_probe_state() {}
void stddisk::clear_partition_list() {}
void stddisk::drop_partition_tree() {}
void stddisk::note_signature_clash() {}
void stddisk::restore_probe_state() {}
int32_t stddisk::get_reserved_value() { return 0; }
uint8_t* stddisk::get_bios_info() { return nullptr; }
const uint32_t* stddisk::get_bios_value() { return nullptr; }
bool stddisk::is_mbr_relocated() { return false; }
const uint8_t* stddisk::get_identify_block() { return nullptr; }
uint32_t stddisk::get_bios_limit() { return 0; }
table_holder* stddisk::get_partition_root() { return nullptr; }
mbr_record* stddisk::get_mbr_record() { return nullptr; }
table_holder** stddisk::current_root_slot() { return nullptr; }
table_holder** stddisk::saved_root_slot() { return nullptr; }
uint8_t stddisk::get_option_byte() { return 0; }
uint32_t stddisk::get_signature() { return 0; }

int32_t stddisk::get_index() {
  if (!computer) return 0;
  int32_t index = 1;
  for (stddisk* disk = computer->first_disk; disk && disk != this; disk = disk->next_disk) ++index;
  return index;
}

uint32_t stddisk::get_state_flags() { return 0; }
bool stddisk::is_volume_member() { return false; }
uint8_t stddisk::get_probe_type() { return 0; }
uint8_t stddisk::get_lba_mode() { return 0; }
bool stddisk::is_geometry_valid() { return true; }
bool stddisk::is_physical() { return false; }
bool stddisk::is_volume_disk() { return false; }
bool stddisk::get_align_check() { return false; }
uint8_t stddisk::get_option_byte2() { return 0; }
bool stddisk::has_mbr_record() { return false; }
uint8_t stddisk::get_option_byte3() { return 0; }
bool stddisk::can_write() { return is_writable() && computer && computer->allows_write(); }
bool stddisk::is_writable() { return false; }
bool stddisk::acquire(intptr_t*, uint8_t*) { return true; }
void stddisk::set_mbr_relocated(bool) {}
void stddisk::set_align_check(bool) {}
void stddisk::set_option_byte2(uint8_t) {}
void stddisk::set_has_mbr_record(bool) {}
void stddisk::set_option_byte(uint8_t) {}
void stddisk::set_signature(uint32_t) {}
void stddisk::set_option_byte3(uint8_t) {}
void stddisk::set_state_flags(uint32_t) {}
void stddisk::set_volume_member(bool) {}
void stddisk::set_probe_type(uint8_t) {}
void stddisk::set_lba_mode(uint8_t) {}
void stddisk::on_unlocked() {}
void stddisk::assign_region_letter(uint32_t, uint32_t, uint8_t, bool*) {}

bool disk_easy_vol::device_op(int32_t op, uint32_t, void*, uint32_t, uint32_t&) {
  return op == kSectorRereadTable;
}

bool disk_easy_vol::is_volume_disk() { return true; }
