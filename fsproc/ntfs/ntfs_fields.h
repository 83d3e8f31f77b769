#pragma once
// Byte offsets of the NTFS on-disk records the processor reads and writes, and small readers
// over record buffers. Callers check every offset against the buffer before using these.

#include <cstdint>

#include "core/byte_order.h"

namespace resizer::ntfs_fields {

inline uint8_t U8(const uint8_t* p, uint32_t offset) { return p[offset]; }
inline uint16_t U16(const uint8_t* p, uint32_t offset) {
  return Processor::LoadLe<uint16_t>(p + offset);
}
inline uint32_t U32(const uint8_t* p, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(p + offset);
}
inline uint64_t U64(const uint8_t* p, uint32_t offset) {
  return Processor::LoadLe<uint64_t>(p + offset);
}
inline void Put16(uint8_t* p, uint32_t offset, uint16_t v) { Processor::StoreLe(p + offset, v); }
inline void Put32(uint8_t* p, uint32_t offset, uint32_t v) { Processor::StoreLe(p + offset, v); }
inline void Put64(uint8_t* p, uint32_t offset, uint64_t v) { Processor::StoreLe(p + offset, v); }

inline constexpr uint32_t kSector = 512;

// FILE record header.
inline constexpr uint32_t kRecMagic = 0x00;
inline constexpr uint32_t kRecUsaOffset = 0x04;
inline constexpr uint32_t kRecUsaCount = 0x06;
inline constexpr uint32_t kRecSequence = 0x10;
inline constexpr uint32_t kRecLinkCount = 0x12;
inline constexpr uint32_t kRecFirstAttribute = 0x14;
inline constexpr uint32_t kRecFlags = 0x16;
inline constexpr uint32_t kRecUsedSize = 0x18;
inline constexpr uint32_t kRecAllocatedSize = 0x1C;
inline constexpr uint32_t kRecBaseReference = 0x20;
inline constexpr uint32_t kRecNextAttributeId = 0x28;
inline constexpr uint32_t kRecNumber = 0x2C;
inline constexpr uint16_t kRecInUse = 0x1;
inline constexpr uint16_t kRecDirectory = 0x2;

// Attribute header.
inline constexpr uint32_t kAttrType = 0x00;
inline constexpr uint32_t kAttrLength = 0x04;
inline constexpr uint32_t kAttrNonResident = 0x08;
inline constexpr uint32_t kAttrNameLength = 0x09;
inline constexpr uint32_t kAttrNameOffset = 0x0A;
inline constexpr uint32_t kAttrFlags = 0x0C;
inline constexpr uint32_t kAttrId = 0x0E;
inline constexpr uint32_t kAttrValueLength = 0x10;
inline constexpr uint32_t kAttrValueOffset = 0x14;
inline constexpr uint32_t kAttrIndexedFlag = 0x16;
inline constexpr uint32_t kAttrLowestVcn = 0x10;
inline constexpr uint32_t kAttrHighestVcn = 0x18;
inline constexpr uint32_t kAttrPairsOffset = 0x20;
inline constexpr uint32_t kAttrUnitShift = 0x22;
inline constexpr uint32_t kAttrAllocatedSize = 0x28;
inline constexpr uint32_t kAttrDataSize = 0x30;
inline constexpr uint32_t kAttrInitializedSize = 0x38;
inline constexpr uint32_t kAttrCompressedSize = 0x40;
inline constexpr uint32_t kResidentHeader = 24;
inline constexpr uint32_t kNonResidentHeader = 64;
inline constexpr uint32_t kCompressedHeader = 72;
inline constexpr uint16_t kAttrCompressionMask = 0x00FF;
inline constexpr uint16_t kAttrSparse = 0x8000;

// Attribute types.
inline constexpr uint32_t kStandardInformation = 0x10;
inline constexpr uint32_t kAttributeList = 0x20;
inline constexpr uint32_t kFileName = 0x30;
inline constexpr uint32_t kSecurityDescriptor = 0x50;
inline constexpr uint32_t kVolumeName = 0x60;
inline constexpr uint32_t kVolumeInformation = 0x70;
inline constexpr uint32_t kData = 0x80;
inline constexpr uint32_t kIndexRoot = 0x90;
inline constexpr uint32_t kIndexAllocation = 0xA0;
inline constexpr uint32_t kBitmapAttribute = 0xB0;
inline constexpr uint32_t kEndMarker = 0xFFFFFFFF;

// Attribute list entry.
inline constexpr uint32_t kListType = 0x00;
inline constexpr uint32_t kListLength = 0x04;
inline constexpr uint32_t kListNameLength = 0x06;
inline constexpr uint32_t kListNameOffset = 0x07;
inline constexpr uint32_t kListLowestVcn = 0x08;
inline constexpr uint32_t kListReference = 0x10;
inline constexpr uint32_t kListAttributeId = 0x18;
inline constexpr uint32_t kListMinimumEntry = 26;

// $FILE_NAME value.
inline constexpr uint32_t kNameParent = 0x00;
inline constexpr uint32_t kNameAllocatedSize = 0x28;
inline constexpr uint32_t kNameDataSize = 0x30;
inline constexpr uint32_t kNameFileAttributes = 0x38;
inline constexpr uint32_t kNameLength = 0x40;
inline constexpr uint32_t kNameNamespace = 0x41;
inline constexpr uint32_t kNameText = 0x42;
inline constexpr uint8_t kNamespaceDos = 2;

// Index entries and headers.
inline constexpr uint32_t kEntryReference = 0x00;
inline constexpr uint32_t kEntryLength = 0x08;
inline constexpr uint32_t kEntryKeyLength = 0x0A;
inline constexpr uint32_t kEntryFlags = 0x0C;
inline constexpr uint32_t kEntryKey = 0x10;
inline constexpr uint16_t kEntrySubnode = 0x1;
inline constexpr uint16_t kEntryLast = 0x2;
inline constexpr uint32_t kHeaderEntriesOffset = 0x00;
inline constexpr uint32_t kHeaderIndexLength = 0x04;
inline constexpr uint32_t kHeaderAllocatedSize = 0x08;
inline constexpr uint32_t kHeaderFlags = 0x0C;
inline constexpr uint32_t kRootBlockSize = 0x08;
inline constexpr uint32_t kRootClustersPerBlock = 0x0C;
inline constexpr uint32_t kRootHeader = 0x10;
inline constexpr uint32_t kBlockVcn = 0x10;
inline constexpr uint32_t kBlockHeader = 0x18;

// Boot sector.
inline constexpr uint32_t kBootSectorsPerCluster = 0x0D;
inline constexpr uint32_t kBootGeometry = 0x18;
inline constexpr uint32_t kBootHiddenSectors = 0x1C;
inline constexpr uint32_t kBootTotalSectors = 0x28;
inline constexpr uint32_t kBootMftLcn = 0x30;
inline constexpr uint32_t kBootMirrorLcn = 0x38;
inline constexpr uint32_t kBootClustersPerRecord = 0x40;
inline constexpr uint32_t kBootClustersPerIndexBlock = 0x44;
inline constexpr uint32_t kBootSerialNumber = 0x48;

// System records.
inline constexpr uint32_t kMftRecord = 0;
inline constexpr uint32_t kMirrorRecord = 1;
inline constexpr uint32_t kLogFileRecord = 2;
inline constexpr uint32_t kVolumeRecord = 3;
inline constexpr uint32_t kAttrDefRecord = 4;
inline constexpr uint32_t kRootRecord = 5;
inline constexpr uint32_t kBitmapRecord = 6;
inline constexpr uint32_t kBootRecord = 7;
inline constexpr uint32_t kBadClusRecord = 8;
inline constexpr uint32_t kUpCaseRecord = 10;
inline constexpr uint32_t kSystemRecords = 16;

}  // namespace resizer::ntfs_fields
