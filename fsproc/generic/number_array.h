#pragma once

#include <cstdint>
#include <memory>

namespace resizer {

// floor(log2 v): the position of the highest set bit; 0 for 0 and 1.
std::uint8_t Log2Floor(std::uint32_t v);

// One small number per block (a remap table, a FAT, a chain index), each stored in just the
// bits its maximum needs: a million elements of maximum 5000 take 13 bits each. Elements are
// packed from bit 0 upward and may straddle two words. Owns its storage; no locking.
class NumberArray {
 public:
  NumberArray() = default;
  NumberArray(const NumberArray&) = delete;
  NumberArray& operator=(const NumberArray&) = delete;
  NumberArray(NumberArray&& other) noexcept;
  NumberArray& operator=(NumberArray&& other) noexcept;
  ~NumberArray() = default;

  // Bytes of storage for n elements of at most maxValue: always at least one whole word past
  // the last element's first word, so an element is read as one 64-bit span. 0 for n or
  // maxValue 0; "Not enough memory" when it exceeds 32 bits.
  static std::uint32_t StorageBytes(std::uint32_t n, std::uint32_t maxValue);

  // n elements of at most maxValue, all 0; the storage is reused when the shape is unchanged.
  // With n or maxValue 0 no storage is kept and the n elements read 0.
  void Resize(std::uint32_t n, std::uint32_t maxValue);
  // Lowers the count to n, keeping the storage.
  void Shrink(std::uint32_t n);

  std::uint32_t Get(std::uint32_t i) const;
  void Set(std::uint32_t i, std::uint32_t v);

  std::uint32_t Count() const { return count_; }
  std::uint8_t Width() const { return width_; }
  std::uint32_t Mask() const { return mask_; }
  std::uint32_t MaxValue() const { return maxValue_; }

  [[noreturn]] void ThrowBadGetIndex() const;
  [[noreturn]] void ThrowBadSetIndex() const;
  [[noreturn]] static void ThrowBadValue();

 private:
  void Reallocate(std::uint32_t n, std::uint32_t maxValue);

  std::uint32_t count_ = 0;
  std::uint8_t width_ = 0;
  std::uint32_t mask_ = 0;
  std::uint32_t maxValue_ = 0;
  std::unique_ptr<std::uint32_t[]> storage_;
};

}  // namespace resizer
