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

template <class T, std::endian kOrder>
T Load(const void* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return kOrder == std::endian::native ? value : ByteSwap(value);
}

template <class T, std::endian kOrder>
void Store(void* bytes, T value) {
  if (kOrder != std::endian::native) value = ByteSwap(value);
  std::memcpy(bytes, &value, sizeof value);
}

template <class T>
T LoadLe(const void* bytes) {
  return Load<T, std::endian::little>(bytes);
}
template <class T>
T LoadBe(const void* bytes) {
  return Load<T, std::endian::big>(bytes);
}
template <class T>
void StoreLe(void* bytes, T value) {
  Store<T, std::endian::little>(bytes, value);
}
template <class T>
void StoreBe(void* bytes, T value) {
  Store<T, std::endian::big>(bytes, value);
}

// A field of a stored record: an unaligned integer with a fixed byte order.
template <class T, std::endian kOrder>
class EndianField {
 public:
  constexpr EndianField() = default;
  EndianField(T value) { *this = value; }  // NOLINT: used like the integer it holds
  operator T() const { return Load<T, kOrder>(bytes_); }
  EndianField& operator=(T value) {
    Store<T, kOrder>(bytes_, value);
    return *this;
  }

 private:
  uint8_t bytes_[sizeof(T)] = {};
};

using le16 = EndianField<uint16_t, std::endian::little>;
using le32 = EndianField<uint32_t, std::endian::little>;
using le64 = EndianField<uint64_t, std::endian::little>;
using be16 = EndianField<uint16_t, std::endian::big>;
using be32 = EndianField<uint32_t, std::endian::big>;
static_assert(sizeof(le16) == 2 && sizeof(le32) == 4 && sizeof(le64) == 8 && alignof(le64) == 1);

}  // namespace Processor
