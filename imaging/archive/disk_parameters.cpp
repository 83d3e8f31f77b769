#include "imaging/archive/disk_parameters.h"

#include <cstring>

#include "fsproc/generic/error.h"
#include "imaging/archive/record_markers.h"

namespace resizer {

namespace {

const char kUnknownInterfaceType[] = "\001Internal error: unknown interface type";

enum RecordId : uint32_t {
  kSectorSize = 2,
  kStoredSectors = 7,
  kSectorCount = 18,
  kDiskNumber = 73,
  kSectorsPerTrack = 74,
  kHighestHead = 75,
  kDiskByte = 76,
  kFirstInterfaceMarker = 77,  // to 84: interface types 1 to 8
  kFirstDiskWord = 85,         // to 87
  kModel = 88,
  kDiskFlag = 105,
  kTableKindMarker = 128,
};

constexpr uint64_t kMaxSectorCount = uint64_t{UINT32_MAX} + 1;

void EncodeInterfaceType(uint32_t interfaceType, RecordWriter& writer) {
  if (interfaceType > kLastInterfaceType) throw Error(kUnknownInterfaceType);
  if (interfaceType) AddMarker(writer, kFirstInterfaceMarker + interfaceType - 1);
}

// The first marker found wins; a second one stays unread and fails the completeness check.
uint32_t DecodeInterfaceType(RecordReader& reader) {
  for (uint32_t type = 1; type <= kLastInterfaceType; ++type)
    if (HasMarker(reader, kFirstInterfaceMarker + type - 1)) return type;
  return 0;
}

// The count is one more than the last sector number, so a disk of 2^32 sectors needs a fifth
// byte; every smaller count is stored in a u32's bytes.
void EncodeSectorCount(uint32_t lastSector, RecordWriter& writer) {
  writer.AddInteger(kSectorCount, uint64_t{lastSector} + 1);
}

uint32_t DecodeLastSector(RecordReader& reader) {
  uint64_t count = 0;
  reader.GetInteger(kSectorCount, count);
  if (count == 0 || count > kMaxSectorCount) throw Error(kUnsupportedImageVersion);
  return static_cast<uint32_t>(count - 1);
}

}  // namespace

void EncodeDiskParameters(const DiskParameters& disk, RecordWriter& writer) {
  writer.AddInteger(kDiskNumber, disk.diskNumber);
  AddFlagMarker(writer, kDiskFlag, disk.diskFlag);
  EncodeSectorCount(disk.lastSector, writer);
  writer.Add(kSectorsPerTrack, &disk.sectorsPerTrack, 1);
  writer.Add(kHighestHead, &disk.highestHead, 1);
  writer.AddInteger(kSectorSize, disk.sectorSize);
  if (disk.diskBytePresent) writer.Add(kDiskByte, &disk.diskByte, 1, /*force=*/true);
  EncodeInterfaceType(disk.interfaceType, writer);
  for (size_t i = 0; i < disk.diskWords.size(); ++i)
    writer.AddInteger(kFirstDiskWord + i, disk.diskWords[i]);
  // The terminator is implied, so a stored model always leaves room for it.
  writer.Add(kModel, disk.model.data(), strnlen(disk.model.data(), kDiskModelBytes - 1));
  AddFlagMarker(writer, kTableKindMarker, disk.tableKind == kMarkedTableKind);
  EncodeNameRecord(writer, disk.name);
  writer.AddInteger(kStoredSectors, disk.storedSectors);
}

void DecodeDiskParameters(DiskParameters& disk, RecordReader& reader) {
  disk = {};
  reader.GetInteger(kDiskNumber, disk.diskNumber);
  disk.diskFlag = ReadFlagMarker(reader, kDiskFlag);
  disk.lastSector = DecodeLastSector(reader);
  reader.Get(kSectorsPerTrack, &disk.sectorsPerTrack, 1);
  if (!disk.sectorsPerTrack) throw Error(kUnsupportedImageVersion);
  reader.Get(kHighestHead, &disk.highestHead, 1);
  disk.cylinders = disk.lastSector / (disk.highestHead + 1u) / disk.sectorsPerTrack;
  reader.GetInteger(kSectorSize, disk.sectorSize);
  disk.diskBytePresent = reader.Get(kDiskByte, &disk.diskByte, 1) ? 1 : 0;
  disk.interfaceType = DecodeInterfaceType(reader);
  for (size_t i = 0; i < disk.diskWords.size(); ++i)
    reader.GetInteger(kFirstDiskWord + i, disk.diskWords[i]);
  reader.Get(kModel, disk.model.data(), kDiskModelBytes - 1);
  disk.tableKind = HasMarker(reader, kTableKindMarker) ? kMarkedTableKind : kDefaultTableKind;
  DecodeNameRecord(reader, disk.name);
  reader.GetInteger(kStoredSectors, disk.storedSectors);
}

}  // namespace resizer
