#include <gtest/gtest.h>

#include "toolkit/io/stream.h"
#include "toolkit/tests/stream_test_support.h"
#include "toolkit/tests/string_test_support.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::Bytes;
using fxtest::utf8;

TEST(UnicodeStringStreamTest, SaveWritesCountThenUnits) {
  EXPECT_EQ(fxtest::savedBytes([](FXStream& s) { FXUnicodeString::save(s, fxtest::text("ab")); }),
            (Bytes{2, 0, 0, 0, 0x61, 0, 0x62, 0}));
  const Bytes empty = fxtest::savedBytes([](FXStream& s) {
    FXUnicodeString::save(s, FXUnicodeString());
    FXUnicodeString::save(s, FXUnicodeString::fromCodepage("x", "no-such-code-page"));
  });
  EXPECT_EQ(empty, (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(UnicodeStringStreamTest, LoadReadsBothByteOrdersAndAppends) {
  struct Case {
    Bytes bytes;
    bool swap;
    const char* loaded;
    uint32_t consumed;
  };
  const Case cases[] = {
      {{2, 0, 0, 0, 0x61, 0, 0x62, 0}, false, "xab", 8},
      {{0, 0, 0, 2, 0, 0x61, 0, 0x62}, true, "xab", 8},
      {{1, 0, 0, 0, 0xAC, 0x20}, false, "x\u20ac", 6},
      {{0, 0, 0, 0, 0x61}, false, "x", 4},
  };
  for (const Case& c : cases) {
    fxtest::Reader reader(c.bytes, c.swap);
    FXUnicodeString loaded = fxtest::text("x");
    FXUnicodeString::load(reader.stream(), loaded);
    EXPECT_EQ(utf8(loaded), c.loaded);
    EXPECT_EQ(reader.stream().position(), c.consumed);
    EXPECT_EQ(reader.stream().status(), StreamGood);
  }
}

// A count of four thousand million units over 4 bytes of data is refused before anything is
// read or allocated; a count cut short by the data loads nothing either.
TEST(UnicodeStringStreamTest, CountsBeyondTheDataAreShortReads) {
  for (const Bytes& bytes : {Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x61, 0, 0x62, 0}, Bytes{3, 0, 0, 0, 0x61, 0},
                             Bytes{1, 0}}) {
    fxtest::Reader reader(bytes);
    FXUnicodeString loaded;
    FXUnicodeString::load(reader.stream(), loaded);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(reader.stream().status(), StreamShortRead);
  }
}

TEST(UnicodeStringStreamTest, RoundTripOfLongText) {
  const FXUnicodeString longText = FXUnicodeString::fromRepeatedChar(5000, 0x1F600, 2500);
  const Bytes bytes = fxtest::savedBytes([&](FXStream& s) { FXUnicodeString::save(s, longText); });
  ASSERT_EQ(bytes.size(), 4u + 2 * 5000);
  fxtest::Reader reader(bytes);
  FXUnicodeString loaded;
  FXUnicodeString::load(reader.stream(), loaded);
  EXPECT_TRUE(loaded == longText);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
