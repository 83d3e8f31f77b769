#include "disk/disk_wipe.h"

#include <algorithm>
#include <cstring>

#include "disk/aligned_buffer.h"
#include "disk/da_engine.h"
#include "disk/engine_hooks.h"
#include "disk/simpledisk.h"
#include "disk/stddisk.h"

namespace {

// The first pass writes 0xFF when an even number follows, so the last one writes zeros.
uint8_t first_fill(uint32_t passes) { return passes % 2 ? 0x00 : 0xFF; }

enum class pass_outcome { kDone, kCancelled, kFailed };

struct wipe_run {
  stddisk& disk;
  uint32_t first;
  uint64_t count;
  uint32_t passes;
  uint8_t* buffer;
  uint32_t piece_sectors;
};

void report(const wipe_run& run, uint32_t pass, uint64_t written) {
  uint64_t done = (run.count * pass + written) / run.passes / 2;
  call_hook_progress(uint32_t(done), uint32_t(run.count / 2));
}

pass_outcome write_pass(const wipe_run& run, uint32_t pass) {
  uint64_t written = 0;
  while (written < run.count) {
    if (da_cancel_requested()) return pass_outcome::kCancelled;
    auto piece = uint32_t(std::min<uint64_t>(run.piece_sectors, run.count - written));
    uint32_t done = 0;
    if (!run.disk.sector_op(kSectorWrite, uint32_t(run.first + written), run.buffer, piece, done))
      return pass_outcome::kFailed;
    written += piece;
    report(run, pass, written);
  }
  return pass_outcome::kDone;
}

}  // namespace

bool wipe_sectors(stddisk* disk, uint32_t first, uint64_t count, uint32_t passes) {
  if (!disk) return false;
  if (count == 0 || passes == 0) return true;
  call_hook_progress(0, uint32_t(count / 2));
  if (disk->sector_size == 0 || disk->sector_size > kWipeBufferBytes) return false;
  // Page-aligned: direct transfers of whole pages go straight to the device.
  aligned_bytes buffer =
      make_aligned_buffer(kWipeBufferBytes, std::max<uint32_t>(disk->sector_size, 4096));
  if (!buffer) return false;
  wipe_run run{*disk, first, count, passes, buffer.get(), kWipeBufferBytes / disk->sector_size};
  uint64_t skipped_before = disk->skipped_writes();
  uint8_t fill = first_fill(passes);
  for (uint32_t pass = 0; pass < passes; ++pass, fill = uint8_t(~fill)) {
    std::memset(run.buffer, fill, kWipeBufferBytes);
    pass_outcome outcome = write_pass(run, pass);
    if (outcome == pass_outcome::kCancelled) return true;
    if (outcome == pass_outcome::kFailed) return false;
  }
  return disk->skipped_writes() == skipped_before;
}
