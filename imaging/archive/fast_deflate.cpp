#include "imaging/archive/fast_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/generic/error.h"

namespace resizer {
namespace {

const char kDestinationTooSmall[] =
    "\001Internal error: FastZipCompressor destination buffer too small";

constexpr size_t kStoredBlockSize = 65535;
constexpr size_t kStoredBlockOverhead = 5;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 258;
constexpr size_t kMaxDistance = 32768;
// A 3-byte match saves little, and at long distances its distance code costs more than the
// three literals it replaces.
constexpr size_t kMaxShortMatchDistance = 16384;
constexpr unsigned kHashBits = 15;
constexpr uint32_t kHashMask = (1u << kHashBits) - 1;

// A code in stream order: the first bit to send is bit 0.
struct Code {
  uint32_t bits;
  uint32_t length;
};

constexpr uint32_t Reverse(uint32_t code, uint32_t length) {
  uint32_t reversed = 0;
  for (uint32_t i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
  return reversed;
}

// The fixed literal/length code: Huffman codes go out most significant bit first.
constexpr Code FixedSymbol(uint32_t symbol) {
  if (symbol < 144) return {Reverse(0x30 + symbol, 8), 8};
  if (symbol < 256) return {Reverse(0x190 + symbol - 144, 9), 9};
  if (symbol < 280) return {Reverse(symbol - 256, 7), 7};
  return {Reverse(0xC0 + symbol - 280, 8), 8};
}

constexpr std::array<Code, 256> kLiteralCodes = [] {
  std::array<Code, 256> codes{};
  for (uint32_t i = 0; i < 256; ++i) codes[i] = FixedSymbol(i);
  return codes;
}();

// The length symbol with its extra bits appended, for every match length.
constexpr std::array<Code, kMaxMatch + 1> kLengthCodes = [] {
  constexpr uint32_t kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  constexpr uint32_t kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  std::array<Code, kMaxMatch + 1> codes{};
  for (uint32_t length = kMinMatch; length <= kMaxMatch; ++length) {
    uint32_t index = 28;
    while (kBase[index] > length) --index;
    Code symbol = FixedSymbol(257 + index);
    codes[length] = {symbol.bits | ((length - kBase[index]) << symbol.length),
                     symbol.length + kExtra[index]};
  }
  return codes;
}();

constexpr std::array<uint32_t, 30> kDistanceSymbols = [] {
  std::array<uint32_t, 30> codes{};
  for (uint32_t i = 0; i < 30; ++i) codes[i] = Reverse(i, 5);
  return codes;
}();

// The 5-bit distance symbol and its extra bits, as one code.
inline Code DistanceCode(uint32_t distance) {
  uint32_t offset = distance - 1;
  if (offset < 4) return {kDistanceSymbols[offset], 5};
  uint32_t top = std::bit_width(offset) - 1;  // 2..14
  uint32_t extraBits = top - 1;
  uint32_t symbol = 2 * top + ((offset >> extraBits) & 1);
  uint32_t extra = offset & ((1u << extraBits) - 1);
  return {kDistanceSymbols[symbol] | (extra << 5), 5 + extraBits};
}

inline uint32_t Hash(const uint8_t* at) {
  return ((uint32_t(at[0]) << 10) ^ (uint32_t(at[1]) << 5) ^ at[2]) & kHashMask;
}

// Slides the hash one position on; next is the third byte of the new position.
inline uint32_t RollHash(uint32_t hash, uint8_t next) { return ((hash << 5) ^ next) & kHashMask; }

inline uint64_t Load64(const uint8_t* at) {
  uint64_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The length of the common run of earlier and current, whose first kMinMatch bytes are known
// to match, up to limit.
inline size_t MatchLength(const uint8_t* earlier, const uint8_t* current, size_t limit) {
  size_t length = kMinMatch;
  while (length + 8 <= limit) {
    uint64_t difference = Load64(earlier + length) ^ Load64(current + length);
    if (difference != 0) {
      int sameBits = std::endian::native == std::endian::little ? std::countr_zero(difference)
                                                                : std::countl_zero(difference);
      return length + size_t(sameBits) / 8;
    }
    length += 8;
  }
  while (length < limit && earlier[length] == current[length]) ++length;
  return length;
}

// Collects bits least significant first and moves whole bytes out after every symbol, so at
// most 7 bits wait between symbols and a symbol (at most 31 bits) always fits.
class BitWriter {
 public:
  BitWriter(uint8_t* out, uint8_t* end) : out_(out), end_(end) {}

  void Put(Code code) {
    pending_ |= uint64_t(code.bits) << count_;
    count_ += code.length;
  }

  void FlushBytes() {
    size_t whole = count_ / 8;
    if (out_ + sizeof pending_ <= end_) {
      Processor::StoreLe<uint64_t>(out_, pending_);
      out_ += whole;
    } else {
      for (size_t i = 0; i < whole; ++i) *out_++ = uint8_t(pending_ >> (8 * i));
    }
    pending_ >>= 8 * whole;  // whole is at most 5: never a full-width shift
    count_ -= uint32_t(8 * whole);
  }

  // Pads the last byte with zero bits.
  void Finish() {
    count_ = (count_ + 7) & ~7u;
    FlushBytes();
  }

  uint8_t* position() const { return out_; }

 private:
  uint8_t* out_;
  uint8_t* const end_;
  uint64_t pending_ = 0;
  uint32_t count_ = 0;
};

inline void PutMatch(BitWriter& writer, size_t length, size_t distance) {
  writer.Put(kLengthCodes[length]);
  writer.Put(DistanceCode(uint32_t(distance)));
}

// Enters in the hash table the positions of a match that ended before end, up to the last one
// before end whose three bytes lie inside the source. For a run that repeats itself (distance
// below length) only its last period is entered: the earlier positions would be found again
// at a shorter distance anyway.
inline void EnterMatch(uint16_t* table, const uint8_t* source, size_t sourceLength, size_t end,
                       size_t matched, size_t distance) {
  size_t tail = matched - kMinMatch;
  if (tail >= distance) tail %= distance;
  size_t position = end - tail - kMinMatch;
  size_t last = std::min(end - 1, sourceLength - kMinMatch);
  uint32_t hash = Hash(source + position);
  for (;;) {
    table[hash] = uint16_t(position);
    if (position == last) return;
    ++position;
    hash = RollHash(hash, source[position + 2]);
  }
}

// Writes the single fixed-Huffman block at out. Returns the end of the block, or null when the
// block reached limit and the source should go out as stored blocks.
uint8_t* EncodeFixedBlock(const uint8_t* source, size_t length, uint8_t* out, uint8_t* end,
                          const uint8_t* limit) {
  BitWriter writer(out, end);
  writer.Put({3, 3});  // BFINAL = 1, BTYPE = 01 (fixed Huffman)
  writer.Put(kLiteralCodes[source[0]]);
  size_t position = 1;
  if (length > kMinMatch) {
    // Every entry starts as the source start. An entry is only a hint (the hash keeps 5 bits of
    // the first byte, and positions are kept modulo 65536): candidates are compared byte by byte.
    uint16_t table[size_t(1) << kHashBits] = {};
    uint32_t hash = Hash(source + position);
    while (position + kMinMatch <= length) {
      size_t distance = uint16_t(position - table[hash]);
      size_t matched = 0;
      if (distance >= 1 && distance <= kMaxDistance) {
        const uint8_t* earlier = source + position - distance;
        const uint8_t* current = source + position;
        if (earlier[0] == current[0] && earlier[1] == current[1] && earlier[2] == current[2]) {
          matched = MatchLength(earlier, current, std::min(kMaxMatch, length - position));
          if (matched == kMinMatch && distance > kMaxShortMatchDistance) matched = 0;
        }
      }
      if (matched != 0) {
        PutMatch(writer, matched, distance);
        position += matched;
        EnterMatch(table, source, length, position, matched, distance);
        if (position + kMinMatch <= length) hash = Hash(source + position);
      } else {
        table[hash] = uint16_t(position);
        writer.Put(kLiteralCodes[source[position]]);
        ++position;
        if (position + kMinMatch <= length) hash = RollHash(hash, source[position + 2]);
      }
      writer.FlushBytes();
      if (writer.position() >= limit) return nullptr;
    }
  }
  while (position < length) writer.Put(kLiteralCodes[source[position++]]);
  writer.Put({0, 7});  // end of block
  writer.Finish();
  return writer.position();
}

// Writes the source as stored blocks of at most 65535 bytes; the last one is marked final.
uint8_t* EncodeStoredBlocks(const uint8_t* source, size_t length, uint8_t* out) {
  do {
    size_t size = std::min(length, kStoredBlockSize);
    bool last = size == length;
    out[0] = last ? 1 : 0;
    Processor::StoreLe<uint16_t>(out + 1, uint16_t(size));
    Processor::StoreLe<uint16_t>(out + 3, uint16_t(~size));
    std::memcpy(out + kStoredBlockOverhead, source, size);
    out += kStoredBlockOverhead + size;
    source += size;
    length -= size;
  } while (length != 0);
  return out;
}

}  // namespace

size_t FastZipEncode(const uint8_t* source, size_t length, uint8_t* destination, size_t capacity) {
  if (capacity < FastZipBound(length)) throw Error(kDestinationTooSmall);
  destination[0] = 0x78;  // deflate, 32 KiB window
  destination[1] = 0x01;  // fastest level, no dictionary; makes the header a multiple of 31
  uint8_t* out = destination + 2;
  if (length == 0) {
    out[0] = 0x03;  // a final fixed block holding only the end-of-block code
    out[1] = 0x00;
    out += 2;
  } else {
    // Stored blocks would take length + 5 per block; stop the Huffman block a little before.
    const uint8_t* limit =
        destination + 4 + length + kStoredBlockOverhead * ((length - 1) / kStoredBlockSize);
    uint8_t* end = EncodeFixedBlock(source, length, out, destination + capacity, limit);
    out = end ? end : EncodeStoredBlocks(source, length, out);
  }
  Processor::StoreBe<uint32_t>(out, uint32_t(adler32_z(1, source, length)));
  return size_t(out + 4 - destination);
}

}  // namespace resizer
