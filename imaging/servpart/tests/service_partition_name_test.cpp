// Archive names of the safehold, and the volume an archive is opened by.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "imaging/servpart/service_partition_archives.h"
#include "imaging/servpart/service_partition_name.h"
#include "imaging/tests/volume_set_test_support.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using vtest::U16;

TEST(ServicePartitionName, LettersEncodeTheIndexAndTheNumberComesBeforeTheExtension) {
  struct Case {
    uint32_t index, number;
    const char* name;
  };
  const Case cases[] = {
      {0, 0, "AAA.VRK"},      {1, 2, "AAB2.VRK"},          {17575, 0, "ZZZ.VRK"},
      {703, 12, "BBB12.VRK"}, {26, 99999, "ABA99999.VRK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakeServicePartitionName(c.index, c.number), U16(c.name));
    uint32_t index = 0, number = 0;
    ASSERT_TRUE(ParseServicePartitionName(U16(c.name).c_str(), index, number));
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(number, c.number);
  }
}

TEST(ServicePartitionName, OnlyThreeLettersAnOptionalNumberAndTheExtensionMatch) {
  struct Case {
    const char* name;
    bool matches;
    uint32_t index = 0, number = 0;
  };
  const Case cases[] = {
      {"aab.vrk", true, 1, 0},
      {"AaB7.vRk", true, 1, 7},
      {"ZZZ4294967289.VRK", true, 17575, 4294967289u},
      {"AB.VRK", false},
      {"AAB0.VRK", false},
      {"AAB.VRK.BAK", false},
      {"AAB01.VRK", false},
      {"AAB.VR", false},
      {"AAB.VRKX", false},
      {"AABC.VRK", false},
      {"A1B.VRK", false},
      {"AAB2x.VRK", false},
      {"AAB.ZIP", false},
      {"AAB4294967290.VRK", false},  // one digit too many for 32 bits
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t index = 99, number = 99;
    EXPECT_EQ(ParseServicePartitionName(U16(c.name).c_str(), index, number), c.matches);
    if (!c.matches) continue;
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(number, c.number);
  }
}

TEST(ServicePartitionName, AnArchiveOpensByItsLastVolumeOnlyWhenItsNumbersRunWithoutAGap) {
  struct Case {
    std::set<uint32_t> numbers;
    bool opens;
    uint32_t first = 0, open = 0;
  };
  const Case cases[] = {
      {{}, false},          {{2, 3}, false},         {{0}, true, 0, 0},
      {{1}, true, 1, 1},    {{0, 2, 3}, true, 0, 3}, {{1, 2, 3}, true, 1, 3},
      {{1, 3}, true, 1, 1}, {{1, 2, 4}, true, 1, 1}, {{0, 1, 2}, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.numbers));
    uint32_t first = 99, open = 99;
    ASSERT_EQ(ServicePartitionFirstVolume(c.numbers, first, open), c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(open, c.open);
  }
}

TEST(ServicePartitionName, AListedNameFallsBackToTheFirstVolumeAbove99999) {
  std::set<uint32_t> numbers;
  for (uint32_t n = 1; n <= 100000; ++n) numbers.insert(n);
  uint32_t first = 0, open = 0;
  ASSERT_TRUE(ServicePartitionFirstVolume(numbers, first, open));
  EXPECT_EQ(open, 100000u);
  EXPECT_EQ(ServicePartitionListedVolume(first, open), 1u);
  EXPECT_EQ(ServicePartitionListedVolume(1, 99999), 99999u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
