#include "core/byte_order.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

namespace {

using Processor::be32;
using Processor::le16;
using Processor::le32;
using Processor::le64;

// A stored record declared with field types: no padding, fixed byte order.
struct Header {
  le32 magic;
  le16 version;
  le64 length;
  be32 checksum;
};
static_assert(sizeof(Header) == 18);

TEST(ByteOrder, FieldsStoreTheirBytesInTheirOwnOrder) {
  Header h;
  h.magic = 0x94e18a2bu;
  h.version = 0x0102;
  h.length = 0x1122334455667788ull;
  h.checksum = 0xA1B2C3D4u;
  const uint8_t expected[18] = {0x2b, 0x8a, 0xe1, 0x94, 0x02, 0x01, 0x88, 0x77, 0x66,
                                0x55, 0x44, 0x33, 0x22, 0x11, 0xA1, 0xB2, 0xC3, 0xD4};
  EXPECT_EQ(std::memcmp(&h, expected, sizeof expected), 0);
  EXPECT_EQ(uint32_t(h.magic), 0x94e18a2bu);
  EXPECT_EQ(uint64_t(h.length), 0x1122334455667788ull);
  EXPECT_EQ(uint32_t(h.checksum), 0xA1B2C3D4u);
}

TEST(ByteOrder, LoadsFromUnalignedBytes) {
  const uint8_t bytes[] = {0xFF, 0x57, 0x50, 0x41, 0x44, 0x00};
  EXPECT_EQ(Processor::LoadLe<uint32_t>(bytes + 1), 0x44415057u);
  EXPECT_EQ(Processor::LoadBe<uint32_t>(bytes + 1), 0x57504144u);
  uint8_t out[3] = {};
  Processor::StoreLe<uint16_t>(out + 1, 0xBEEF);
  EXPECT_EQ(out[1], 0xEF);
  EXPECT_EQ(out[2], 0xBE);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
