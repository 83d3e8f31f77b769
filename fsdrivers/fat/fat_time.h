#pragma once
// FAT timestamps: local dates and times in two-second steps, with a creation time that adds
// 10-millisecond units. File times cross the driver contract as milliseconds since 1970.

#include <cstdint>

struct FatTime {
  uint16_t date = 0;  // bits 0-4 day, 5-8 month, 9-15 year - 1980
  uint16_t time = 0;  // bits 0-4 seconds / 2, 5-10 minutes, 11-15 hours
  uint8_t units = 0;  // 10 ms units within the two-second step, 0 to 199
};

// 0 when date and time are both 0, which stands for "no time".
uint64_t FatTimeToMs(uint16_t date, uint16_t time, uint8_t units);
// False, with out left alone, when the local year lies outside 1980 to 2107.
bool MsToFatTime(uint64_t ms, FatTime& out);
