#pragma once
// Pixel layouts: how many bytes a pixel takes and how single pixels and runs of equal pixels are
// stored and inverted. Every multi-byte access goes through memcpy, since 16- and 24-bit pixels
// meet odd addresses; runs are written with aligned 32-bit words where the layout allows, and
// leave the same bytes as pixel-by-pixel stores.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace GrStore {

inline void put8(uint8_t* at, uint32_t v) { *at = static_cast<uint8_t>(v); }
inline void put16(uint8_t* at, uint32_t v) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  std::memcpy(at, bytes, 2);
}
inline void put32(uint8_t* at, uint32_t v) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  std::memcpy(at, bytes, 4);
}
inline uint32_t get16(const uint8_t* at) { return at[0] | (uint32_t{at[1]} << 8); }
inline uint32_t get32(const uint8_t* at) {
  uint8_t bytes[4];
  std::memcpy(bytes, at, 4);
  return bytes[0] | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
         (uint32_t{bytes[3]} << 24);
}
inline bool aligned4(const uint8_t* at) { return (reinterpret_cast<uintptr_t>(at) & 3) == 0; }

// Stores count little-endian words; longer runs at aligned addresses on little-endian hosts
// through the C library's word fill, which runs as fast as memset. Short runs (borders, the sides
// of a framed area) cost less stored directly than the call.
inline void fillWords(uint8_t* at, uint32_t count, uint32_t word) {
  constexpr uint32_t kShortRun = 16;
  if constexpr (std::endian::native == std::endian::little && sizeof(wchar_t) == 4) {
    if (count >= kShortRun && aligned4(at)) {
      std::wmemset(reinterpret_cast<wchar_t*>(at), static_cast<wchar_t>(word), count);
      return;
    }
  }
  if constexpr (std::endian::native == std::endian::little) {
    // Word pairs, the last one ending the run (overlapping the one before for an odd count).
    if (count >= 2) {
      const uint64_t pair = uint64_t{word} | (uint64_t{word} << 32);
      uint8_t* const end = at + size_t{count} * 4;
      for (; at + 8 < end; at += 8) std::memcpy(at, &pair, 8);
      std::memcpy(end - 8, &pair, 8);
      return;
    }
  }
  for (; count > 0; --count, at += 4) put32(at, word);
}

// Complements `length` bytes: a leading byte and 16-bit word up to 4-byte alignment, whole 32-bit
// words, then the remaining word and byte.
inline void invertBytes(uint8_t* at, size_t length) {
  if (length >= 4) {
    if (reinterpret_cast<uintptr_t>(at) & 1) {
      *at = static_cast<uint8_t>(~*at);
      ++at;
      --length;
    }
    if (reinterpret_cast<uintptr_t>(at) & 2) {
      put16(at, ~get16(at));
      at += 2;
      length -= 2;
    }
    for (; length >= 4; length -= 4, at += 4) put32(at, ~get32(at));
  }
  if (length >= 2) {
    put16(at, ~get16(at));
    at += 2;
    length -= 2;
  }
  if (length == 1) *at = static_cast<uint8_t>(~*at);
}

}  // namespace GrStore

struct GrSurface8 {
  using Pixel = uint8_t;
  static constexpr int bytesPerPixel = 1;
  static constexpr Pixel allOnes = 0xFF;
  static void storePixel(uint8_t* at, Pixel pixel) { *at = pixel; }
  static Pixel loadPixel(const uint8_t* at) { return *at; }
  static void fillRun(uint8_t* at, uint32_t count, Pixel pixel) { std::memset(at, pixel, count); }
  static void invertRun(uint8_t* at, uint32_t count) { GrStore::invertBytes(at, count); }
};

struct GrSurface16 {
  using Pixel = uint16_t;
  static constexpr int bytesPerPixel = 2;
  static constexpr Pixel allOnes = 0xFFFF;
  static void storePixel(uint8_t* at, Pixel pixel) { GrStore::put16(at, pixel); }
  static Pixel loadPixel(const uint8_t* at) { return static_cast<Pixel>(GrStore::get16(at)); }
  static void fillRun(uint8_t* at, uint32_t count, Pixel pixel) {
    if (count == 0) return;
    if (!GrStore::aligned4(at)) {
      GrStore::put16(at, pixel);
      at += 2;
      --count;
    }
    const uint32_t pair = pixel | (uint32_t{pixel} << 16);
    GrStore::fillWords(at, count / 2, pair);
    if (count & 1) GrStore::put16(at + (count & ~1u) * 2, pixel);
  }
  static void invertRun(uint8_t* at, uint32_t count) {
    GrStore::invertBytes(at, size_t{count} * 2);
  }
};

struct GrSurface24 {
  using Pixel = uint32_t;
  static constexpr int bytesPerPixel = 3;
  static constexpr Pixel allOnes = 0xFFFFFFFF;
  // Bits 0-7 always at the lowest address: a byte and a word at an odd address, a word and a
  // byte at an even one.
  static void storePixel(uint8_t* at, Pixel pixel) {
    if (reinterpret_cast<uintptr_t>(at) & 1) {
      GrStore::put8(at, pixel);
      GrStore::put16(at + 1, pixel >> 8);
    } else {
      GrStore::put16(at, pixel);
      GrStore::put8(at + 2, pixel >> 16);
    }
  }
  static Pixel loadPixel(const uint8_t* at) {
    return at[0] | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16);
  }
  static void fillRun(uint8_t* at, uint32_t count, Pixel pixel) {
    size_t length = size_t{count} * 3;
    // The byte that the pixel pattern has at any address: the run starts with pixel byte 0.
    const uint8_t bytes[3] = {static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 8),
                              static_cast<uint8_t>(pixel >> 16)};
    size_t phase = 0;
    auto byteAt = [&](size_t offset) { return bytes[(phase + offset) % 3]; };
    if (length >= 4) {
      if (reinterpret_cast<uintptr_t>(at) & 1) {
        *at++ = byteAt(0);
        phase = (phase + 1) % 3;
        --length;
      }
      if (reinterpret_cast<uintptr_t>(at) & 2) {
        GrStore::put16(at, byteAt(0) | (uint32_t{byteAt(1)} << 8));
        phase = (phase + 2) % 3;
        at += 2;
        length -= 2;
      }
      // Three aligned words repeat the three pixel bytes; the pattern advances one byte a word.
      uint32_t words[3];
      for (int w = 0; w < 3; ++w) {
        words[w] = byteAt(4 * w) | (uint32_t{byteAt(4 * w + 1)} << 8) |
                   (uint32_t{byteAt(4 * w + 2)} << 16) | (uint32_t{byteAt(4 * w + 3)} << 24);
      }
      int w = 0;
      for (; length >= 4; length -= 4, at += 4) {
        GrStore::put32(at, words[w]);
        phase = (phase + 1) % 3;
        w = w == 2 ? 0 : w + 1;
      }
    }
    if (length >= 2) {
      GrStore::put16(at, byteAt(0) | (uint32_t{byteAt(1)} << 8));
      phase = (phase + 2) % 3;
      at += 2;
      length -= 2;
    }
    if (length == 1) *at = byteAt(0);
  }
  static void invertRun(uint8_t* at, uint32_t count) {
    GrStore::invertBytes(at, size_t{count} * 3);
  }
};

struct GrSurface32 {
  using Pixel = uint32_t;
  static constexpr int bytesPerPixel = 4;
  static constexpr Pixel allOnes = 0xFFFFFFFF;
  static void storePixel(uint8_t* at, Pixel pixel) { GrStore::put32(at, pixel); }
  static Pixel loadPixel(const uint8_t* at) { return GrStore::get32(at); }
  static void fillRun(uint8_t* at, uint32_t count, Pixel pixel) {
    GrStore::fillWords(at, count, pixel);
  }
  static void invertRun(uint8_t* at, uint32_t count) {
    GrStore::invertBytes(at, size_t{count} * 4);
  }
};
