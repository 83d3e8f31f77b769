#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "disk/stddisk.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::FileDisk;

constexpr uint32_t kWriters = 4;
constexpr uint32_t kRegionSectors = 64;  // each writer's own
constexpr uint32_t kRequestSectors = 4;
constexpr uint32_t kSize = 512;

uint8_t Mark(uint32_t writer, uint32_t request) { return uint8_t(1 + writer * 16 + request); }

}  // namespace

// A restore's writers send requests for disjoint sectors to one disk at once, through the
// transfer with its read counting, table mark and per-sector fallback: every request lands
// whole, the counts stay exact, and a request that needs the fallback still succeeds.
TEST(ConcurrentTransfers, DisjointRequestsFromSeveralThreadsLandWhole) {
  auto disk = FileDisk::InMemory(kWriters * kRegionSectors, kSize);
  ASSERT_TRUE(disk);
  const uint32_t retried = 3 * kRegionSectors + 5;
  disk->FailWrites(retried, 1);  // the first attempt fails, the sector-by-sector one succeeds
  const uint32_t windowBefore = disk->window_sectors;
  std::vector<std::thread> writers;
  std::vector<int> failures(kWriters, 0);
  for (uint32_t w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      std::vector<uint8_t> buffer(kRequestSectors * kSize);
      for (uint32_t r = 0; r < kRegionSectors / kRequestSectors; ++r) {
        const uint32_t first = w * kRegionSectors + r * kRequestSectors;
        buffer.assign(buffer.size(), Mark(w, r));
        uint32_t done = 0;
        if (!disk->sector_op(kSectorWrite, first, buffer.data(), kRequestSectors, done)) {
          ++failures[w];
        }
        // A read of what was just written counts in the read-speed window.
        if (!disk->sector_op(kSectorRead, first, buffer.data(), 1, done) ||
            buffer[0] != Mark(w, r)) {
          ++failures[w];
        }
      }
    });
  }
  for (std::thread& writer : writers) writer.join();

  EXPECT_EQ(failures, std::vector<int>(kWriters, 0));
  for (uint32_t w = 0; w < kWriters; ++w) {
    for (uint32_t r = 0; r < kRegionSectors / kRequestSectors; ++r) {
      const uint32_t first = w * kRegionSectors + r * kRequestSectors;
      EXPECT_EQ(disk->Peek(first, kRequestSectors),
                std::vector<uint8_t>(kRequestSectors * kSize, Mark(w, r)))
          << "sector " << first;
    }
  }
  EXPECT_EQ(disk->window_sectors - windowBefore, kWriters * kRegionSectors / kRequestSectors);
  EXPECT_EQ(disk->table_written, 1);  // writer 0 wrote sector 0
  EXPECT_EQ(disk->skipped_writes(), 0u);
  // The failed attempt wrote the sector before the faulty one; the fallback wrote the request.
  EXPECT_EQ(disk->sectors_written(), uint64_t{kWriters} * kRegionSectors + retried % kRequestSectors);
}

}  // namespace VELMORA_TEST_FILE
