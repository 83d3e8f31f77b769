#pragma once
// File times: on disk 100-nanosecond units since 1601-01-01, at the driver contract milliseconds
// since 1970-01-01.

#include <cstdint>

namespace ntfs {

// 1970-01-01 in disk units.
inline constexpr uint64_t kDiskTimeOf1970 = 116444736000000000ull;
inline constexpr uint64_t kDiskUnitsPerMs = 10000;

inline uint64_t DiskTimeOf(int64_t ms) {
  return static_cast<uint64_t>(ms) * kDiskUnitsPerMs + kDiskTimeOf1970;
}
// Truncates toward zero, also before 1970.
inline int64_t MsOfDiskTime(uint64_t disk_time) {
  return static_cast<int64_t>(disk_time - kDiskTimeOf1970) / static_cast<int64_t>(kDiskUnitsPerMs);
}
// Now, in disk units.
uint64_t DiskTimeNow();

}  // namespace ntfs
