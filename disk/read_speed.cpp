#include "disk/read_speed.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "disk/stddisk.h"

namespace {

constexpr uint32_t kShortestWindowMs = 550;
constexpr uint32_t kSmallestWindowSectors = 100;

uint32_t wall_clock_ms() {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
}

speed_clock_fn current_clock = wall_clock_ms;

}  // namespace

void set_speed_clock(speed_clock_fn clock) { current_clock = clock ? clock : wall_clock_ms; }

void speed_start(stddisk& disk) {
  disk.window_sectors = 0;
  disk.measuring = 1;
  disk.window_start_ms = current_clock();
}

bool speed_update(stddisk& disk, bool last) {
  if (!disk.measuring) return true;
  uint32_t elapsed = current_clock() - disk.window_start_ms;
  if (last) disk.measuring = 0;
  if (elapsed < kShortestWindowMs || disk.window_sectors < kSmallestWindowSectors) return false;
  disk.sampled_sectors += disk.window_sectors;
  disk.sampled_ms += elapsed;
  uint64_t bytes_per_second =
      uint64_t(disk.sampled_sectors) * disk.sector_size * 1000 / disk.sampled_ms;
  disk.speed = uint32_t(std::min<uint64_t>(bytes_per_second, std::numeric_limits<uint32_t>::max()));
  return true;
}
