#include "imaging/tape/tape_volume.h"

#include <algorithm>

#include "core/byte_order.h"

namespace backupmedia {

using Processor::LoadLe;
using Processor::StoreLe;

void EncodeTapeHeader(const TapeVolumeHeader& header, uint8_t* bytes) {
  StoreLe<uint32_t>(bytes, header.magic);
  StoreLe<uint16_t>(bytes + 4, header.length);
  StoreLe<uint16_t>(bytes + 6, 0);
  StoreLe<uint32_t>(bytes + 8, header.setId[0]);
  StoreLe<uint32_t>(bytes + 12, header.setId[1]);
  StoreLe<uint32_t>(bytes + 16, header.volumeId);
  StoreLe<uint32_t>(bytes + 20, header.volumeNumber);
}

TapeVolumeHeader DecodeTapeHeader(const uint8_t* bytes) {
  TapeVolumeHeader header;
  header.magic = LoadLe<uint32_t>(bytes);
  header.length = LoadLe<uint16_t>(bytes + 4);
  header.setId = {LoadLe<uint32_t>(bytes + 8), LoadLe<uint32_t>(bytes + 12)};
  header.volumeId = LoadLe<uint32_t>(bytes + 16);
  header.volumeNumber = LoadLe<uint32_t>(bytes + 20);
  return header;
}

void EncodeReversedTapeHeader(const TapeVolumeHeader& header, uint8_t* bytes) {
  EncodeTapeHeader(header, bytes);
  std::reverse(bytes, bytes + kTapeHeaderSize);
}

TapeVolumeHeader DecodeReversedTapeHeader(const uint8_t* bytes) {
  uint8_t forward[kTapeHeaderSize];
  std::reverse_copy(bytes, bytes + kTapeHeaderSize, forward);
  return DecodeTapeHeader(forward);
}

bool IsTapeHeader(const TapeVolumeHeader& header) {
  return header.magic == kTapeVolumeMagic && header.length == kTapeHeaderSize;
}

void EncodeTapeEntry(const TapeVolumeEntry& entry, uint8_t* bytes) {
  StoreLe<uint32_t>(bytes, entry.volumeId);
  StoreLe<uint64_t>(bytes + 4, entry.size);
}

TapeVolumeEntry DecodeTapeEntry(const uint8_t* bytes) {
  return {LoadLe<uint32_t>(bytes), LoadLe<uint64_t>(bytes + 4)};
}

bool IsTapeBlockSize(uint64_t bytes) {
  return bytes >= kTapeHeaderSize && (bytes & (bytes - 1)) == 0;
}

uint32_t TapePaddingLength(uint32_t blockSize, uint32_t volumes, uint64_t lastSize) {
  const uint64_t used = uint64_t(kTapeEntrySize) * volumes + lastSize + 2 * kTapeHeaderSize;
  return uint32_t((blockSize - used % blockSize) % blockSize);
}

}  // namespace backupmedia
