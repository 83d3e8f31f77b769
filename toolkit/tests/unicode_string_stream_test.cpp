#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolkit/tests/string_test_support.h"
#include "toolkit/text/byte_stream.h"
#include "toolkit/text/unicode_string.h"

namespace {

using fxtest::utf8;

class BytesSink : public FXByteSink {
 public:
  void saveItems(const void* bytes, uint32_t count) override {
    const auto* first = static_cast<const uint8_t*>(bytes);
    written.insert(written.end(), first, first + count);
  }
  std::vector<uint8_t> written;
};

// Reads from fixed bytes; fails, and stays failed, once a read wants more than remain.
class BytesSource : public FXByteSource {
 public:
  BytesSource(std::vector<uint8_t> bytes, bool swap) : bytes_(std::move(bytes)), swap_(swap) {}
  bool loadItems(void* bytes, uint32_t count) override {
    if (failed_ || count > bytes_.size() - position_) {
      failed_ = true;
      return false;
    }
    std::memcpy(bytes, bytes_.data() + position_, count);
    position_ += count;
    return true;
  }
  bool swapsBytes() const override { return swap_; }
  size_t position() const { return position_; }

 private:
  std::vector<uint8_t> bytes_;
  bool swap_;
  size_t position_ = 0;
  bool failed_ = false;
};

TEST(UnicodeStringStreamTest, SaveWritesCountThenUnits) {
  BytesSink sink;
  FXUnicodeString::save(sink, fxtest::text("ab"));
  EXPECT_EQ(sink.written, (std::vector<uint8_t>{2, 0, 0, 0, 0x61, 0, 0x62, 0}));

  BytesSink empty;
  FXUnicodeString::save(empty, FXUnicodeString());
  FXUnicodeString::save(empty, FXUnicodeString::fromCodepage("x", "no-such-code-page"));
  EXPECT_EQ(empty.written, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(UnicodeStringStreamTest, LoadReadsBothByteOrders) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool swap;
    const char* loaded;
    size_t consumed;
  };
  const Case cases[] = {
      {{2, 0, 0, 0, 0x61, 0, 0x62, 0}, false, "ab", 8},
      {{0, 0, 0, 2, 0, 0x61, 0, 0x62}, true, "ab", 8},
      {{1, 0, 0, 0, 0xAC, 0x20}, false, "\u20ac", 6},
      {{0, 0, 0, 0, 0x61}, false, "", 4},
  };
  for (const Case& c : cases) {
    BytesSource source(c.bytes, c.swap);
    FXUnicodeString loaded;
    FXUnicodeString::load(source, loaded);
    EXPECT_EQ(utf8(loaded), c.loaded);
    EXPECT_EQ(source.position(), c.consumed);
  }
}

TEST(UnicodeStringStreamTest, LoadOfAFalseCountStopsAtTheData) {
  // A count of four thousand million units over 4 bytes of data: the load reads what there is
  // and stops, allocating nothing near the count.
  BytesSource source({0xFF, 0xFF, 0xFF, 0xFF, 0x61, 0, 0x62, 0}, false);
  FXUnicodeString loaded;
  FXUnicodeString::load(source, loaded);
  EXPECT_LE(loaded.length(), 2);

  BytesSource nothing({1, 0}, false);
  FXUnicodeString untouched;
  FXUnicodeString::load(nothing, untouched);
  EXPECT_TRUE(untouched.empty());
}

TEST(UnicodeStringStreamTest, RoundTripOfLongText) {
  FXUnicodeString long_text = FXUnicodeString::fromRepeatedChar(5000, 0x1F600, 2500);
  BytesSink sink;
  FXUnicodeString::save(sink, long_text);
  ASSERT_EQ(sink.written.size(), 4u + 2 * 5000);
  BytesSource source(sink.written, false);
  FXUnicodeString loaded;
  FXUnicodeString::load(source, loaded);
  EXPECT_TRUE(loaded == long_text);
}

}  // namespace
