// The append mark: only a whole, unchanged mark at its own place counts, and a run cut inside its
// first mark is told by the part of it that reached the file.

#include "imaging/archive/append_mark.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace VELMORA_TEST_FILE {

namespace {

using resizer::AppendMark;
using resizer::kAppendMarkSize;
using Mark = std::array<uint8_t, kAppendMarkSize>;

TEST(AppendMark, OnlyAnUnchangedMarkAtItsOwnPlaceIsRead) {
  struct Case {
    const char* name;
    std::function<void(Mark&)> change;
    uint64_t readAt;
    bool read;
  };
  const Case cases[] = {
      {"as written", nullptr, 5000, true},
      {"read at another place", nullptr, 5001, false},
      {"a signature byte changed", [](Mark& m) { m[0] ^= 1; }, 5000, false},
      {"a state-end byte changed", [](Mark& m) { m[17] ^= 1; }, 5000, false},
      {"the reserved word set", [](Mark& m) { m[24] = 1; }, 5000, false},
      {"a checksum byte changed", [](Mark& m) { m[31] ^= 0x80; }, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mark mark = resizer::EncodeAppendMark({5000, 1234});
    if (c.change) c.change(mark);
    const std::optional<AppendMark> read = resizer::DecodeAppendMark(mark, c.readAt);
    ASSERT_EQ(read.has_value(), c.read);
    if (!c.read) continue;
    EXPECT_EQ(read->position, 5000u);
    EXPECT_EQ(read->stateEnd, 1234u);
  }
  // A mark never names an end after itself.
  EXPECT_FALSE(resizer::DecodeAppendMark(resizer::EncodeAppendMark({100, 101}), 100));
}

TEST(AppendMark, APartOfTheFirstMarkTellsItsPlace) {
  const Mark mark = resizer::EncodeAppendMark({700, 700});
  for (size_t length = 1; length <= kAppendMarkSize; ++length) {
    SCOPED_TRACE(length);
    const std::span<const uint8_t> part(mark.data(), length);
    EXPECT_TRUE(resizer::IsStartMarkPrefix(part, 700));
    EXPECT_EQ(resizer::IsStartMarkPrefix(part, 701), length <= 8) << "only the signature agrees";
  }
}

TEST(AppendMark, CandidatesAreWholeMarksFromTheLast) {
  const Mark mark = resizer::EncodeAppendMark({0, 0});
  std::vector<uint8_t> bytes(100, 0);
  std::copy(mark.begin(), mark.end(), bytes.begin() + 3);
  std::copy(mark.begin(), mark.end(), bytes.begin() + 50);
  // A signature too close to the end to begin a whole mark.
  std::copy(mark.begin(), mark.begin() + 8, bytes.end() - 20);
  EXPECT_EQ(resizer::AppendMarkCandidates(bytes), (std::vector<size_t>{50, 3}));
  EXPECT_TRUE(resizer::AppendMarkCandidates(std::span(bytes).first(20)).empty());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
