#pragma once
// What the writers and readers of volume sets share: the 12-byte header at the start of every
// volume, and the volume table and trailer at the end of the last one. All little-endian.
//
//   volume:      header (12) | data part | [last volume: padding | u64 size per volume | trailer]
//
// The archive byte stream is the concatenation of the data parts in volume-number order.

#include <cstdint>
#include <span>

class i_file;

namespace backupmedia {

inline constexpr uint32_t kNumberedSetMagic = 0x44686eb4;  // the layout written here
inline constexpr uint32_t kBaseLastSetMagic =
    0x8f5c36c6;  // last volume under the base name; read only
inline constexpr uint32_t kVolumeTableTrailer = 0x179631b4;
inline constexpr uint32_t kVolumeHeaderSize = 12;
inline constexpr uint32_t kVolumeTableEntrySize = 8;
inline constexpr uint32_t kVolumeTrailerSize = 4;
inline constexpr uint32_t kMinVolumeSize = 1024;

struct VolumeHeader {
  uint32_t magic = kNumberedSetMagic;
  uint32_t setId = 0;
  uint32_t volumeNumber = 0;  // from 1; 0 is invalid
};

void EncodeVolumeHeader(const VolumeHeader& header, std::span<uint8_t, kVolumeHeaderSize> out);
VolumeHeader DecodeVolumeHeader(std::span<const uint8_t, kVolumeHeaderSize> in);
// A set magic and a volume number other than 0 (the caller checks that twelve bytes were read).
bool IsValidVolumeHeader(const VolumeHeader& header);

// Reads the header from the file's current position. 0 for a valid header; otherwise the file's
// own error (cleared there), or 13 when fewer than twelve bytes came or the header is not valid.
int32_t ReadVolumeHeader(i_file& file, VolumeHeader& header);

}  // namespace backupmedia
