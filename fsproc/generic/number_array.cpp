#include "fsproc/generic/number_array.h"

#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "fsproc/generic/error.h"
#include "fsproc/generic/memory_guard.h"

namespace resizer {

namespace {

const char kGetFromEmpty[] = "\001Internal error: attempt to get element from empty array";
const char kBadGetIndex[] = "\001Internal error: invalid array index to get";
const char kSetInEmpty[] = "\001Internal error: attempt to set element in empty array";
const char kBadSetIndex[] = "\001Internal error: invalid array index to set";
const char kBadValue[] = "\001Internal error: invalid array value to set";
const char kShrinkOnlyShrinks[] = "\001Internal error: NumberArray::Shrink only shrinks";

std::uint8_t BitLength(std::uint32_t v) { return v == 0 ? 0 : Log2Floor(v) + 1; }

}  // namespace

std::uint8_t Log2Floor(std::uint32_t v) {
  return v <= 1 ? 0 : static_cast<std::uint8_t>(31 - std::countl_zero(v));
}

NumberArray::NumberArray(NumberArray&& other) noexcept
    : count_(std::exchange(other.count_, 0)),
      width_(std::exchange(other.width_, 0)),
      mask_(std::exchange(other.mask_, 0)),
      maxValue_(std::exchange(other.maxValue_, 0)),
      storage_(std::move(other.storage_)) {}

NumberArray& NumberArray::operator=(NumberArray&& other) noexcept {
  if (&other == this) return *this;
  count_ = std::exchange(other.count_, 0);
  width_ = std::exchange(other.width_, 0);
  mask_ = std::exchange(other.mask_, 0);
  maxValue_ = std::exchange(other.maxValue_, 0);
  storage_ = std::move(other.storage_);
  return *this;
}

std::uint32_t NumberArray::StorageBytes(std::uint32_t n, std::uint32_t maxValue) {
  if (n == 0 || maxValue == 0) return 0;
  const std::uint64_t lastBit = std::uint64_t{BitLength(maxValue)} * (n - 1);
  const std::uint64_t bytes = (lastBit / 8 + 8) & ~std::uint64_t{3};
  if (bytes > 0xFFFFFFFF) ThrowNotEnoughMemory();
  return static_cast<std::uint32_t>(bytes);
}

void NumberArray::Reallocate(std::uint32_t n, std::uint32_t maxValue) {
  const std::uint32_t bytes = StorageBytes(n, maxValue);
  // Free first so that a large array is never held twice; a failure leaves an empty array.
  storage_.reset();
  count_ = 0;
  width_ = 0;
  mask_ = 0;
  maxValue_ = 0;
  storage_.reset(new (std::nothrow) std::uint32_t[bytes / 4]);
  if (!storage_) ThrowNotEnoughMemory();
  count_ = n;
  maxValue_ = maxValue;
  width_ = BitLength(maxValue);
  mask_ = static_cast<std::uint32_t>((std::uint64_t{1} << width_) - 1);
}

void NumberArray::Resize(std::uint32_t n, std::uint32_t maxValue) {
  if (n == 0 || maxValue == 0) {
    storage_.reset();
    width_ = 0;
    mask_ = 0;
    maxValue_ = 0;
    count_ = n;
    return;
  }
  if (n != count_ || maxValue != maxValue_) Reallocate(n, maxValue);
  std::memset(storage_.get(), 0, StorageBytes(n, maxValue));
}

void NumberArray::Shrink(std::uint32_t n) {
  if (n > count_) throw Error(kShrinkOnlyShrinks);
  count_ = n;
}

// The storage always extends at least one word past the word that holds an element's first
// bit, so the two words read or written here lie inside it.
std::uint32_t NumberArray::Get(std::uint32_t i) const {
  if (i >= count_) ThrowBadGetIndex();
  if (width_ == 0) return 0;
  const std::uint64_t position = std::uint64_t{i} * width_;
  std::uint64_t span;
  std::memcpy(&span, storage_.get() + position / 32, sizeof span);
  return static_cast<std::uint32_t>(span >> (position % 32)) & mask_;
}

void NumberArray::Set(std::uint32_t i, std::uint32_t v) {
  if (i >= count_) ThrowBadSetIndex();
  if (v > maxValue_) ThrowBadValue();
  if (width_ == 0) return;
  const std::uint64_t position = std::uint64_t{i} * width_;
  std::uint32_t* word = storage_.get() + position / 32;
  const unsigned shift = position % 32;
  const std::uint64_t mask = std::uint64_t{mask_} << shift;
  const std::uint64_t value = std::uint64_t{v} << shift;
  word[0] = (word[0] & ~static_cast<std::uint32_t>(mask)) | static_cast<std::uint32_t>(value);
  // Write the next word only when the element straddles into it.
  if ((mask >> 32) != 0) {
    word[1] = (word[1] & ~static_cast<std::uint32_t>(mask >> 32)) |
              static_cast<std::uint32_t>(value >> 32);
  }
}

void NumberArray::ThrowBadGetIndex() const {
  throw Error(count_ == 0 ? kGetFromEmpty : kBadGetIndex);
}

void NumberArray::ThrowBadSetIndex() const {
  throw Error(count_ == 0 ? kSetInEmpty : kBadSetIndex);
}

void NumberArray::ThrowBadValue() { throw Error(kBadValue); }

}  // namespace resizer
