#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "toolkit/core/char_mask.h"
#include "toolkit/core/float_class.h"
#include "toolkit/core/string_hash.h"
#include "toolkit/core/wide_text.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

std::u16string textOf(const FXCharMask& mask) {
  const FXUnicodeString text = mask.toString();
  return std::u16string(text.array(), size_t(text.length()));
}

TEST(StringHashTest, Hashes) {
  struct Case {
    std::u16string text;
    uint32_t hash;
  };
  const Case cases[] = {
      {u"", 0},
      {u"A", 65},
      {u"AB", 1106},
      // Long enough for the fold: the sign-repeating shift flips bits 8 to 27 as well.
      {u"FXWindowSettings", 66729363},
      {u"\uF000\u0001\u0001\u0001\u0001\u0001\u0001", 1121809},
      {u"\u8000AAAAAA", 72690257},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fxstrhash(c.text.c_str()), c.hash) << c.text.size();
  }
}

TEST(CharMaskTest, UnitsCountByTheirLowByte) {
  FXCharMask mask;
  fxcharset(mask, u"\u0141A");
  const uint32_t expected[8] = {0, 0, 1u << 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(mask.words, expected, sizeof(expected)), 0);

  EXPECT_EQ(textOf(mask), u"A");

  fxcharset(mask, u" \t,;\u00ff");  // setting clears what was there
  EXPECT_FALSE(mask.has(u'A'));
  EXPECT_EQ(textOf(mask), u"\t ,;\u00ff");

  mask.remove(u",\u013b");  // U+013B stands for ';'
  mask.add(u"\u0100");      // unit 0 is never listed
  EXPECT_EQ(textOf(mask), u"\t \u00ff");
  EXPECT_TRUE(mask.has(0));

  fxcharset(mask, u"");
  EXPECT_TRUE(mask.toString().empty());
  for (uint32_t& word : mask.words) word = ~0u;
  const FXUnicodeString all = mask.toString();
  ASSERT_EQ(all.length(), 255);
  EXPECT_EQ(all.charAt(0), 1);
  EXPECT_EQ(all.charAt(254), 255);
  EXPECT_TRUE(FXCharMask(u"xy").has(u'y'));
}

TEST(WideTextTest, WideningAndNarrowing) {
  wchar_t wide[8];
  fxutf16towide(wide, u"a\U0001F600");
  EXPECT_EQ(std::wstring(wide), (std::wstring{L'a', 0xD83D, 0xDE00}));

  struct Case {
    const wchar_t* text;
    int32_t count;
    std::u16string written;  // with the NUL when one is written
  };
  const Case cases[] = {
      {L"abc", 5, std::u16string(u"abc\0", 4)},
      {L"abc", 3, u"abc"},
      {L"abc", 2, u"ab"},
      {L"\U0001F600\u00e9", 4, std::u16string(u"\uF600\u00e9\0", 3)},
      {L"", 1, std::u16string(1, u'\0')},
      {L"abc", 0, u""},
  };
  for (const Case& c : cases) {
    char16_t destination[6];
    std::fill(std::begin(destination), std::end(destination), u'#');
    fxwidetoutf16n(destination, c.text, c.count);
    EXPECT_EQ(std::u16string(destination, c.written.size()), c.written) << c.count;
    EXPECT_EQ(destination[c.written.size()], u'#') << c.count;  // nothing beyond
  }

  wchar_t limited[4] = {L'#', L'#', L'#', L'#'};
  fxutf16towiden(limited, u"xyz", 2);
  EXPECT_EQ(std::wstring(limited, 3), L"xy#");
  char16_t narrow[4];
  fxwidetoutf16(narrow, L"q\u00e9");
  EXPECT_EQ(std::u16string(narrow), u"q\u00e9");
}

TEST(WideTextTest, Scanning) {
  double real = 0;
  EXPECT_EQ(fxscanwide(u"3.25", L"%lf", &real), 1);
  EXPECT_EQ(real, 3.25);
  unsigned red = 0, green = 0, blue = 0, alpha = 0;
  EXPECT_EQ(fxscanwide(u"ff8001c0", L"%02x%02x%02x%02x", &red, &green, &blue, &alpha), 4);
  EXPECT_EQ(red, 0xFFu);
  EXPECT_EQ(green, 0x80u);
  EXPECT_EQ(blue, 0x01u);
  EXPECT_EQ(alpha, 0xC0u);
  EXPECT_EQ(fxscanwide(u"f80", L"%01x%01x%01x", &red, &green, &blue), 3);
  EXPECT_EQ(red, 0xFu);
  EXPECT_EQ(green, 0x8u);
  EXPECT_EQ(blue, 0x0u);
  EXPECT_EQ(fxscanwide(u"grey", L"%lf", &real), 0);
  EXPECT_EQ(fxscanwide(u"", L"%lf", &real), EOF);
  int number = 0;
  EXPECT_EQ(fxscanutf16(u"width=12", u"width=%d", &number), 1);
  EXPECT_EQ(number, 12);
}

TEST(WideTextTest, Printing) {
  char16_t buffer[8];
  EXPECT_EQ(fxprintutf16(buffer, 8, u"%d-%ls", 42, L"\u00e9"), 4);
  EXPECT_EQ(std::u16string(buffer), u"42-\u00e9");
  EXPECT_EQ(fxprintutf16(buffer, 8, u"%d", 12345678), -1);  // no room for the NUL
  EXPECT_EQ(fxprintutf16(buffer, 0, u"x"), -1);

  FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(fxfprintutf16(stream, u"%ls %d", L"\u00e9t\u00e9", 7), 5);
  std::fputs(" and bytes", stream);  // the stream stays byte-oriented
  std::rewind(stream);
  char bytes[32] = {};
  size_t read = std::fread(bytes, 1, sizeof(bytes) - 1, stream);
  std::fclose(stream);
  EXPECT_EQ(std::string(bytes, read), "\xc3\xa9t\xc3\xa9 7 and bytes");
}

TEST(WideTextTest, TimeFormatting) {
  tm time{};
  time.tm_year = 2026 - 1900;
  time.tm_mon = 11;
  time.tm_mday = 15;
  time.tm_hour = 21;
  time.tm_min = 5;
  char16_t buffer[20];
  EXPECT_EQ(fxwidestrftime(buffer, 20, u"%Y-%m-%d %H:%M", &time), 16);
  EXPECT_EQ(std::u16string(buffer), u"2026-12-15 21:05");
  EXPECT_EQ(fxwidestrftime(buffer, 10, u"%Y-%m-%d %H:%M", &time), 0);
  EXPECT_EQ(buffer[0], 0);
}

TEST(FloatClassTest, Classes) {
  const float nanF = std::numeric_limits<float>::quiet_NaN();
  const float infF = std::numeric_limits<float>::infinity();
  const double nanD = std::numeric_limits<double>::quiet_NaN();
  const double infD = std::numeric_limits<double>::infinity();
  EXPECT_EQ(fxfloatclass(1.5f), 0);
  EXPECT_EQ(fxfloatclass(-0.0f), 0);
  EXPECT_EQ(fxfloatclass(infF), 1);
  EXPECT_EQ(fxfloatclass(-infF), -1);
  EXPECT_EQ(fxfloatclass(nanF), 2);
  EXPECT_EQ(fxfloatclass(-nanF), -2);
  EXPECT_EQ(fxdoubleclass(std::numeric_limits<double>::max()), 0);
  EXPECT_EQ(fxdoubleclass(infD), 1);
  EXPECT_EQ(fxdoubleclass(-infD), -1);
  EXPECT_EQ(fxdoubleclass(nanD), 2);
  EXPECT_EQ(fxdoubleclass(-nanD), -2);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
