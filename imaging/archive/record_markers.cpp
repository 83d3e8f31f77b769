#include "imaging/archive/record_markers.h"

#include <array>

#include "fsproc/generic/error.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/archive/chunk_codec.h"

namespace resizer {

namespace {

const char kUnknownFsType[] = "\001Internal error: unknown FS type";
const char kUnknownCompression[] =
    "\001Internal error: unknown compression algorithm in EncodeCompressionAlgorithm";

// Indexed by type code.
constexpr std::array<uint16_t, kFsTypeCount> kFsTypeMarkerIds = {9,  10,  132, 12, 11, 130,
                                                                 13, 101, 14,  15, 16};
// Readers look for the markers in this order of type codes (of ids 9, 10, 11, 132, 12, 130, 13,
// 101, 14, 15, 16) and take the first one found.
constexpr std::array<uint32_t, kFsTypeCount> kFsTypeSearchOrder = {0, 1, 4, 2, 3, 5,
                                                                   6, 7, 8, 9, 10};

// Indexed by option bit.
constexpr std::array<uint16_t, kOptionCount> kOptionIds = {23,  24,  25,  26,  92,
                                                           133, 134, 135, 114, 131};

constexpr uint32_t kStoredChunksMarker = 99;
constexpr int kZlibMethod = 2;

}  // namespace

void AddMarker(RecordWriter& writer, uint32_t id) { writer.Add(id, nullptr, 0, /*force=*/true); }

bool HasMarker(RecordReader& reader, uint32_t id) { return reader.Get(id, nullptr, 0); }

void AddFlagMarker(RecordWriter& writer, uint32_t id, uint32_t flag) {
  if (flag) AddMarker(writer, id);
}

uint8_t ReadFlagMarker(RecordReader& reader, uint32_t id) { return HasMarker(reader, id) ? 1 : 0; }

void EncodeFsTypeMarker(RecordWriter& writer, uint32_t fsType) {
  if (fsType >= kFsTypeCount) throw Error(kUnknownFsType);
  AddMarker(writer, kFsTypeMarkerIds[fsType]);
}

uint32_t DecodeFsTypeMarker(RecordReader& reader) {
  for (uint32_t type : kFsTypeSearchOrder)
    if (HasMarker(reader, kFsTypeMarkerIds[type])) return type;
  throw Error(kUnsupportedImageVersion);
}

void EncodeOptionRecords(RecordWriter& writer, uint32_t values, uint32_t mask) {
  for (uint32_t bit = 0; bit < kOptionCount; ++bit) {
    if (!(mask & (1u << bit))) continue;
    const uint8_t value = (values >> bit) & 1;
    writer.Add(kOptionIds[bit], &value, 1, /*force=*/true);
  }
}

void DecodeOptionRecords(RecordReader& reader, uint32_t& values, uint32_t& mask) {
  values = 0;
  mask = 0;
  for (uint32_t bit = 0; bit < kOptionCount; ++bit) {
    uint8_t value = 0;
    if (!reader.Get(kOptionIds[bit], &value, 1)) continue;
    mask |= 1u << bit;
    if (value) values |= 1u << bit;
  }
}

void EncodeCompressionAlgorithm(RecordWriter& writer, int method) {
  if (method < 0 || method > kLastCompressionMethod) throw Error(kUnknownCompression);
  if (method == 0) AddMarker(writer, kStoredChunksMarker);
}

int DecodeCompressionAlgorithm(RecordReader& reader) {
  return HasMarker(reader, kStoredChunksMarker) ? 0 : kZlibMethod;
}

}  // namespace resizer
