#include "fsproc/ntfs/ntfs_mapping_pairs.h"

namespace resizer::mapping_pairs {

namespace {

constexpr uint32_t kMaxWidth = 5;

void AppendField(std::vector<uint8_t>& out, int64_t value, uint32_t width) {
  const auto bits = static_cast<uint64_t>(value);
  for (uint32_t i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

}  // namespace

bool ReadSigned(const uint8_t* p, uint32_t width, int64_t& value) {
  if (width == 0 || width > kMaxWidth) return false;
  if (width == kMaxWidth && p[4] != 0x00 && p[4] != 0xFF) return false;
  uint64_t bits = 0;
  for (uint32_t i = 0; i < width; ++i) bits |= uint64_t{p[i]} << (8 * i);
  if (p[width - 1] & 0x80) bits |= ~uint64_t{0} << (8 * width);
  value = static_cast<int64_t>(bits);
  return true;
}

uint32_t SignedWidth(int64_t v) {
  // A negative v takes as many bytes as -v - 1.
  const uint64_t m = v < 0 ? static_cast<uint64_t>(-(v + 1)) : static_cast<uint64_t>(v);
  if (m < 0x80) return 1;
  if (m < 0x8000) return 2;
  if (m < 0x800000) return 3;
  if (m < 0x80000000) return 4;
  return kMaxWidth;
}

bool Decode(const uint8_t* p, size_t available, Pair& pair) {
  const uint32_t length_width = p[0] & 0x0F;
  const uint32_t offset_width = p[0] >> 4;
  if (length_width == 0 || length_width > kMaxWidth || offset_width > kMaxWidth) return false;
  pair.size = 1 + length_width + offset_width;
  if (available < pair.size) return false;
  if (!ReadSigned(p + 1, length_width, pair.length)) return false;
  pair.has_offset = offset_width != 0;
  pair.offset = 0;
  return !pair.has_offset || ReadSigned(p + 1 + length_width, offset_width, pair.offset);
}

uint32_t EncodedSize(int64_t length, int64_t offset, bool has_offset) {
  return 1 + SignedWidth(length) + (has_offset ? SignedWidth(offset) : 0);
}

void Append(std::vector<uint8_t>& out, int64_t length, int64_t offset, bool has_offset) {
  const uint32_t length_width = SignedWidth(length);
  const uint32_t offset_width = has_offset ? SignedWidth(offset) : 0;
  out.push_back(static_cast<uint8_t>(length_width | offset_width << 4));
  AppendField(out, length, length_width);
  AppendField(out, offset, offset_width);
}

}  // namespace resizer::mapping_pairs
