#pragma once

#include <bit>
#include <cstdint>
#include <memory>

namespace resizer {

// One bit per block (used, bad, already moved ...) for volumes of millions of blocks. Bit i
// is bit i mod 32 of word i / 32, which on this little-endian target is also bit i mod 8 of
// byte i / 8: the order of the ext2 and NTFS allocation bitmaps, so their processors read
// those straight into Words(). Owns its words; no locking, use it on one thread at a time.
class Bitmap {
 public:
  static_assert(std::endian::native == std::endian::little, "bit order relies on little-endian");

  // What the searches answer when there is no such bit.
  static constexpr std::uint32_t kNotFound = 0xFFFFFFFF;

  Bitmap() = default;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap() = default;

  // Bytes of words that hold `bits` bits: exactly enough whole 32-bit words.
  static std::uint64_t StorageBytes(std::uint32_t bits) {
    return ((std::uint64_t{bits} + 31) / 8) & ~std::uint64_t{3};
  }

  // Sizes the bitmap to n bits, all clear; the words are reused when n is the current size.
  // n = 0 frees them. Throws "Not enough memory".
  void Allocate(std::uint32_t n);
  // Takes the size and every bit of other.
  void Assign(const Bitmap& other);
  // Lowers the size to n (keeping the memory) and clears the last word's bits beyond it.
  void Shrink(std::uint32_t n);
  // Sets (value true) or clears the bits first to end - 1; nothing when first >= end.
  void SetRange(std::uint32_t first, std::uint32_t end, bool value);

  // False beyond the size.
  bool Test(std::uint32_t i) const { return i < size_ && (words_[i / 32] >> (i % 32) & 1); }
  void Set(std::uint32_t i);
  void Clear(std::uint32_t i);

  std::uint32_t Size() const { return size_; }
  std::uint32_t WordCount() const { return static_cast<std::uint32_t>(StorageBytes(size_) / 4); }
  std::uint32_t* Words() { return words_.get(); }
  const std::uint32_t* Words() const { return words_.get(); }

  [[noreturn]] static void ThrowBadIndex();

  // Set bits of the little-endian bit string `data` in [from, to); 0 when from >= to. The
  // caller keeps the range inside the data.
  static std::uint32_t CountSetBits(const void* data, std::uint32_t from, std::uint32_t to);
  // Position of the n-th (from 0) set bit at or after from and below min(limit, size), or
  // kNotFound.
  static std::uint32_t FindNthSetBit(const Bitmap& bitmap, std::uint32_t from, std::uint32_t n,
                                     std::uint32_t limit);
  // Position of the n-th clear bit at or after from, where every position at or beyond the
  // size counts as clear; kNotFound unless it lies below limit.
  static std::uint32_t FindNthClearBit(const Bitmap& bitmap, std::uint32_t from, std::uint32_t n,
                                       std::uint32_t limit);

 private:
  void Reallocate(std::uint32_t n);

  std::uint32_t size_ = 0;
  std::unique_ptr<std::uint32_t[]> words_;
};

}  // namespace resizer
