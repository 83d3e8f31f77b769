#pragma once
// Records on disk and in archives are written and read field by field in little-endian order
// (big-endian only where a format says so), never by copying a struct: a field type below reads
// and writes its bytes through memcpy, so a record's layout is declared once, has no padding and
// is checked with static_assert(sizeof ...). In-memory interfaces that carry a pointer where a
// stored format has a 32-bit word use intptr_t; stored formats keep their sizes.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Processor {

template <class T>
constexpr T ByteSwap(T value) {
  static_assert(std::is_unsigned_v<T>);
  T swapped = 0;
  for (size_t i = 0; i < sizeof(T); ++i) swapped = T(swapped << 8) | T((value >> (8 * i)) & 0xFF);
  return swapped;
}

template <class T>
T LoadLe(const void* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = ByteSwap(value);
  return value;
}

template <class T>
void StoreLe(void* bytes, T value) {
  if constexpr (std::endian::native == std::endian::big) value = ByteSwap(value);
  std::memcpy(bytes, &value, sizeof value);
}

template <class T>
T LoadBe(const void* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::little) value = ByteSwap(value);
  return value;
}

template <class T>
void StoreBe(void* bytes, T value) {
  if constexpr (std::endian::native == std::endian::little) value = ByteSwap(value);
  std::memcpy(bytes, &value, sizeof value);
}

// A field of a stored record: an unaligned integer with a fixed byte order.
template <class T, bool kLittle>
class EndianField {
 public:
  constexpr EndianField() = default;
  EndianField(T value) { *this = value; }  // NOLINT: used like the integer it holds
  operator T() const { return kLittle ? LoadLe<T>(bytes_) : LoadBe<T>(bytes_); }
  EndianField& operator=(T value) {
    if constexpr (kLittle)
      StoreLe(bytes_, value);
    else
      StoreBe(bytes_, value);
    return *this;
  }

 private:
  uint8_t bytes_[sizeof(T)] = {};
};

using le16 = EndianField<uint16_t, true>;
using le32 = EndianField<uint32_t, true>;
using le64 = EndianField<uint64_t, true>;
using be16 = EndianField<uint16_t, false>;
using be32 = EndianField<uint32_t, false>;
static_assert(sizeof(le16) == 2 && sizeof(le32) == 4 && sizeof(le64) == 8 && alignof(le64) == 1);

}  // namespace Processor
