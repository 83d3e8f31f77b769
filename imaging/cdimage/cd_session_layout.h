#pragma once
// Where everything of a session goes: the directories numbered breadth-first with their
// children sorted, their sizes, the Joliet path table and the sectors of every part.

#include <cstdint>
#include <vector>

#include "imaging/cdimage/cd_image_file.h"

namespace backupmedia {

inline constexpr uint32_t kCDMaxSectors = 0x1FFFFF;  // cap of the stream file's size and threshold

// Sorts every directory's children, numbers the directories in path-table order and returns them
// in that order (the root first).
std::vector<CDImageDir*> NumberDirectories(CDImageDir& root);

// Calls place(offset, child) for each child of a sorted directory with the byte offset of its
// record, after "." and ".."; returns the directory's size in bytes (whole sectors).
template <class Place>
uint32_t PlaceRecords(const CDImageDir& directory, Place place);

uint32_t DirectorySize(const CDImageDir& directory);

// The Joliet path table's size in bytes.
uint32_t JolietPathTableSize(const std::vector<CDImageDir*>& directories);

// Sectors that bytes take.
inline uint32_t SectorsOf(uint64_t bytes) {
  return uint32_t((bytes + kCDSectorSize - 1) / kCDSectorSize);
}

// The zero sectors that follow data ending at relative sector end on a medium of capacity
// sectors (relative): short sessions reach 300 sectors, others get up to 63.
uint32_t PaddingSectors(uint32_t end, uint32_t capacity);

// The record offset that follows a record of length bytes placed at offset or, when it would
// cross a sector end, at the next sector.
inline uint32_t NextRecordPlace(uint32_t offset, uint32_t length) {
  if (offset % kCDSectorSize + length > kCDSectorSize)
    offset = (offset / kCDSectorSize + 1) * kCDSectorSize;
  return offset;
}

}  // namespace backupmedia

#include "imaging/cdimage/iso_records.h"

namespace backupmedia {

template <class Place>
uint32_t PlaceRecords(const CDImageDir& directory, Place place) {
  uint32_t offset = 2 * 34;
  for (const auto& child : directory.children) {
    const uint32_t length = ChildRecordLength(child->name);
    offset = NextRecordPlace(offset, length);
    place(offset, *child);
    offset += length;
  }
  return SectorsOf(offset) * kCDSectorSize;
}

}  // namespace backupmedia
