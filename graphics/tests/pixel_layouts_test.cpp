#include "graphics/pixel_layouts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace VELMORA_TEST_FILE {

namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr int kSlack = 8;

// Runs of every count 0-9 at every offset 0-3 from a 4-byte boundary, against per-pixel stores.
template <class Layout>
void CheckRuns(typename Layout::Pixel pixel) {
  constexpr int bpp = Layout::bytesPerPixel;
  std::mt19937 random(7);
  for (int offset = 0; offset < 4; ++offset) {
    for (uint32_t count = 0; count < 10; ++count) {
      SCOPED_TRACE(::testing::Message() << "offset " << offset << " count " << count);
      alignas(16) uint8_t runBuffer[64];
      alignas(16) uint8_t pixelBuffer[64];
      for (size_t i = 0; i < sizeof runBuffer; ++i) runBuffer[i] = static_cast<uint8_t>(random());
      std::memcpy(pixelBuffer, runBuffer, sizeof runBuffer);
      const int start = kSlack + offset;
      const int end = start + int(count) * bpp;
      for (int i = 0; i < start; ++i) runBuffer[i] = pixelBuffer[i] = kGuard;
      for (int i = end; i < int(sizeof runBuffer); ++i) runBuffer[i] = pixelBuffer[i] = kGuard;
      const std::vector<uint8_t> before(runBuffer, runBuffer + sizeof runBuffer);

      Layout::fillRun(runBuffer + start, count, pixel);
      for (uint32_t i = 0; i < count; ++i) Layout::storePixel(pixelBuffer + start + i * bpp, pixel);
      ASSERT_EQ(0, std::memcmp(runBuffer, pixelBuffer, sizeof runBuffer)) << "fill";

      std::memcpy(runBuffer, before.data(), sizeof runBuffer);
      std::memcpy(pixelBuffer, before.data(), sizeof runBuffer);
      Layout::invertRun(runBuffer + start, count);
      for (uint32_t i = 0; i < count; ++i) {
        uint8_t* at = pixelBuffer + start + i * bpp;
        Layout::storePixel(at, static_cast<typename Layout::Pixel>(~Layout::loadPixel(at)));
      }
      ASSERT_EQ(0, std::memcmp(runBuffer, pixelBuffer, sizeof runBuffer)) << "invert";
      // Inverting flips every byte of the run and nothing else.
      for (int i = 0; i < int(sizeof runBuffer); ++i) {
        const bool inRun = i >= start && i < end;
        ASSERT_EQ(runBuffer[i], inRun ? uint8_t(~before[i]) : before[i]) << i;
      }
    }
  }
}

TEST(PixelLayouts, RunsEqualPerPixelStoresAndKeepTheGuards) {
  CheckRuns<GrSurface8>(0x3C);
  CheckRuns<GrSurface16>(0x1234);
  CheckRuns<GrSurface24>(0x563412);
  CheckRuns<GrSurface32>(0x89ABCDEF);
}

TEST(PixelLayouts, TwentyFourBitPixelsStoreTheSameBytesAtOddAndEvenAddresses) {
  alignas(4) uint8_t buffer[8];
  for (int offset : {0, 1, 2, 3}) {
    std::memset(buffer, kGuard, sizeof buffer);
    GrSurface24::storePixel(buffer + offset, 0xFF563412);
    EXPECT_EQ(buffer[offset], 0x12);
    EXPECT_EQ(buffer[offset + 1], 0x34);
    EXPECT_EQ(buffer[offset + 2], 0x56);
    EXPECT_EQ(buffer[offset + 3], kGuard) << "the byte after the pixel";
    EXPECT_EQ(GrSurface24::loadPixel(buffer + offset), 0x563412u);
  }
}

TEST(PixelLayouts, ThirtyTwoBitInvertFlipsTheTopByte) {
  alignas(4) uint8_t buffer[4] = {0x12, 0x34, 0x56, 0x00};
  GrSurface32::invertRun(buffer, 1);
  EXPECT_EQ(GrSurface32::loadPixel(buffer), 0xFFA9CBEDu);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
