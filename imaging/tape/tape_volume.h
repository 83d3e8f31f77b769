#pragma once
// The layout of an archive on tape. Every tape of a set is a volume: block 0 starts with the
// 24-byte volume header, the volume's part of the archive stream follows without gaps, and the
// last tape ends with zero padding, the volume table, its own header with the bytes reversed
// (ending a block) and one file mark. Integers are little-endian.

#include <array>
#include <cstdint>

namespace backupmedia {

inline constexpr uint32_t kTapeVolumeMagic = 0xa2b924ce;
inline constexpr uint32_t kTapeHeaderSize = 24;
inline constexpr uint32_t kTapeEntrySize = 12;
inline constexpr uint32_t kNewTapeBlockSize = 16384;
// The longest first block a tape is probed with.
inline constexpr uint32_t kTapeProbeSize = 64 << 10;

struct TapeVolumeHeader {
  uint32_t magic = kTapeVolumeMagic;
  uint16_t length = kTapeHeaderSize;
  std::array<uint32_t, 2> setId{};
  uint32_t volumeId = 0;
  uint32_t volumeNumber = 0;
};

void EncodeTapeHeader(const TapeVolumeHeader& header, uint8_t* bytes);
TapeVolumeHeader DecodeTapeHeader(const uint8_t* bytes);
// The header as the end of the last tape carries it: its 24 bytes in reverse order.
void EncodeReversedTapeHeader(const TapeVolumeHeader& header, uint8_t* bytes);
TapeVolumeHeader DecodeReversedTapeHeader(const uint8_t* bytes);
// Magic and length; a header that passes starts a tape of some set.
bool IsTapeHeader(const TapeVolumeHeader& header);

// One volume table entry.
struct TapeVolumeEntry {
  uint32_t volumeId = 0;
  uint64_t size = 0;  // the volume's data bytes
};

void EncodeTapeEntry(const TapeVolumeEntry& entry, uint8_t* bytes);
TapeVolumeEntry DecodeTapeEntry(const uint8_t* bytes);

// A block size a set may have: a power of two of at least a header.
bool IsTapeBlockSize(uint64_t bytes);

// Zeros that make 12 * volumes + lastSize + 48 a multiple of blockSize.
uint32_t TapePaddingLength(uint32_t blockSize, uint32_t volumes, uint64_t lastSize);

}  // namespace backupmedia
