#include "fsproc/generic/bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "fsproc/generic/error.h"
#include "fsproc/generic/memory_guard.h"

namespace resizer {

namespace {

const char kBadBitmapIndex[] = "\001Internal error: invalid bitmap index";
const char kShrinkOnlyShrinks[] = "\001Internal error: Bitmap::Shrink only shrinks";

constexpr std::array<std::uint8_t, 256> kByteBitCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (unsigned byte = 0; byte < 256; ++byte)
    counts[byte] = static_cast<std::uint8_t>(std::popcount(byte));
  return counts;
}();

// The low `bits` bits set; all 32 for 32 or more.
constexpr std::uint32_t LowMask(std::uint32_t bits) { return bits >= 32 ? ~0u : (1u << bits) - 1; }

// Position of the n-th set bit of a word holding more than n set bits.
std::uint32_t NthBitOfWord(std::uint32_t bits, std::uint32_t n) {
  for (; n > 0; --n) bits &= bits - 1;
  return static_cast<std::uint32_t>(std::countr_zero(bits));
}

struct SearchResult {
  std::uint32_t position;  // Bitmap::kNotFound when the range holds too few matching bits
  std::uint32_t matched;   // matching bits passed over, valid when not found
};

// Word-wise search for the n-th set (or, with `clear`, clear) bit in [from, end), from < end,
// inside the words.
SearchResult FindNthInWords(const std::uint32_t* words, std::uint32_t from, std::uint32_t end,
                            std::uint32_t n, bool clear) {
  const std::uint32_t flip = clear ? ~0u : 0u;
  const std::uint32_t lastWord = (end - 1) / 32;
  std::uint32_t word = from / 32;
  std::uint32_t bits = (words[word] ^ flip) & ~LowMask(from % 32);
  std::uint32_t matched = 0;
  for (;;) {
    if (word == lastWord) bits &= LowMask(end - word * 32);
    const auto count = static_cast<std::uint32_t>(std::popcount(bits));
    if (n - matched < count) return {word * 32 + NthBitOfWord(bits, n - matched), 0};
    matched += count;
    if (word == lastWord) return {Bitmap::kNotFound, matched};
    bits = words[++word] ^ flip;
  }
}

std::unique_ptr<std::uint32_t[]> AllocateWords(std::uint32_t bits) {
  std::unique_ptr<std::uint32_t[]> words(new (std::nothrow)
                                             std::uint32_t[Bitmap::StorageBytes(bits) / 4]);
  if (!words) ThrowNotEnoughMemory();
  return words;
}

}  // namespace

Bitmap::Bitmap(Bitmap&& other) noexcept
    : size_(std::exchange(other.size_, 0)), words_(std::move(other.words_)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (&other == this) return *this;
  size_ = std::exchange(other.size_, 0);
  words_ = std::move(other.words_);
  return *this;
}

void Bitmap::ThrowBadIndex() { throw Error(kBadBitmapIndex); }

void Bitmap::Reallocate(std::uint32_t n) {
  // Free first so that a large bitmap is never held twice; a failure leaves an empty bitmap.
  words_.reset();
  size_ = 0;
  words_ = AllocateWords(n);
  size_ = n;
}

void Bitmap::Allocate(std::uint32_t n) {
  if (n == 0) {
    words_.reset();
    size_ = 0;
    return;
  }
  if (n != size_) Reallocate(n);
  std::memset(words_.get(), 0, StorageBytes(n));
}

void Bitmap::Assign(const Bitmap& other) {
  if (&other == this) return;
  if (other.size_ == 0) {
    Allocate(0);
    return;
  }
  if (other.size_ != size_) Reallocate(other.size_);
  std::memcpy(words_.get(), other.words_.get(), StorageBytes(size_));
}

void Bitmap::Shrink(std::uint32_t n) {
  if (n > size_) throw Error(kShrinkOnlyShrinks);
  // For n a multiple of 32, n's word lies past the words in use; it is cleared all the same
  // while the old size still owns it.
  if (n / 32 < WordCount()) words_[n / 32] &= LowMask(n % 32);
  size_ = n;
}

void Bitmap::Set(std::uint32_t i) {
  if (i >= size_) ThrowBadIndex();
  words_[i / 32] |= 1u << (i % 32);
}

void Bitmap::Clear(std::uint32_t i) {
  if (i >= size_) ThrowBadIndex();
  words_[i / 32] &= ~(1u << (i % 32));
}

void Bitmap::SetRange(std::uint32_t first, std::uint32_t end, bool value) {
  if (first >= end) return;
  if (end > size_) ThrowBadIndex();
  auto put = [&](std::uint32_t i) { value ? Set(i) : Clear(i); };
  std::uint32_t i = first;
  for (; i < end && i % 8 != 0; ++i) put(i);
  const std::uint32_t wholeBytes = (end - i) / 8;
  auto* bytes = reinterpret_cast<unsigned char*>(words_.get());
  std::memset(bytes + i / 8, value ? 0xFF : 0, wholeBytes);
  for (i += wholeBytes * 8; i < end; ++i) put(i);
}

std::uint32_t Bitmap::CountSetBits(const void* data, std::uint32_t from, std::uint32_t to) {
  if (from >= to) return 0;
  const auto* bytes = static_cast<const unsigned char*>(data);
  const std::uint32_t firstByte = from / 8;
  const std::uint32_t lastByte = (to - 1) / 8;
  const auto tailMask = static_cast<unsigned char>(LowMask(to - lastByte * 8));
  unsigned char head = bytes[firstByte] & static_cast<unsigned char>(0xFF << (from % 8));
  if (firstByte == lastByte) return kByteBitCounts[head & tailMask];
  std::uint32_t count = kByteBitCounts[head];
  for (std::uint32_t byte = firstByte + 1; byte < lastByte; ++byte)
    count += kByteBitCounts[bytes[byte]];
  return count + kByteBitCounts[bytes[lastByte] & tailMask];
}

std::uint32_t Bitmap::FindNthSetBit(const Bitmap& bitmap, std::uint32_t from, std::uint32_t n,
                                    std::uint32_t limit) {
  const std::uint32_t end = std::min(limit, bitmap.size_);
  if (from >= end) return kNotFound;
  return FindNthInWords(bitmap.Words(), from, end, n, false).position;
}

std::uint32_t Bitmap::FindNthClearBit(const Bitmap& bitmap, std::uint32_t from, std::uint32_t n,
                                      std::uint32_t limit) {
  if (from >= limit) return kNotFound;
  std::uint32_t start = from;
  std::uint32_t remaining = n;
  if (from < bitmap.size_) {
    const std::uint32_t end = std::min(limit, bitmap.size_);
    const SearchResult found = FindNthInWords(bitmap.Words(), from, end, n, true);
    if (found.position != kNotFound || end == limit) return found.position;
    start = bitmap.size_;
    remaining -= found.matched;
  }
  // Past the size every position is clear.
  const std::uint64_t position = std::uint64_t{start} + remaining;
  return position < limit ? static_cast<std::uint32_t>(position) : kNotFound;
}

}  // namespace resizer
