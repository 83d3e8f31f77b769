#include "fsproc/generic/aligned_sectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "fsproc/generic/error.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::AlignedSectors;

TEST(AlignedSectors, AlignsToTheSectorSizeRoundedUpToAPowerOfTwo) {
  struct Case {
    uint32_t sectorSize;
    uintptr_t alignment;
  };
  const Case cases[] = {{512, 512}, {4096, 4096}, {520, 1024}, {2352, 4096}, {1, 16}, {0, 16}};
  for (const Case& c : cases) {
    AlignedSectors buffer(c.sectorSize, 3 * 4096);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % c.alignment, 0u) << c.sectorSize;
    EXPECT_EQ(buffer.size(), 3u * 4096);
  }
}

TEST(AlignedSectors, ZeroFillIsAskedFor) {
  // A dirtied and freed buffer of the same size makes reuse of its memory likely.
  { AlignedSectors(512, 8192).data()[100] = 0xA5; }
  AlignedSectors zeros(512, 8192, AlignedSectors::Fill::kZeros);
  EXPECT_TRUE(
      std::all_of(zeros.data(), zeros.data() + zeros.size(), [](uint8_t b) { return b == 0; }));
}

TEST(AlignedSectors, ImpossibleSizeIsNotEnoughMemory) {
  try {
    AlignedSectors buffer(512, size_t{1} << 62);
    FAIL() << "allocated";
  } catch (const resizer::Error& error) {
    EXPECT_EQ(error.Message(), resizer::kNotEnoughMemory);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
