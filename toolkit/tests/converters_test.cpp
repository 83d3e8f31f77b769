#include "toolkit/text/converters.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <string>

#include "testing/temp_dir.h"
#include "toolkit/core/memory.h"
#include "toolkit/tests/string_test_support.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

// What iconv makes of the UTF-8 text in the code page; "<failed>" when it cannot.
std::string iconvBytes(const std::string& utf8Text, const std::string& codepage) {
  vtest::TempDir dir;
  vtest::WriteFileBytes(dir / "sample", utf8Text);
  const std::string command = "iconv -f UTF-8 -t " + codepage + " < '" + (dir / "sample") + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "<failed>";
  std::string bytes;
  char block[256];
  for (size_t n; (n = fread(block, 1, sizeof block, pipe)) > 0;) bytes.append(block, n);
  return pclose(pipe) == 0 ? bytes : "<failed>";
}

std::u16string utf16(const std::string& utf8Text) {
  const FXUnicodeString s = fxtest::text(utf8Text.c_str());
  return std::u16string(s.text(), size_t(s.length()));
}

struct Sample {
  const char* codepage;  // a name both ICU and iconv know
  const char* text;      // UTF-8, every character in the code page
};

const Sample kSamples[] = {
    {"UTF-8", "Gr\u00fc\u00dfe \u20ac \U0001F600 \u65e5\u672c"},
    {"ISO-8859-1", "Gr\u00fc\u00dfe, caf\u00e9 \u00bd \u00ff"},
    {"ISO-8859-15", "\u20ac \u0153uvre \u0160"},
    {"WINDOWS-1252", "\u201cquoted\u201d \u2026 \u20ac \u2122"},
    {"KOI8-R", "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440"},
    {"ISO-8859-7", "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"},
    {"IBM437", "\u00c7a \u00bd \u2591\u2592\u2593 \u03c0"},
    {"SHIFT_JIS", "\u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8 abc"},
    {"UTF-16LE", "A\u00e9\U0001F600"},
};

TEST(ConvertersTest, BytesAgreeWithIconv) {
  for (const Sample& sample : kSamples) {
    const std::string expected = iconvBytes(sample.text, sample.codepage);
    ASSERT_NE(expected, "<failed>") << sample.codepage;
    const std::u16string units = utf16(sample.text);

    char* converted = nullptr;
    const int32_t count = fxutf16tomb(&converted, units.c_str(), sample.codepage);
    ASSERT_NE(converted, nullptr);
    // The text and its converted NUL (one byte, or two in UTF-16).
    const size_t nul = std::string(sample.codepage) == "UTF-16LE" ? 2 : 1;
    EXPECT_EQ(std::string(converted, size_t(count)), expected + std::string(nul, '\0'))
        << sample.codepage;
    fxfree(&converted);

    std::string measured(expected.size() + 8, '\0');
    EXPECT_EQ(fxutf16tombn(measured.data(), int32_t(measured.size()), units.c_str(),
                           int32_t(units.size()), sample.codepage),
              int32_t(expected.size()))
        << sample.codepage;
    EXPECT_EQ(measured.substr(0, expected.size()), expected) << sample.codepage;

    char16_t back[64] = {};
    EXPECT_EQ(fxmbtoutf16n(back, 64, expected.data(), int32_t(expected.size()), sample.codepage),
              int32_t(units.size()))
        << sample.codepage;
    EXPECT_EQ(std::u16string(back, units.size()), units) << sample.codepage;

    // The string type's own conversions give the same bytes.
    const FXUnicodeString string = FXUnicodeString::fromCodepageN(
        expected.data(), int32_t(expected.size()), sample.codepage);
    EXPECT_EQ(std::u16string(string.text(), size_t(string.length())), units) << sample.codepage;
    std::string out(expected.size() + 8, '\0');
    EXPECT_EQ(string.toCodepage(out.data(), int32_t(out.size()), sample.codepage),
              int32_t(expected.size()));
    EXPECT_EQ(out.substr(0, expected.size()), expected) << sample.codepage;
  }
}

TEST(ConvertersTest, NewTextsEndWithTheirNul) {
  char* bytes = reinterpret_cast<char*>(1);
  EXPECT_EQ(fxutf16tomb(&bytes, nullptr, nullptr), 0);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(fxutf16tomb(&bytes, u"ab", nullptr), 3);
  EXPECT_STREQ(bytes, "ab");
  fxfree(&bytes);

  char16_t* units = reinterpret_cast<char16_t*>(1);
  EXPECT_EQ(fxmbtoutf16(&units, nullptr, nullptr), 0);
  EXPECT_EQ(units, nullptr);
  EXPECT_EQ(fxmbtoutf16(&units, "caf\xc3\xa9", "UTF-8"), 5);
  EXPECT_EQ(std::u16string(units), u"caf\u00e9");
  fxfree(&units);

  // Longer than three bytes a unit: the block grows to what the conversion needs.
  EXPECT_EQ(fxutf16tomb(&bytes, u"", "UTF-16BE"), 2);
  fxfree(&bytes);
  EXPECT_EQ(fxutf16tomb(&bytes, u"", "UTF-32"), 8);  // byte-order mark (host order) and NUL
  EXPECT_EQ(std::string(bytes, 8), std::string("\xff\xfe\0\0\0\0\0\0", 8));
  fxfree(&bytes);
}

TEST(ConvertersTest, SmallDestinationsStopAtTheirCapacity) {
  char bytes[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(fxutf16tombn(bytes, 2, u"\u00e9\u00e9", 2, "UTF-8"), 4);
  char16_t units[2] = {u'x', u'x'};
  EXPECT_EQ(fxmbtoutf16n(units, 1, "abc", 3, "UTF-8"), 3);
  EXPECT_EQ(units[0], u'a');
  EXPECT_EQ(units[1], u'x');
}

TEST(ConvertersTest, UnknownCodePagesConvertNothing) {
  // The cache's first name stands for no converter.
  EXPECT_EQ(fxgetconverter("dummy"), nullptr);
  EXPECT_EQ(fxgetconverter("no-such-code-page"), nullptr);
  EXPECT_EQ(fxgetconverter("no-such-code-page"), nullptr);
  char bytes[8] = {'k', 0};
  EXPECT_EQ(fxutf16tombn(bytes, 8, u"ab", 2, "no-such-code-page"), 0);
  EXPECT_EQ(bytes[0], 'k');
  char* made = nullptr;
  EXPECT_EQ(fxutf16tomb(&made, u"ab", "no-such-code-page"), 0);
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made, "");
  fxfree(&made);
}

TEST(ConvertersTest, CacheKeepsTheNamedConverterAcrossDefaultLookups) {
  UConverter* named = fxgetconverter("UTF-8");
  ASSERT_NE(named, nullptr);
  // A mark on the open converter that a newly opened one would not carry.
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setSubstChars(named, "#", 1, &status);
  ASSERT_TRUE(U_SUCCESS(status));
  UConverter* fallback = fxgetconverter(nullptr);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fxgetconverter(nullptr), fallback);
  EXPECT_EQ(fxgetconverter("UTF-8"), named);
  char substitute[4] = {};
  int8_t length = sizeof substitute;
  ucnv_getSubstChars(fxgetconverter("UTF-8"), substitute, &length, &status);
  EXPECT_EQ(std::string(substitute, size_t(length)), "#");

  // Another name closes it; asking again opens a fresh one.
  ASSERT_NE(fxgetconverter("ISO-8859-1"), nullptr);
  length = sizeof substitute;
  ucnv_getSubstChars(fxgetconverter("UTF-8"), substitute, &length, &status);
  EXPECT_NE(std::string(substitute, size_t(length)), "#");

  // A long name is kept whole: it names no converter, and the next name is looked up afresh.
  const std::string longName(300, 'x');
  EXPECT_EQ(fxgetconverter(longName.c_str()), nullptr);
  EXPECT_NE(fxgetconverter("UTF-8"), nullptr);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
