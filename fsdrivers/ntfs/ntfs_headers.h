#pragma once
// Walking and reading the attribute headers of a FILE record held in memory (its update
// sequence undone). The record's checks on load keep offsets inside it.

#include <cstdint>
#include <string>
#include <string_view>

#include "fsproc/ntfs/ntfs_fields.h"

namespace ntfs {

class NTFSDriver;

inline uint32_t HeaderType(const uint8_t* header) {
  return resizer::ntfs_fields::U32(header, resizer::ntfs_fields::kAttrType);
}
inline uint32_t HeaderLength(const uint8_t* header) {
  return resizer::ntfs_fields::U32(header, resizer::ntfs_fields::kAttrLength);
}
inline bool IsEndMarker(const uint8_t* header) {
  return HeaderType(header) == resizer::ntfs_fields::kEndMarker;
}
inline bool IsNonResident(const uint8_t* header) {
  return header[resizer::ntfs_fields::kAttrNonResident] != 0;
}
// Resident headers map VCN 0.
inline uint64_t HeaderLowestVcn(const uint8_t* header) {
  return IsNonResident(header)
             ? resizer::ntfs_fields::U64(header, resizer::ntfs_fields::kAttrLowestVcn)
             : 0;
}
inline uint16_t HeaderInstance(const uint8_t* header) {
  return resizer::ntfs_fields::U16(header, resizer::ntfs_fields::kAttrId);
}
inline uint8_t* FirstHeader(uint8_t* record) {
  return record + resizer::ntfs_fields::U16(record, resizer::ntfs_fields::kRecFirstAttribute);
}
inline uint8_t* NextHeader(uint8_t* header) { return header + HeaderLength(header); }
inline uint32_t BytesInUse(const uint8_t* record) {
  return resizer::ntfs_fields::U32(record, resizer::ntfs_fields::kRecUsedSize);
}
inline uint32_t BytesFree(const uint8_t* record) {
  return resizer::ntfs_fields::U32(record, resizer::ntfs_fields::kRecAllocatedSize) -
         BytesInUse(record);
}
inline uint32_t RoundUp8(uint32_t v) { return (v + 7) & ~7u; }

std::u16string HeaderName(const uint8_t* header);
bool HeaderNameIs(const uint8_t* header, std::u16string_view name);
// Names ordered through the volume's upcase table, then by exact code units.
int CompareNames(const NTFSDriver& volume, std::u16string_view a, std::u16string_view b);
// Whether two names are equal through the upcase table.
bool NamesEqualUpcased(const NTFSDriver& volume, std::u16string_view a, std::u16string_view b);
// Reads little-endian UTF-16 units.
std::u16string ReadName(const uint8_t* text, uint32_t units);

}  // namespace ntfs
