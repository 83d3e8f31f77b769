#include "disk/smart_op_disk.h"

#include <cstring>

#include "core/scoped_mutex.h"
#include "disk/engine_hooks.h"

smart_op_disk::~smart_op_disk() = default;

uint8_t* smart_op_disk::get_aux_block() { return aux_block.get(); }

uint64_t smart_op_disk::get_device_id() { return 0; }

int32_t smart_op_disk::get_number() { return 0; }

int32_t smart_op_disk::get_owner_handle() { return 0; }

uint8_t* smart_op_disk::get_aux_block2() { return aux_block2.get(); }

bool smart_op_disk::device_op(int32_t, uint32_t, void*, uint32_t, uint32_t&) { return false; }

bool smart_op_disk::is_cancelled() { return false; }

bool smart_op_disk::robust_transfer(int32_t op, uint32_t first, void* buffer, uint32_t count,
                                    uint32_t& done) {
  if (op != kSectorRead && op != kSectorWrite && op != kSectorRereadTable) return false;
  if (device_op(op, first, buffer, count, done)) return true;
  ScopedMutex hold(request_lock);
  done = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  for (uint32_t index = 0; index < count; ++index) {
    uint8_t* sector_bytes = bytes ? bytes + size_t(index) * sector_size : nullptr;
    if (transfer_one_sector(op, first + index, sector_bytes) == SectorOutcome::kStop) return false;
    ++done;
  }
  return true;
}

smart_op_disk::SectorOutcome smart_op_disk::transfer_one_sector(int32_t op, uint32_t sector,
                                                                uint8_t* sector_bytes) {
  // A read that fails may still have put part of the sector into the buffer: zeroing before and
  // after each attempt makes a skipped sector read as zeros, never as stale or partial data.
  auto zero_if_read = [&] {
    if (op == kSectorRead && sector_bytes) std::memset(sector_bytes, 0, sector_size);
  };
  for (;;) {
    zero_if_read();
    if (cancelled || is_cancelled()) {
      cancelled = 1;
      return SectorOutcome::kStop;
    }
    uint32_t scratch = 0;
    if (device_op(op, sector, sector_bytes, 1, scratch)) return SectorOutcome::kDone;
    zero_if_read();
    int32_t answer = answer_for_failed_sector(op, sector);
    if (answer == kIoErrorAbort) return SectorOutcome::kStop;
    if (answer == kIoErrorRetry) continue;
    if (answer == kIoErrorIgnoreAll) ignore_errors = 1;
    count_skip(op);
    return SectorOutcome::kSkipped;
  }
}

int32_t smart_op_disk::answer_for_failed_sector(int32_t op, uint32_t sector) {
  if (ignore_errors) return kIoErrorSkip;
  uint32_t absolute = get_base_sector() + sector;
  return call_hook_io_error(get_error_id(), op, int32_t(absolute), get_owner_handle());
}

void smart_op_disk::count_skip(int32_t op) {
  if (op == kSectorRead) ++skipped_reads_;
  if (op == kSectorWrite) ++skipped_writes_;
}
