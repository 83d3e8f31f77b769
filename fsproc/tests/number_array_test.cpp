#include "fsproc/generic/number_array.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fsproc/generic/byte_buffer.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/upper_case.h"
#include "fsproc/tests/thrown_message.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessageText;
using resizer::NumberArray;

TEST(Log2Floor, HighestSetBit) {
  const std::pair<std::uint32_t, int> cases[] = {
      {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5000, 12}, {0x80000000, 31}, {0xFFFFFFFF, 31}};
  for (const auto& [value, log] : cases) EXPECT_EQ(resizer::Log2Floor(value), log) << value;
}

TEST(NumberArray, StorageBytes) {
  const struct {
    std::uint32_t count, maxValue, bytes;
  } cases[] = {
      {0, 5, 0},           {5, 0, 0},
      {1, 1, 8},           {1, 0xFFFFFFFF, 8},
      {2, 1, 8},           {1'000'000, 5000, 1'625'004},  // 13 bits each: about 1.6 MB, not 4 MB
      {3, 0xFFFFFFFF, 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberArray::StorageBytes(c.count, c.maxValue), c.bytes)
        << c.count << " " << c.maxValue;
  }
  EXPECT_EQ(ThrownMessageText([] { NumberArray::StorageBytes(0x40000000, 0xFFFFFFFF); }),
            "\002Not enough memory");
}

// Every width from 1 to 32, at maxima that fill the width and that barely need it, over an odd
// count so that the last element ends anywhere in its word: the storage's last words are read
// and written under ASan. Neighbours set to all ones and zeros catch a set that spills over.
TEST(NumberArray, RoundTripsEveryWidth) {
  std::mt19937 random(11);
  for (unsigned width = 1; width <= 32; ++width) {
    const std::uint32_t full = static_cast<std::uint32_t>((std::uint64_t{1} << width) - 1);
    const std::uint32_t barely = full / 2 + 1;
    for (const std::uint32_t maxValue : {full, barely}) {
      SCOPED_TRACE(testing::Message() << "width " << width << " max " << maxValue);
      const std::uint32_t count = 1001 + width;
      NumberArray array;
      array.Resize(count, maxValue);
      ASSERT_EQ(array.Width(), width);
      ASSERT_EQ(array.Mask(), full);
      std::vector<std::uint32_t> expected(count);
      for (std::uint32_t i = 0; i < count; ++i) {
        expected[i] = i % 3 == 0   ? maxValue
                      : i % 3 == 1 ? 0
                                   : random() % (std::uint64_t{maxValue} + 1);
        array.Set(i, expected[i]);
      }
      for (std::uint32_t i = count; i-- > 0;) {  // rewrite backwards over set neighbours
        expected[i] = random() % (std::uint64_t{maxValue} + 1);
        array.Set(i, expected[i]);
      }
      for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(array.Get(i), expected[i]) << i;
      if (maxValue != 0xFFFFFFFF) {
        EXPECT_EQ(ThrownMessageText([&] { array.Set(0, maxValue + 1); }),
                  "\001Internal error: invalid array value to set");
      }
    }
  }
}

TEST(NumberArray, SingleElementOfEveryWidth) {
  for (unsigned width = 1; width <= 32; ++width) {
    const std::uint32_t maxValue = static_cast<std::uint32_t>((std::uint64_t{1} << width) - 1);
    NumberArray array;
    array.Resize(1, maxValue);
    array.Set(0, maxValue);
    EXPECT_EQ(array.Get(0), maxValue) << width;
  }
}

// Width 13 at index 2 covers bits 26 to 38, across a word boundary.
TEST(NumberArray, StraddlingElementKeepsItsNeighbours) {
  NumberArray array;
  array.Resize(4, 5000);
  ASSERT_EQ(array.Width(), 13);
  array.Set(1, 5000);
  array.Set(3, 4097);
  for (std::uint32_t v = 0; v <= 5000; ++v) {
    array.Set(2, v);
    ASSERT_EQ(array.Get(2), v);
    ASSERT_EQ(array.Get(1), 5000u);
    ASSERT_EQ(array.Get(3), 4097u);
  }
}

TEST(NumberArray, ResizeClearsAndShrinkKeeps) {
  NumberArray array;
  array.Resize(10, 300);
  array.Set(9, 300);
  array.Resize(10, 300);
  EXPECT_EQ(array.Get(9), 0u);
  array.Set(4, 7);
  array.Shrink(5);
  EXPECT_EQ(array.Count(), 5u);
  EXPECT_EQ(array.Get(4), 7u);
  EXPECT_EQ(ThrownMessageText([&] { array.Shrink(6); }),
            "\001Internal error: NumberArray::Shrink only shrinks");
  array.Resize(20, 1);
  EXPECT_EQ(array.Width(), 1);
  EXPECT_EQ(array.Get(19), 0u);
}

TEST(NumberArray, BadAccess) {
  NumberArray zeros;
  zeros.Resize(10, 0);
  EXPECT_EQ(zeros.Count(), 10u);
  EXPECT_EQ(zeros.Width(), 0);
  EXPECT_EQ(zeros.Get(9), 0u);
  EXPECT_EQ(ThrownMessageText([&] { zeros.Set(3, 0); }), "");
  EXPECT_EQ(ThrownMessageText([&] { zeros.Set(3, 1); }),
            "\001Internal error: invalid array value to set");
  EXPECT_EQ(ThrownMessageText([&] { zeros.Get(10); }),
            "\001Internal error: invalid array index to get");
  EXPECT_EQ(ThrownMessageText([&] { zeros.Set(10, 0); }),
            "\001Internal error: invalid array index to set");

  NumberArray empty;
  EXPECT_EQ(ThrownMessageText([&] { empty.Get(0); }),
            "\001Internal error: attempt to get element from empty array");
  EXPECT_EQ(ThrownMessageText([&] { empty.Set(0, 0); }),
            "\001Internal error: attempt to set element in empty array");
  empty.Resize(0, 100);
  EXPECT_EQ(ThrownMessageText([&] { empty.Get(0); }),
            "\001Internal error: attempt to get element from empty array");
}

TEST(ByteBuffer, ReserveGrowsAndKeepsContent) {
  resizer::ByteBuffer buffer;
  resizer::ByteBuffer::Reserve(buffer, 0, 10);
  ASSERT_EQ(buffer.Capacity(), 10u);
  std::memcpy(buffer.Data(), "0123456789", 10);
  resizer::ByteBuffer::Reserve(buffer, 10, 10);
  EXPECT_EQ(buffer.Capacity(), 10u);
  resizer::ByteBuffer::Reserve(buffer, 10, 11);
  EXPECT_EQ(buffer.Capacity(), 20u);  // twice the used bytes
  resizer::GrowBuffer(buffer, 10, 100);
  EXPECT_EQ(buffer.Capacity(), 100u);  // the need
  EXPECT_EQ(std::memcmp(buffer.Data(), "0123456789", 10), 0);
}

TEST(ByteBuffer, FailedGrowthKeepsTheBuffer) {
  resizer::ByteBuffer buffer;
  resizer::ByteBuffer::Reserve(buffer, 0, 4);
  std::memcpy(buffer.Data(), "abcd", 4);
  EXPECT_EQ(ThrownMessageText([&] { resizer::ByteBuffer::Reserve(buffer, 4, SIZE_MAX - 4096); }),
            "\002Not enough memory");
  EXPECT_EQ(buffer.Capacity(), 4u);
  EXPECT_EQ(std::memcmp(buffer.Data(), "abcd", 4), 0);
}

TEST(UpcaseTable, MapsTheFixedRanges) {
  auto table = std::make_unique<std::array<std::uint16_t, 65536>>();
  resizer::BuildUpcaseTable(*table);
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {
      {0x0061, 0x0041}, {0x007A, 0x005A}, {0x0041, 0x0041}, {0x00FF, 0x0178}, {0x0101, 0x0100},
      {0x0100, 0x0100}, {0x012F, 0x012E}, {0x0131, 0x0131}, {0x1E95, 0x1E94}, {0x1E96, 0x1E96},
      {0x1F80, 0x1F80}, {0x1F51, 0x1F59}, {0x1F52, 0x1F52}, {0x03C2, 0x03A3}, {0x0430, 0x0410},
      {0xFF41, 0xFF21}, {0xFF5A, 0xFF3A}, {0xFF5B, 0xFF5B}, {0x0000, 0x0000}, {0xFFFF, 0xFFFF},
  };
  for (const auto& [unit, upper] : cases) EXPECT_EQ((*table)[unit], upper) << std::hex << unit;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
