#include "core/size_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <unicode/uchar.h>

#include "core/code_page_converters.h"
#include "core/message_catalogue.h"
#include "core/size_format.h"
#include "core/size_formats.h"
#include "core/tests/pinned_locale.h"
#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace Processor;

constexpr double kKiB = 1024.0;
constexpr double kMiB = kKiB * 1024;
constexpr double kGiB = kMiB * 1024;
constexpr double kTiB = kGiB * 1024;

String UnitName(int32_t unit) { return String(GetUnitName(unit)); }

class SizeTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    ASSERT_TRUE(InitSizeFormats());
  }
  void TearDown() override { FreeSizeFormats(); }

  core_test::PinnedLocale locale_{"en_US"};
};

TEST_F(SizeTextTest, UnitTablesAndNames) {
  const double factors[] = {1, kKiB, kMiB, kGiB, kTiB};
  for (int32_t unit = 0; unit < kSizeUnitCount; ++unit) {
    EXPECT_EQ(GetUnitFactor(unit), factors[unit]);
    EXPECT_EQ(GetUnitLimit(unit), 999 * factors[unit]);
    EXPECT_EQ(UnitName(unit), String(CatalogText(kUnitNameSlots[unit])));
    // FormatSize adds no blank of its own: the name must bring its separator.
    ASSERT_FALSE(UnitName(unit).isEmpty()) << "the catalogue names every unit";
    EXPECT_TRUE(u_isspace(UnitName(unit).char32At(0))) << unit;
  }
  EXPECT_EQ(GetUnitName(kAutoSizeUnit), nullptr);
  EXPECT_EQ(GetUnitFactor(-1), 0);
  // The letters that ParseSize looks for must tell the units apart.
  for (int32_t a = 0; a < kSizeUnitCount; ++a) {
    EXPECT_NE(GetUnitLetterUpper(a), kNoUnitLetter);
    for (int32_t b = a + 1; b < kSizeUnitCount; ++b) {
      EXPECT_NE(GetUnitLetterUpper(a), GetUnitLetterUpper(b)) << a << " " << b;
    }
  }
  EXPECT_EQ(GetUnitLetterUpper(3), U'G');
  EXPECT_EQ(GetUnitLetterLower(3), U'g');
}

TEST_F(SizeTextTest, FormatSizeTable) {
  struct Case {
    double bytes;
    int32_t unit;
    int32_t decimals;
    const char16_t* number;
    int32_t shown_unit;
  } cases[] = {
      {999, kAutoSizeUnit, kAutoSizeDecimals, u"999", 0},
      {1000, kAutoSizeUnit, kAutoSizeDecimals, u"0.977", 1},
      {1536, kAutoSizeUnit, kAutoSizeDecimals, u"1.5", 1},
      {999 * kKiB, kAutoSizeUnit, kAutoSizeDecimals, u"999", 1},
      {999 * kKiB + 1, kAutoSizeUnit, kAutoSizeDecimals, u"0.976", 2},
      {123456789, kAutoSizeUnit, kAutoSizeDecimals, u"117.7", 2},
      {10 * kGiB, kAutoSizeUnit, kAutoSizeDecimals, u"10", 3},
      {2 * kTiB, kAutoSizeUnit, kAutoSizeDecimals, u"2", 4},
      {5000 * kTiB, kAutoSizeUnit, kAutoSizeDecimals, u"5,000", 4},
      {5 * kGiB, 2, 0, u"5,120", 2},
      {1536, 0, 2, u"1,536", 0},
      {1234.5678 * kKiB, 1, 3, u"1,234.568", 1},
      {1536, 9, kAutoSizeDecimals, u"1.5", 1},  // a unit out of range is chosen
      {1536, 1, 7, u"1.5", 1},                  // as are too many decimals, capped at 3
  };
  for (const Case& c : cases) {
    const String expected = String(c.number) + UnitName(c.shown_unit);
    EXPECT_EQ(FormatSize(c.bytes, c.unit, c.decimals), expected) << c.bytes;
  }
}

TEST_F(SizeTextTest, ChoosingUnitsAndDecimals) {
  EXPECT_EQ(ChooseSizeDecimals(1536, kAutoSizeUnit, 1), 1);
  EXPECT_EQ(ChooseSizeDecimals(1536, kAutoSizeUnit, 1000), 3);
  EXPECT_EQ(ChooseSizeDecimals(500 * kMiB, 2, 1000), 1);
  EXPECT_EQ(ChooseSizeDecimals(2000 * kMiB, 2, 1000), 0);
  EXPECT_EQ(ChooseSizeUnit(500, 2), 2);
  EXPECT_EQ(ChooseSizeUnit(999, 0), 0);
  EXPECT_EQ(ChooseSizeUnit(1000, 0), 1);
  EXPECT_EQ(ChooseSizeUnit(1e30, 0), 4);
  EXPECT_EQ(ChooseSizeUnit(std::numeric_limits<double>::quiet_NaN(), 0), 4);
}

TEST_F(SizeTextTest, ParseSizeFindsTheLargestUnitLetter) {
  struct Case {
    const char16_t* text;
    double bytes;
  } cases[] = {
      {u"1.5 GB", 1.5 * kGiB},
      {u"512", 512},
      {u"2 KB", 2 * kKiB},
      {u"3 tb", 3 * kTiB},
      {u"7 B", 7},
      {u"1,024 MB", 1024 * kMiB},
      {u"", 0},
      {u"GB", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSize(String(c.text)), c.bytes) << std::u16string(c.text).size();
  }
  // What FormatSize writes reads back.
  EXPECT_EQ(ParseSize(FormatSize(1536, kAutoSizeUnit, kAutoSizeDecimals)), 1536);
}

TEST_F(SizeTextTest, NumberPercentAndHexTexts) {
  EXPECT_EQ(FormatNumber(1234.5), String(u"1,234.5"));
  EXPECT_EQ(FormatPercent(0.5), String(u"50%"));
  EXPECT_EQ(ParseNumber(String(u"1,234.5")), 1234.5);
  EXPECT_EQ(ParseNumber(String(u"abc")), 0);
  EXPECT_EQ(ParsePercent(String(u"50%")), 0.5);
  EXPECT_EQ(ParseSizeOrPercent(String(u"50%"), 200), 100);
  EXPECT_EQ(ParseSizeOrPercent(String(u"1 KB"), 200), kKiB);

  struct Case {
    const char16_t* text;
    uint32_t value;
  } hex[] = {
      {u"0x1F", 31}, {u"1f-2", 0x1F2}, {u"12G4", 0x12}, {u"FFFFFFFF1", 0xFFFFFFF1}, {u"", 0},
  };
  for (const Case& c : hex) EXPECT_EQ(ParseHex(String(c.text)), c.value);
  EXPECT_EQ(ParseNumberOrHex(String(u"1Fh")), 31);
  EXPECT_EQ(ParseNumberOrHex(String(u"0x10")), 16);
  EXPECT_EQ(ParseNumberOrHex(String(u"1,234")), 1234);
}

TEST_F(SizeTextTest, OutsideInitAndFreeOnlyTheUnitNameIsLeft) {
  FreeSizeFormats();
  EXPECT_EQ(GetNumberFormat(), nullptr);
  EXPECT_EQ(GetPercentFormat(), nullptr);
  EXPECT_EQ(GetSizeNumberFormat(0), nullptr);
  EXPECT_EQ(FormatSize(1536, kAutoSizeUnit, kAutoSizeDecimals), UnitName(1));
  EXPECT_EQ(ParseSize(String(u"1.5 GB")), 0);
  EXPECT_EQ(ParsePercent(String(u"50%")), 0);
  // A second start rebuilds everything.
  ASSERT_TRUE(InitSizeFormats());
  ASSERT_TRUE(InitSizeFormats());
  EXPECT_NE(GetSizeNumberFormat(3), nullptr);
  EXPECT_EQ(GetSizeNumberFormat(4), nullptr);
  EXPECT_EQ(FormatSize(1536, kAutoSizeUnit, kAutoSizeDecimals), String(u"1.5") + UnitName(1));
}

TEST_F(SizeTextTest, SizeFormatObjectForwardsAndCopiesOnlyAWholeText) {
  const std::unique_ptr<SizeFormat> format = CreateSizeFormat();
  const String expected = String(u"1.5") + UnitName(1);
  String out(u"old");
  EXPECT_EQ(format->Format(out, 1536, kAutoSizeUnit, kAutoSizeDecimals), expected.length());
  EXPECT_EQ(out, expected);

  char16_t buffer[16];
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  EXPECT_EQ(format->Format(buffer, 2, 1536, kAutoSizeUnit, kAutoSizeDecimals), expected.length());
  EXPECT_EQ(buffer[0], u'x') << "nothing copied";
  EXPECT_EQ(format->Format(buffer, 16, 1536, kAutoSizeUnit, kAutoSizeDecimals), expected.length());
  EXPECT_EQ(String(buffer), expected);

  int32_t end = -1;
  EXPECT_EQ(format->Parse(String(u"2 KB"), &end), 2 * kKiB);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(format->ChooseUnit(500, 2), 2);
  EXPECT_EQ(format->ChooseDecimals(1536, kAutoSizeUnit, 1), 1);
}

TEST_F(SizeTextTest, CodePageConvertersFollowTheCatalogue) {
  auto name_of = [](const char* code_page) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(code_page, &status);
    std::string name = U_SUCCESS(status) ? ucnv_getName(converter, &status) : "";
    ucnv_close(converter);
    return name;
  };
  UErrorCode status = U_ZERO_ERROR;
  UConverter* primary = GetPrimaryCodePageConverter();
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(ucnv_getName(primary, &status), name_of(CatalogText8(kPrimaryCodePageSlot)));
  UConverter* secondary = GetSecondaryCodePageConverter();
  ASSERT_NE(secondary, nullptr);
  EXPECT_EQ(ucnv_getName(secondary, &status), name_of(CatalogText8(kSecondaryCodePageSlot)));
  EXPECT_EQ(GetPrimaryCodePageConverter(), primary) << "kept between calls";
  EXPECT_NE(GetDefaultConverter(), nullptr);
  FreeSizeFormats();
  EXPECT_NE(GetPrimaryCodePageConverter(), nullptr) << "opened again after being closed";
}

// Backup jobs format sizes on worker threads while the GUI does the same.
TEST_F(SizeTextTest, SizesFormatAndParseOnTwoThreadsAtOnce) {
  std::vector<double> sizes;
  std::vector<String> texts;
  std::vector<double> parsed;
  for (int i = 0; i < 300; ++i) {
    sizes.push_back(std::ldexp(1.0 + i / 7.0, i % 42));
    texts.push_back(FormatSize(sizes.back(), kAutoSizeUnit, kAutoSizeDecimals));
    parsed.push_back(ParseSize(texts.back()));
  }
  auto check_all = [&] {
    for (size_t i = 0; i < sizes.size(); ++i) {
      ASSERT_EQ(FormatSize(sizes[i], kAutoSizeUnit, kAutoSizeDecimals), texts[i]);
      ASSERT_EQ(ParseSize(texts[i]), parsed[i]);
    }
  };
  core_test::FinishWithin("two size formatters", [&] {
    std::thread worker(check_all);
    check_all();
    worker.join();
  });
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
