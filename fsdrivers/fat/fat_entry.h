#pragma once
// The 32-byte entries of a FAT directory, read and written field by field at their offsets.
// Short entries name a file or directory; long-name entries (attribute exactly 0x0F) carry 13
// UTF-16 characters of a long name each and stand directly before their short entry.

#include <cstdint>

#include "core/byte_order.h"

namespace fat_entry {

inline constexpr uint32_t kSize = 32;
inline constexpr uint32_t kNameBytes = 11;

// First byte of the name.
inline constexpr uint8_t kEndMark = 0x00;
inline constexpr uint8_t kDeletedMark = 0xE5;
inline constexpr uint8_t kStoredE5 = 0x05;  // a name that begins with byte 0xE5
inline constexpr uint8_t kDotMark = 0x2E;

// Attribute bits.
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolumeLabel = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
inline constexpr uint8_t kLongName = 0x0F;

// Case flags: the short name's name part, or extension, is shown in lower case.
inline constexpr uint8_t kLowerName = 0x08;
inline constexpr uint8_t kLowerExtension = 0x10;

// Field offsets of a short entry.
inline constexpr uint32_t kAttributes = 11;
inline constexpr uint32_t kCaseFlags = 12;
inline constexpr uint32_t kCreateUnits = 13;
inline constexpr uint32_t kCreateTime = 14;
inline constexpr uint32_t kCreateDate = 16;
inline constexpr uint32_t kAccessDate = 18;
inline constexpr uint32_t kClusterHigh = 20;
inline constexpr uint32_t kWriteTime = 22;
inline constexpr uint32_t kWriteDate = 24;
inline constexpr uint32_t kClusterLow = 26;
inline constexpr uint32_t kFileSize = 28;

// Field offsets of a long-name entry.
inline constexpr uint32_t kOrder = 0;
inline constexpr uint32_t kLongType = 12;
inline constexpr uint32_t kChecksum = 13;
inline constexpr uint8_t kLastLongEntry = 0x40;
inline constexpr uint32_t kCharsPerLongEntry = 13;
// The byte offsets of the 13 characters of a long-name entry.
inline constexpr uint8_t kLongCharOffsets[kCharsPerLongEntry] = {1,  3,  5,  7,  9,  14, 16,
                                                                 18, 20, 22, 24, 28, 30};

inline uint16_t Load16(const uint8_t* entry, uint32_t offset) {
  return Processor::LoadLe<uint16_t>(entry + offset);
}
inline void Store16(uint8_t* entry, uint32_t offset, uint16_t value) {
  Processor::StoreLe<uint16_t>(entry + offset, value);
}

inline uint8_t Attributes(const uint8_t* entry) { return entry[kAttributes]; }
inline bool IsLongName(const uint8_t* entry) { return entry[kAttributes] == kLongName; }
inline bool IsDeleted(const uint8_t* entry) { return entry[0] == kDeletedMark; }
inline bool IsEnd(const uint8_t* entry) { return entry[0] == kEndMark; }
inline bool IsDirectory(const uint8_t* entry) { return (entry[kAttributes] & kDirectory) != 0; }

// The first cluster; its high half counts on FAT32 only.
inline uint32_t FirstCluster(const uint8_t* entry, bool fat32) {
  const uint32_t low = Load16(entry, kClusterLow);
  return fat32 ? low | uint32_t(Load16(entry, kClusterHigh)) << 16 : low;
}
inline void SetFirstCluster(uint8_t* entry, uint32_t cluster, bool fat32) {
  Store16(entry, kClusterLow, uint16_t(cluster));
  if (fat32) Store16(entry, kClusterHigh, uint16_t(cluster >> 16));
}
inline uint32_t FileSize(const uint8_t* entry) {
  return Processor::LoadLe<uint32_t>(entry + kFileSize);
}
inline void SetFileSize(uint8_t* entry, uint32_t size) {
  Processor::StoreLe<uint32_t>(entry + kFileSize, size);
}

}  // namespace fat_entry
