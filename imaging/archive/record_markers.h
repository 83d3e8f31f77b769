#pragma once
// Conventions shared by the parameter-block records of the archive: markers (empty records whose
// presence is the value), the file-system type marker, the option records and the compression
// marker. Failures are thrown as resizer::Error.

#include <cstdint>

#include "imaging/archive/record.h"

namespace resizer {

// A marker: an empty record that means something by being there.
void AddMarker(RecordWriter& writer, uint32_t id);
// Whether the marker is present; counts it as used.
bool HasMarker(RecordReader& reader, uint32_t id);

// Adds a marker when `flag` is non-zero.
void AddFlagMarker(RecordWriter& writer, uint32_t id, uint32_t flag);
// 1 when the marker is present, else 0.
uint8_t ReadFlagMarker(RecordReader& reader, uint32_t id);

// The one marker that names a file-system type code (0 to 10); another code throws an internal
// error.
void EncodeFsTypeMarker(RecordWriter& writer, uint32_t fsType);
// The type of the first marker present, in the fixed search order; none present means an archive
// of another version. Any later marker stays unread, so a block with two of them is refused by
// the reader's completeness check.
uint32_t DecodeFsTypeMarker(RecordReader& reader);

inline constexpr uint32_t kOptionCount = 10;

// One forced one-byte record per mask bit: 1 when the value bit is set, else empty.
void EncodeOptionRecords(RecordWriter& writer, uint32_t values, uint32_t mask);
// Sets the mask bit of every option record present and its value bit when the byte is non-zero.
void DecodeOptionRecords(RecordReader& reader, uint32_t& values, uint32_t& mask);

// Compression method 0 (stored) is marked; every deflate method (1 to 11) is left unmarked, as a
// reader needs only to know whether to inflate. Another code throws an internal error.
void EncodeCompressionAlgorithm(RecordWriter& writer, int method);
// 0 for stored chunks, else 2, a method whose chunks the zlib decompressor reads.
int DecodeCompressionAlgorithm(RecordReader& reader);

}  // namespace resizer
