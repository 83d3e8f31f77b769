#include "core/md5.h"

#include <string.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "core/byte_order.h"

namespace Processor {
namespace {

// Per-step shift amounts, four for each round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// One of the 64 steps, with its round function, message word and shift fixed at compile time so
// the whole block unrolls into straight-line code.
template <int kStep>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const uint8_t* block) {
  constexpr int kRound = kStep / 16;
  constexpr int kWord = kRound == 0   ? kStep
                        : kRound == 1 ? (5 * kStep + 1) % 16
                        : kRound == 2 ? (3 * kStep + 5) % 16
                                      : (7 * kStep) % 16;
  // The constant and the message word go into a first, off the chain through b; in the second
  // round the two halves of the selection are added apart (they share no set bit), so the half
  // without b is summed before b is known.
  a += kSine[kStep] + LoadLe<uint32_t>(block + 4 * kWord);
  if constexpr (kRound == 0)
    a += d ^ (b & (c ^ d));
  else if constexpr (kRound == 1)
    a += (c & ~d) + (b & d);
  else if constexpr (kRound == 2)
    a += b ^ c ^ d;
  else
    a += c ^ (b | ~d);
  a = b + std::rotl(a, kShift[kRound][kStep % 4]);
}

// The four state words rotate by one place each step; four steps bring them back.
template <int kFirst>
inline void FourSteps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint8_t* block) {
  Step<kFirst>(a, b, c, d, block);
  Step<kFirst + 1>(d, a, b, c, block);
  Step<kFirst + 2>(c, d, a, b, block);
  Step<kFirst + 3>(b, c, d, a, block);
}

template <int... kGroup>
inline void AllSteps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint8_t* block,
                     std::integer_sequence<int, kGroup...>) {
  (FourSteps<4 * kGroup>(a, b, c, d, block), ...);
}

}  // namespace

MD5::MD5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void MD5::Transform(const uint8_t block[kBlockSize]) {
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  AllSteps(a, b, c, d, block, std::make_integer_sequence<int, 16>());
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void MD5::Update(const void* data, size_t count) {
  if (count == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t filled = byte_count_ % kBlockSize;
  byte_count_ += count;
  if (filled != 0) {
    const size_t take = std::min(count, kBlockSize - filled);
    std::memcpy(buffer_ + filled, bytes, take);
    bytes += take;
    count -= take;
    if (filled + take < kBlockSize) return;
    Transform(buffer_);
  }
  for (; count >= kBlockSize; bytes += kBlockSize, count -= kBlockSize) Transform(bytes);
  if (count != 0) std::memcpy(buffer_, bytes, count);
}

void MD5::Final(uint8_t out[kDigestSize]) {
  uint8_t length_bits[8];
  StoreLe<uint64_t>(length_bits, byte_count_ * 8);
  static constexpr uint8_t kPadding[kBlockSize] = {0x80};
  const size_t filled = byte_count_ % kBlockSize;
  const size_t pad = filled < 56 ? 56 - filled : 120 - filled;
  Update(kPadding, pad);
  Update(length_bits, sizeof length_bits);
  for (int i = 0; i < 4; ++i) StoreLe<uint32_t>(out + 4 * i, state_[i]);
  explicit_bzero(state_, sizeof state_);
  explicit_bzero(buffer_, sizeof buffer_);
  byte_count_ = 0;
}

}  // namespace Processor
