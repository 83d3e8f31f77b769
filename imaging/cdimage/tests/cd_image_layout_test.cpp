// Where a session puts its parts: the first session's map, records at sector ends, and padding.

#include <gtest/gtest.h>

#include "imaging/cdimage/cd_session_layout.h"
#include "imaging/cdimage/tests/cd_image_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace cdtest;
using backupmedia::CDImageBuilder;
using backupmedia::CDImageDir;
using backupmedia::kCDSectorSize;

constexpr uint32_t kCapacity = 20000;

const CDImageDir& SubDirectory(const CDImageDir& parent, std::u16string_view name) {
  return static_cast<const CDImageDir&>(*parent.Find(name));
}

TEST(CDImageLayoutTest, FirstSessionMapWithoutBoot) {
  CDImageBuilder builder;
  SmallNestedFixture().AddTo(builder);
  // Enough directories for a Joliet path table of two sectors.
  for (int i = 0; i < 40; ++i) {
    const std::u16string name =
        u"many/" + std::u16string(40, char16_t(u'A' + i % 26)) + char16_t(u'0' + i / 26) + u"/f";
    builder.AddFile(name.c_str(), Source(std::string("x")));
  }
  ASSERT_EQ(builder.last_error, 0);
  const Bytes session = WriteSession(builder, 0, kCapacity);

  const uint32_t pathTableSize = Le32At(session, 17, 132);
  const uint32_t pathSectors = (pathTableSize + kCDSectorSize - 1) / kCDSectorSize;
  ASSERT_EQ(pathSectors, 2u);
  EXPECT_EQ(session[16 * kCDSectorSize], 1);     // primary
  EXPECT_EQ(session[17 * kCDSectorSize], 2);     // Joliet
  EXPECT_EQ(session[18 * kCDSectorSize], 255);   // terminator
  EXPECT_EQ(Le32At(session, 16, 156 + 2), 21u);  // primary root
  EXPECT_EQ(Le32At(session, 16, 140), 19u);
  EXPECT_EQ(Be32At(session, 16, 148), 20u);
  EXPECT_EQ(Le32At(session, 17, 140), 22u);
  EXPECT_EQ(Be32At(session, 17, 148), 22u + pathSectors);
  EXPECT_EQ(Le32At(session, 17, 156 + 2), 22u + 2 * pathSectors);
  EXPECT_EQ(builder.root().location, 22u + 2 * pathSectors);
  // The path table's size: 10 for the root, 8 + 2n for every other directory.
  uint32_t expected =
      10 + 8 + 2 * 4 + 8 + 2 * 6 + 8 + 2 * 7 + 8 + 2 * 4;  // data deeper zz_last many
  expected += 40 * (8 + 2 * 41);
  EXPECT_EQ(pathTableSize, expected);
  // Both halves of both-endian fields agree.
  EXPECT_EQ(Le32At(session, 17, 80), Be32At(session, 17, 84));
  EXPECT_EQ(Le32At(session, 17, 80), session.size() / kCDSectorSize);
}

// A directory of n-unit names: 68 bytes of "." and "..", then records of 34 + 2n bytes.
TEST(CDImageLayoutTest, RecordsThatFillASectorKeepTheNextOnTheNextSector) {
  struct Case {
    const char* what;
    uint32_t lastNameUnits;  // the name that decides whether the sector is full
    uint32_t expectedSize;
  };
  // 68 + 14 × 130 = 1888; a record of 34 + 2n = 160 fills the sector exactly (n = 63), 161 cannot
  // exist (records are even), so one unit more makes 162 and starts the next sector.
  const Case cases[] = {{"fills exactly", 63, 2 * kCDSectorSize},
                        {"one unit more", 64, 2 * kCDSectorSize}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    CDImageBuilder builder;
    for (int i = 0; i < 14; ++i) {
      const std::u16string name = u"d/" + std::u16string(47, u'a') + char16_t(u'a' + i);
      builder.AddFile(name.c_str(), Source(std::string("x")));
    }
    const std::u16string last = u"d/" + std::u16string(test.lastNameUnits, u'z');
    builder.AddFile(last.c_str(), Source(std::string("x")));
    builder.AddFile(u"d/zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz~",
                    Source(std::string("y")));
    ASSERT_EQ(builder.last_error, 0);
    const Bytes session = WriteSession(builder, 0, kCapacity);
    const CDImageDir& d = SubDirectory(builder.root(), u"d");
    EXPECT_EQ(d.size, test.expectedSize);
    const size_t first = size_t(d.location) * kCDSectorSize;
    // The record of the 15th child ends at the sector end, or did not fit and moved on.
    const uint32_t lastRecord = 34 + 2 * test.lastNameUnits;
    if (1888 + lastRecord == kCDSectorSize) {
      EXPECT_EQ(session[first + 1888], lastRecord);
    } else {
      EXPECT_EQ(session[first + 1888], 0);
      EXPECT_EQ(session[first + kCDSectorSize], lastRecord);
    }
    // The record after it always starts the second sector's records.
    EXPECT_NE(session[first + kCDSectorSize], 0);
  }
}

TEST(CDImageLayoutTest, PaddingAfterTheData) {
  struct Case {
    uint32_t dataEnd;   // relative sector where the data end
    uint32_t capacity;  // of the medium
    uint32_t sessionSectors;
  };
  // Data from sector 25 on (descriptors to 20, primary root 21, path tables 22 and 23, root 24).
  const Case cases[] = {{100, kCapacity, 300}, {1000, kCapacity, 1063}, {1000, 1020, 1020}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.dataEnd);
    CDImageBuilder builder;
    builder.AddFile(u"fill", Source(Bytes(size_t(test.dataEnd - 25) * kCDSectorSize - 100)));
    const Bytes session = WriteSession(builder, 0, test.capacity);
    EXPECT_EQ(session.size(), size_t(test.sessionSectors) * kCDSectorSize);
    EXPECT_EQ(Le32At(session, 16, 80), test.sessionSectors);
  }
  EXPECT_EQ(backupmedia::PaddingSectors(237, 1000), 63u);
  EXPECT_EQ(backupmedia::PaddingSectors(238, 1000), 63u);
  EXPECT_EQ(backupmedia::PaddingSectors(236, 1000), 64u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
