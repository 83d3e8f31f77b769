// Short names, long-name entries and timestamps of FAT entries, without a volume.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/message_catalogue.h"
#include "files/file_error.h"
#include "fsdrivers/fat/fat_entry.h"
#include "fsdrivers/fat/fat_long_name.h"
#include "fsdrivers/fat/fat_short_name.h"
#include "fsdrivers/fat/fat_time.h"

namespace VELMORA_TEST_FILE {

namespace {

// Short names are encoded in the catalogue's disk code page (437 in the test catalogue).
class FatNames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }
};

std::string Text(const ShortName& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_F(FatNames, ParseShortNameAcceptsOnlyEightDotThree) {
  struct Case {
    std::u16string name;
    const char* bytes;  // null: not an 8.3 name
  };
  const Case cases[] = {
      {u"readme.txt", "README  TXT"},
      {u"A", "A          "},
      {u"abc.", "ABC        "},
      {u"a b.c d", "A B     C D"},
      {u"\u00e9t\u00e9.txt", "\x90T\x90     TXT"},  // upper-cased, then code page 437
      {u"abcdefghi.txt", nullptr},
      {u"abcd.html", nullptr},
      {u"a.b.c", nullptr},
      {u".profile", nullptr},
      {u"a .txt", nullptr},
      {u"a.tx ", nullptr},
      {u"", nullptr},
      {u"\u20acuro.txt", nullptr},  // no euro sign in code page 437
  };
  for (const Case& c : cases) {
    std::optional<ShortName> parsed = ParseShortName(c.name);
    if (!c.bytes) {
      EXPECT_FALSE(parsed) << Text(*parsed);
      continue;
    }
    ASSERT_TRUE(parsed) << c.bytes;
    EXPECT_EQ(Text(*parsed), c.bytes);
  }
}

TEST_F(FatNames, BasisNamesAndTheirCuts) {
  struct Case {
    std::u16string name;
    const char* bytes;
    bool lossless;
    bool needs_long_name;
    uint32_t cut2, cut6;
  };
  const Case cases[] = {
      {u"README.TXT", "README  TXT", true, false, 2, 6},
      {u"readme.txt", "README  TXT", true, true, 2, 6},
      {u"a+b.txt", "A_B     TXT", false, true, 2, 3},
      {u".profile", "PROFILE    ", false, true, 2, 6},
      {u"Long File Name.html", "LONGFILEHTM", false, true, 2, 6},
      {u"dir.with.dots.txt", "DIRWITHDTXT", false, true, 2, 6},
      {u".txt.", "TXT        ", false, true, 2, 3},
      {u"x.", "X          ", true, true, 1, 1},
      {u"\u00e9t\u00e9", "\x90T\x90        ", true, true, 2, 3},
      {u"\u20ac.txt", "_       TXT", false, true, 1, 1},
  };
  for (const Case& c : cases) {
    const ShortNameCandidate basis = BuildBasisName(c.name);
    EXPECT_EQ(Text(basis.bytes), c.bytes);
    EXPECT_EQ(basis.lossless, c.lossless) << c.bytes;
    EXPECT_EQ(basis.needs_long_name, c.needs_long_name) << c.bytes;
    EXPECT_EQ(basis.cut2, c.cut2) << c.bytes;
    EXPECT_EQ(basis.cut6, c.cut6) << c.bytes;
  }
}

TEST_F(FatNames, ForbiddenCharactersRefuseTheName) {
  // Past the short name's eight or three places as well: the long name keeps them.
  for (const char16_t* name :
       {u"a:b", u"a*b", u"what?", u"a|b", u"tab\there", u"q\"uote", u"longer name:x.txt",
        u"notes.text*", u"a.b.c/d", u"twelve char\\"}) {
    EXPECT_THROW(BuildBasisName(name), file_error) << std::u16string(name).size();
  }
}

TEST_F(FatNames, ShortNameTextFollowsTheCaseFlags) {
  uint8_t entry[fat_entry::kSize] = {};
  std::memcpy(entry,
              "\x05"
              "BC     TXT",
              fat_entry::kNameBytes);
  EXPECT_EQ(ShortNameToText(entry), u"\u03c3BC.TXT");
  entry[fat_entry::kCaseFlags] = fat_entry::kLowerName;
  EXPECT_EQ(ShortNameToText(entry), u"\u03c3bc.TXT");
  entry[fat_entry::kCaseFlags] = fat_entry::kLowerName | fat_entry::kLowerExtension;
  EXPECT_EQ(ShortNameToText(entry), u"\u03c3bc.txt");
  std::memcpy(entry, "NOEXT      ", fat_entry::kNameBytes);
  EXPECT_EQ(ShortNameToText(entry), u"noext");
  std::memcpy(entry, "        TXT", fat_entry::kNameBytes);
  EXPECT_EQ(ShortNameToText(entry), u"");
  EXPECT_EQ(CaseFlagsOf(u"readme.TXT"), fat_entry::kLowerName);
  EXPECT_EQ(CaseFlagsOf(u"README.txt"), fat_entry::kLowerExtension);
  EXPECT_EQ(CaseFlagsOf(u"Makefile"), fat_entry::kLowerName);
}

TEST_F(FatNames, LongNameEntriesArePaddedAndOrdered) {
  struct Case {
    size_t length;
    uint32_t entries;
  };
  for (const Case c : {Case{1, 1}, Case{13, 1}, Case{14, 2}, Case{26, 2}, Case{255, 20}}) {
    std::u16string name;
    for (size_t i = 0; i < c.length; ++i) name.push_back(char16_t(u'a' + i % 26));
    const uint8_t checksum = 0x5A;
    const std::vector<DirEntryBytes> entries = BuildLongNameEntries(name, checksum);
    ASSERT_EQ(entries.size(), c.entries);
    EXPECT_EQ(entries.front()[0], 0x40 | c.entries);
    std::u16string read;
    for (uint32_t order = 1; order <= c.entries; ++order) {
      const DirEntryBytes& entry = entries[c.entries - order];
      EXPECT_TRUE(IsLongEntryOf(entry.data(), order, checksum));
      EXPECT_FALSE(IsLongEntryOf(entry.data(), order, checksum + 1));
      EXPECT_EQ(entry[fat_entry::kLongType], 0);
      AppendLongChars(entry.data(), read);
    }
    EXPECT_EQ(read, name);
    // Padding: one 0 character, then 0xFFFF up to the end of the last entry.
    const uint8_t* last = entries.front().data();
    const size_t used = c.length - (c.entries - 1) * 13;
    for (size_t i = used; i < 13; ++i)
      EXPECT_EQ(fat_entry::Load16(last, fat_entry::kLongCharOffsets[i]), i == used ? 0 : 0xFFFF);
  }
}

TEST_F(FatNames, ChecksumRotatesRightAndAdds) {
  struct Case {
    const char* bytes;
    uint8_t checksum;
  };
  // Worked by hand: each step is ((sum & 1) << 7) + (sum >> 1) + byte, modulo 256.
  const Case cases[] = {
      {"\0\0\0\0\0\0\0\0\0\0\x01", 0x01},
      {"\x01\0\0\0\0\0\0\0\0\0\0", 0x40},  // 1 rotated right ten times
      {"\x03\0\0\0\0\0\0\0\0\0\0", 0xC0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortNameChecksum(reinterpret_cast<const uint8_t*>(c.bytes)), c.checksum);
}

class FatTimes : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had_tz_ = tz != nullptr;
    if (tz) saved_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (had_tz_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_;
  bool had_tz_ = false;
};

TEST_F(FatTimes, MillisecondsRoundTripInsideTheFatRange) {
  struct Case {
    uint64_t ms;
    uint16_t date, time;
    uint8_t units;
  };
  const Case cases[] = {
      {315532800000, 0x0021, 0x0000, 0},    // 1980-01-01 00:00:00
      {315532803500, 0x0021, 0x0001, 150},  // 3.5 seconds later: one two-second step and 1.5 s
      {1700000000000, 0x576E, 0xB1AA, 0},   // 2023-11-14 22:13:20
      {4354819198990, 0xFF9F, 0xBF7D, 99},  // 2107-12-31 23:59:58.99
  };
  for (const Case& c : cases) {
    FatTime fat;
    ASSERT_TRUE(MsToFatTime(c.ms, fat)) << c.ms;
    EXPECT_EQ(fat.date, c.date) << c.ms;
    EXPECT_EQ(fat.time, c.time) << c.ms;
    EXPECT_EQ(fat.units, c.units) << c.ms;
    EXPECT_EQ(FatTimeToMs(fat.date, fat.time, fat.units), c.ms);
  }
  EXPECT_EQ(FatTimeToMs(0, 0, 0), 0u);
}

TEST_F(FatTimes, TimesOutsideTheFatRangeWriteNothing) {
  for (uint64_t ms : {uint64_t{0}, uint64_t{315532799999}, uint64_t{4354819200000}}) {
    FatTime fat{1, 2, 3};
    EXPECT_FALSE(MsToFatTime(ms, fat)) << ms;
    EXPECT_EQ(fat.date, 1);
    EXPECT_EQ(fat.time, 2);
    EXPECT_EQ(fat.units, 3);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
