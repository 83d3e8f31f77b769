#pragma once
// The source data of the throughput benchmarks: 1 MiB blocks of text-like bytes, random bytes
// (as already compressed data looks) or zeros, in a repeating cycle, from one seeded generator so
// that every run codes the same bytes.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <random>
#include <vector>

namespace bench {

enum class Fill { kText, kRandom, kZeros };

inline constexpr size_t kMixedBlock = size_t(1) << 20;

inline void FillMixedBlock(Fill fill, uint8_t* block, std::mt19937_64& random) {
  static const char* const kWords[] = {"the ",  "disk ", "image ",  "partition ",
                                       "of ",   "and ",  "sector ", "backup ",
                                       "file ", "\r\n",  "data ",   "volume "};
  switch (fill) {
    case Fill::kText:
      for (size_t at = 0; at < kMixedBlock;) {
        const char* word = kWords[random() % std::size(kWords)];
        const size_t length = std::min(std::strlen(word), kMixedBlock - at);
        std::memcpy(block + at, word, length);
        at += length;
      }
      break;
    case Fill::kRandom:
      for (size_t i = 0; i < kMixedBlock; i += 8) {
        const uint64_t value = random();
        std::memcpy(block + i, &value, 8);
      }
      break;
    case Fill::kZeros:
      std::memset(block, 0, kMixedBlock);
      break;
  }
}

// size is a multiple of kMixedBlock.
inline std::vector<uint8_t> MixedBytes(size_t size, std::initializer_list<Fill> cycle,
                                       uint64_t seed = 2024) {
  std::vector<uint8_t> data(size);
  std::mt19937_64 random(seed);
  const std::vector<Fill> kinds(cycle);
  for (size_t block = 0; block < size / kMixedBlock; ++block)
    FillMixedBlock(kinds[block % kinds.size()], data.data() + block * kMixedBlock, random);
  return data;
}

}  // namespace bench
