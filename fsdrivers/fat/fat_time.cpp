#include "fsdrivers/fat/fat_time.h"

#include <ctime>

uint64_t FatTimeToMs(uint16_t date, uint16_t time, uint8_t units) {
  if (date == 0 && time == 0) return 0;
  std::tm broken{};
  broken.tm_mday = date & 0x1F;
  broken.tm_mon = ((date >> 5) & 0x0F) - 1;
  broken.tm_year = (date >> 9) + 80;
  broken.tm_sec = (time & 0x1F) * 2;
  broken.tm_min = (time >> 5) & 0x3F;
  broken.tm_hour = time >> 11;
  broken.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&broken);
  if (seconds < 0) return 0;
  return uint64_t(seconds) * 1000 + uint64_t(units) * 10;
}

bool MsToFatTime(uint64_t ms, FatTime& out) {
  const auto signed_ms = int64_t(ms);
  const std::time_t seconds = std::time_t(signed_ms / 1000 - (signed_ms % 1000 < 0 ? 1 : 0));
  std::tm broken{};
  if (!localtime_r(&seconds, &broken)) return false;
  const int year = broken.tm_year + 1900;
  if (year < 1980 || year > 2107) return false;
  out.date = uint16_t((year - 1980) << 9 | (broken.tm_mon + 1) << 5 | broken.tm_mday);
  out.time = uint16_t(broken.tm_hour << 11 | broken.tm_min << 5 | broken.tm_sec / 2);
  const int64_t within = ((signed_ms % 2000) + 2000) % 2000;
  out.units = uint8_t(within / 10);
  return true;
}
