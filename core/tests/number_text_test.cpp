#include "core/number_text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace Processor;

using Writer = char16_t* (*)(char16_t*, uint32_t, uint32_t);

// Runs a writer over a buffer of 'x' units and gives back what it wrote, up to the returned
// cursor, plus "|0" when a zero unit follows there.
std::u16string Written(Writer writer, uint32_t value, uint32_t options) {
  char16_t buffer[24];
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  const char16_t* end = writer(buffer, value, options);
  std::u16string text(static_cast<const char16_t*>(buffer), end);
  if (*end == 0) text += u"|0";
  return text;
}

// One row of a writer table: what Written must give back.
struct WriterCase {
  Writer writer;
  uint32_t value;
  uint32_t options;
  std::u16string expected;
};

TEST(NumberText, DecimalWriters) {
  const WriterCase cases[] = {
      {Dec8, 0, 0, u"0"},
      {Dec8, 0, kDecPadZeros, u"  0"},
      {Dec8, 0x1FF, 0, u"255"},  // only the low 8 bits
      {Dec16, 1234, kDecPadZeros | kNumberTerminate, u" 1234|0"},
      {Dec16, 70000, 0, u"4464"},  // low 16 bits
      {Dec16, 105, 0, u"105"},     // inner zeros stay
      {Dec32, 4294967295u, 0, u"4294967295"},
      {Dec32, 7, kDecPadZeros, u"         7"},
      {Dec32, 1000000000, kNumberTerminate, u"1000000000|0"},
  };
  for (const WriterCase& c : cases) {
    EXPECT_EQ(Written(c.writer, c.value, c.options), c.expected)
        << c.value << " options " << c.options;
  }
}

TEST(NumberText, FieldFillLeavesBlanksAfterTheDigits) {
  char16_t buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  const char16_t* end = Dec16(buffer, 42, kDecFillField);
  EXPECT_EQ(end, buffer + 2);
  EXPECT_EQ(std::u16string(buffer, 6), u"42   x");
}

TEST(NumberText, HexadecimalWriters) {
  const WriterCase cases[] = {
      {Hex32, 500, kNumberTerminate, u"000001F4|0"},
      {Hex32, 500, kHexPrefix0x | kHexUpperMarks, u"0X000001F4"},
      {Hex8, 171, kHexSuffixH, u"0ABh"},
      {Hex8, 0x1AB, 0, u"AB"},
      {Hex16, 0xBEEF, kHexPrefix0x, u"0xBEEF"},
      {Hex32, 0xDEADBEEF, kHexSuffixH | kHexUpperMarks | kNumberTerminate, u"0DEADBEEFH|0"},
  };
  for (const WriterCase& c : cases) {
    EXPECT_EQ(Written(c.writer, c.value, c.options), c.expected) << std::hex << c.value;
  }
  EXPECT_EQ(HexDigit(0), u'0');
  EXPECT_EQ(HexDigit(15), u'F');
}

TEST(NumberText, ParseNumberTable) {
  struct Case {
    const char16_t* text;
    uint32_t radix;
    bool ok;
    uint64_t value;
  } cases[] = {
      {u"42", 10, true, 42},
      {u"  1Ah ", 10, true, 26},
      {u"0x1F", 10, true, 31},
      {u"0X1f", 10, true, 31},
      {u"00x10", 10, true, 16},
      {u"12h", 10, true, 0x12},
      {u"18446744073709551615", 10, true, UINT64_MAX},
      {u"ff", 16, true, 255},
      {u"zz", 36, true, 35 * 36 + 35},
      {u"x1F", 10, false, 0},
      {u"1 2", 10, false, 0},
      {u"12h3", 10, false, 0},
      {u"", 10, false, 0},
      {u"   ", 10, false, 0},
      {u"h", 10, false, 0},
      {u"0x", 10, false, 0},
      {u"1x2", 10, false, 0},
      {u"0x0x1", 10, false, 0},
      {u"1A", 10, false, 0},
      {u"-1", 10, false, 0},
      {u"1:", 10, false, 0},
      {u"8", 8, false, 0},
      {u"1Fh", 16, false, 0},  // the 'h' form belongs to radix 10
      {u"18446744073709551616", 10, false, 0},
      {u"99999999999999999999", 10, false, 0},
  };
  for (const Case& c : cases) {
    uint64_t value = 12345;
    const bool ok = ParseNumber(value, c.text, c.radix);
    EXPECT_EQ(ok, c.ok) << std::u16string(c.text).size() << " units, radix " << c.radix;
    if (c.ok && ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(NumberText, TextLength16) {
  EXPECT_EQ(TextLength16(u""), 0u);
  EXPECT_EQ(TextLength16(u"abc"), 3u);
}

// The writers once kept their cursor in globals; two threads writing at once must each get
// their own digits.
TEST(NumberText, WritersRunOnTwoThreadsAtOnce) {
  auto write_many = [](uint32_t base) {
    for (uint32_t i = 0; i < 2000; ++i) {
      char16_t buffer[16];
      Dec32(buffer, base + i, kDecPadZeros | kNumberTerminate);
      uint64_t back = 0;
      ASSERT_TRUE(ParseNumber(back, buffer, 10));
      ASSERT_EQ(back, base + i);
    }
  };
  core_test::FinishWithin("two decimal writers", [&] {
    std::thread other(write_many, 1000000000u);
    write_many(7);
    other.join();
  });
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
