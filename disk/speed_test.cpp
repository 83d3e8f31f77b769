#include "disk/speed_test.h"

#include <sys/time.h>

#include <algorithm>
#include <random>

#include "disk/holder.h"
#include "disk/read_speed.h"
#include "disk/simpledisk.h"
#include "disk/stddisk.h"

namespace {

constexpr uint32_t kTestBytes = 0x40000;

speed_buffer_fn allocate_buffer = make_aligned_buffer;

uint32_t time_of_day_seed() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return uint32_t(now.tv_sec) * 1000u + uint32_t(now.tv_usec);
}

}  // namespace

void set_speed_buffer_allocator(speed_buffer_fn allocate) {
  allocate_buffer = allocate ? allocate : make_aligned_buffer;
}

stddisk* disk_due_for_speed_test(holder* partition, bool claim) {
  stddisk* disk = partition ? partition->get_disk() : nullptr;
  if (!disk || !disk->has_table) return nullptr;
  if (disk->speed >= (claim ? kSpeedNoMemory : kSpeedCounted)) return nullptr;
  disk->speed = kSpeedCounted;
  return disk;
}

void speed_test(stddisk& disk) {
  aligned_bytes buffer = allocate_buffer(kTestBytes, disk.sector_size);
  if (!buffer) {
    disk.speed = kSpeedNoMemory;
    return;
  }
  const uint32_t piece = std::min(kTestBytes / disk.sector_size, disk.last_sector);
  // A disk of one sector gives no piece to time, and the window would never fill.
  if (piece == 0) return;
  std::minstd_rand random(time_of_day_seed());
  std::uniform_int_distribution<uint32_t> place(0, disk.last_sector - piece);
  speed_start(disk);
  do {
    uint32_t done = 0;
    disk.sector_op(kSectorRead, place(random), buffer.get(), piece, done);
  } while (!speed_update(disk, false));
  speed_update(disk, true);
}
