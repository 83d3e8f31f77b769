#pragma once
// The engine's command and query numbers that diskadmin_screens uses.

#include <cstdint>

namespace screens::engine {

inline constexpr int kBeginCreate = 12;
inline constexpr int kExamine = 24;
inline constexpr int kSelectPartition = 51;
inline constexpr int kTargetDisk = 74;
inline constexpr int kRequestedStart = 76;
inline constexpr int kFsKind = 82;
inline constexpr int kWantPrimary = 91;
inline constexpr int kRequestedSize = 93;
inline constexpr int kLockPartition = 117;
inline constexpr int kRecording = 142;
inline constexpr int kComputedStart = 216;
inline constexpr int kComputedSize = 217;
inline constexpr int kLargestSize = 246;
// A cylinder of the engine's geometry for these disks: 16 heads of 63 sectors.
inline constexpr intptr_t kCylinderSectors = 16 * 63;

}  // namespace screens::engine
