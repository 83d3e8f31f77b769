#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "files/clock.h"
#include "files/partition_entry.h"

namespace VELMORA_TEST_FILE {

namespace {

TEST(Clock, CurrentTimeFollowsTheSystemClock) {
  uint64_t before = uint64_t(time(nullptr)) * 1000;
  uint64_t now = CurrentTimeMs();
  EXPECT_GE(now, before);
  EXPECT_LT(now, before + 2000);
}

TEST(Clock, TimeZoneOffsetIsMinutesWestInMilliseconds) {
  struct Case {
    const char* zone;
    int64_t offset;
  };
  const Case cases[] = {{"UTC0", 0}, {"<+03>-3", -3 * 3600000LL}, {"<-0530>5:30", 330 * 60000LL}};
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(TimeZoneOffsetMs(), c.offset) << c.zone;
  }
}

// A boot sector with the given (type, sector count) entries and the boot signature.
std::vector<uint8_t> BootSector(std::vector<std::pair<uint8_t, uint32_t>> entries,
                                bool signed_ = true) {
  std::vector<uint8_t> sector(512, 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* entry = &sector[446 + 16 * i];
    entry[4] = entries[i].first;
    for (int b = 0; b < 4; ++b) entry[12 + b] = uint8_t(entries[i].second >> (8 * b));
  }
  if (signed_) {
    sector[510] = 0x55;
    sector[511] = 0xAA;
  }
  return sector;
}

TEST(FindPartitionEntry, FindsTheFirstUsedEntryOfTheAskedKind) {
  auto sector = BootSector({{0x07, 0}, {0x0F, 100}, {0x83, 50}, {0x05, 70}});
  EXPECT_EQ(FindPartitionEntry(sector.data(), false), &sector[446 + 32]);
  EXPECT_EQ(FindPartitionEntry(sector.data(), true), &sector[446 + 16]);

  auto no_extended = BootSector({{0x00, 10}, {0x83, 50}});
  EXPECT_EQ(FindPartitionEntry(no_extended.data(), true), nullptr);
  EXPECT_EQ(FindPartitionEntry(no_extended.data(), false), &no_extended[446 + 16]);

  auto unsigned_sector = BootSector({{0x83, 50}}, false);
  EXPECT_EQ(FindPartitionEntry(unsigned_sector.data(), false), nullptr);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
