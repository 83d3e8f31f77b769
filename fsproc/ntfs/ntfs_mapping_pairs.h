#pragma once
// The byte-level codec of NTFS mapping pairs, shared by the processor's runlists and the driver's:
// one pair is a header byte (length width in the low nibble, offset width in the high one), a
// signed little-endian run length and a signed LCN offset (none for a run without clusters).
// Callers add their own rules on the decoded values and their own errors.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace resizer::mapping_pairs {

struct Pair {
  int64_t length = 0;
  int64_t offset = 0;
  bool has_offset = false;  // false: a run without clusters
  uint32_t size = 0;        // bytes the pair takes, header included
};

// A little-endian signed field of 1 to 5 bytes; a 5-byte field only sign-extends a 4-byte value,
// so its fifth byte must be 0x00 or 0xFF. False for any other width or fifth byte.
bool ReadSigned(const uint8_t* p, uint32_t width, int64_t& value);
// The fewest bytes that hold v as a signed number (5 at most).
uint32_t SignedWidth(int64_t v);
// Decodes the pair at p, whose header byte is not 0, from the available bytes; false when a width
// is out of range, the pair runs past them or a field is malformed.
bool Decode(const uint8_t* p, size_t available, Pair& pair);
// Bytes of one encoded pair; offset is ignored for a run without clusters.
uint32_t EncodedSize(int64_t length, int64_t offset, bool has_offset);
// Appends one encoded pair (without the list's closing 0).
void Append(std::vector<uint8_t>& out, int64_t length, int64_t offset, bool has_offset);

}  // namespace resizer::mapping_pairs
