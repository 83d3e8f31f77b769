#include "imaging/archive/record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "fsproc/generic/error.h"
#include "fsproc/tests/thrown_message.h"
#include "imaging/archive/transpose_bytes.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::RecordReader;
using resizer::RecordWriter;
using Bytes = std::vector<uint8_t>;

// The text of the resizer::Error that `action` throws, or "" when it throws none.
template <class Action>
std::string ErrorOf(Action action) {
  resizer::ErrorText message = fsproc_test::ThrownMessage(action);
  return message ? resizer::ErrorDescription(message) : "";
}

Bytes Written(const RecordWriter& writer) {
  Bytes block(writer.UsedSize());
  writer.Write(block.data());
  return block;
}

// A value of `length` bytes whose last byte is not zero, so nothing is trimmed.
Bytes Value(size_t length) {
  Bytes value(length);
  for (size_t i = 0; i < length; ++i) value[i] = uint8_t(i * 7 + 1);
  if (length) value.back() = 0xEE;
  return value;
}

TEST(RecordWriter, LengthTakesOneByteUpTo127AndTwoUpTo0x7FFF) {
  struct Case {
    size_t length;
    Bytes header;  // the bytes after the id
  };
  const Case cases[] = {
      {1, {0x01}}, {127, {0x7F}}, {128, {0x80, 0x80}}, {300, {0x81, 0x2C}}, {0x7FFF, {0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const Bytes value = Value(c.length);
    RecordWriter writer;
    writer.Add(0x1234, value.data(), value.size());
    const Bytes block = Written(writer);
    ASSERT_EQ(block.size(), 2 + c.header.size() + c.length);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 2), (Bytes{0x34, 0x12}));
    EXPECT_EQ(Bytes(block.begin() + 2, block.begin() + 2 + c.header.size()), c.header);

    RecordReader reader;
    reader.Parse(block.data(), block.size());
    Bytes read(c.length);
    EXPECT_TRUE(reader.Get(0x1234, read.data(), read.size()));
    EXPECT_EQ(read, value);
    reader.CheckAllUsed();
  }
}

TEST(RecordWriter, RefusesOversizedValuesBadIdsAndDuplicates) {
  const Bytes big = Value(0x8000);
  const uint8_t one = 1;
  RecordWriter writer;
  EXPECT_EQ(ErrorOf([&] { writer.Add(1, big.data(), big.size()); }),
            "Internal error: record is greater then 32K");
  EXPECT_EQ(ErrorOf([&] { writer.Add(0x10000, &one, 1); }), "Internal error: invalid record id");
  EXPECT_EQ(writer.UsedSize(), 0u);

  // A long value whose excess is trailing zeros is stored trimmed.
  Bytes padded = Value(100);
  padded.resize(0x9000);
  writer.Add(0xFFFF, padded.data(), padded.size());
  EXPECT_EQ(writer.UsedSize(), 2 + 1 + 100u);

  writer.Add(9, &one, 1);
  writer.Add(9, &one, 1);
  Bytes block(writer.UsedSize(), 0xAA);
  EXPECT_EQ(ErrorOf([&] { writer.Write(block.data()); }),
            "Internal error: two records with the same id");
  EXPECT_EQ(block, Bytes(block.size(), 0xAA));
}

TEST(RecordWriter, TrimsTrailingZerosAndSortsById) {
  RecordWriter writer;
  writer.AddInteger<uint32_t>(40, 0);                  // dropped
  writer.AddInteger<uint32_t>(30, 0, /*force=*/true);  // kept as an empty record
  writer.AddInteger<uint32_t>(7, 5);
  writer.AddInteger<uint64_t>(2, 0x0000000100000200ull);
  writer.Add(0, "ab\0\0", 4);
  writer.Add(72, nullptr, 0, /*force=*/true);  // marker
  EXPECT_EQ(writer.RecordCount(), 5u);
  const Bytes expected = {
      0x00, 0x00, 0x02, 'a',  'b',                     // id 0: text, zeros trimmed
      0x02, 0x00, 0x05, 0x00, 0x02, 0x00, 0x00, 0x01,  // id 2: u64 without its top 3 bytes
      0x07, 0x00, 0x01, 0x05,                          // id 7: u32 5 in one byte
      0x1E, 0x00, 0x00,                                // id 30: forced zero
      0x48, 0x00, 0x00,                                // id 72: marker
  };
  EXPECT_EQ(Written(writer), expected);
  EXPECT_EQ(Written(writer), expected);  // writing does not disturb the writer
}

// Decoding what the writer wrote gives back full-width values, zero-filled where trimmed.
TEST(RecordReader, RoundTripRestoresTrimmedValues) {
  RecordWriter writer;
  uint8_t identity[16] = {0x11, 0x22, 0x33};  // tail of zeros, trimmed on write
  writer.Add(5, identity, sizeof identity);
  writer.AddInteger<uint32_t>(3, 0x00008000);
  writer.AddInteger<uint64_t>(1, 0xFFFFFFFFFFFFFFFFull);
  writer.AddInteger<uint16_t>(4, 0, /*force=*/true);
  writer.Add(72, nullptr, 0, /*force=*/true);
  const Bytes block = Written(writer);

  RecordReader reader;
  reader.Parse(block.data(), block.size());
  EXPECT_EQ(reader.RecordCount(), 5u);
  uint8_t read_identity[16];
  std::memset(read_identity, 0xAA, sizeof read_identity);
  EXPECT_TRUE(reader.Get(5, read_identity, sizeof read_identity));
  EXPECT_EQ(std::memcmp(read_identity, identity, sizeof identity), 0);
  uint32_t small = 0xDEADBEEF;
  EXPECT_TRUE(reader.GetInteger(3, small));
  EXPECT_EQ(small, 0x8000u);
  uint64_t all_ones = 0;
  EXPECT_TRUE(reader.GetInteger(1, all_ones));
  EXPECT_EQ(all_ones, 0xFFFFFFFFFFFFFFFFull);
  uint16_t forced_zero = 0xBEEF;
  EXPECT_TRUE(reader.GetInteger(4, forced_zero));
  EXPECT_EQ(forced_zero, 0);
  EXPECT_TRUE(reader.Get(72, nullptr, 0));

  uint32_t absent = 0xDEADBEEF;
  EXPECT_FALSE(reader.GetInteger(6, absent));
  EXPECT_EQ(absent, 0u);
  EXPECT_FALSE(reader.Find(0x10000));
  reader.CheckAllUsed();
}

TEST(RecordReader, FindsEachOfManyRecordsAddedOutOfOrder) {
  RecordWriter writer;
  std::vector<uint32_t> ids(400);
  std::iota(ids.begin(), ids.end(), 0);
  for (size_t i = 0; i < ids.size(); ++i) std::swap(ids[i], ids[(i * 7919) % ids.size()]);
  for (uint32_t id : ids) writer.AddInteger<uint32_t>(id * 150, id + 1);
  const Bytes block = Written(writer);

  RecordReader reader;
  reader.Parse(block.data(), block.size());
  ASSERT_EQ(reader.RecordCount(), ids.size());
  for (uint32_t id = 0; id < ids.size(); ++id) {
    uint32_t value = 0;
    ASSERT_TRUE(reader.GetInteger(id * 150, value)) << id;
    EXPECT_EQ(value, id + 1);
    EXPECT_FALSE(reader.Find(id * 150 + 1));
  }
  reader.CheckAllUsed();
}

TEST(RecordReader, ParseAcceptsOnlyWholeRecordsWithRisingIds) {
  struct Case {
    const char* name;
    Bytes block;
    bool valid;
  };
  Bytes long_record = {0x01, 0x00, 0x80, 0x80};
  long_record.resize(4 + 128, 0x5A);
  Bytes long_cut = long_record;
  long_cut.pop_back();
  const Case cases[] = {
      {"empty", {}, false},
      {"one record, id 0xFFFF", {0xFF, 0xFF, 0x01, 0x42}, true},
      {"empty value", {0x03, 0x00, 0x00}, true},
      {"two-byte length ends at the block end", long_record, true},
      {"ids 3, 3", {0x03, 0x00, 0x00, 0x03, 0x00, 0x00}, false},
      {"ids 5, 2", {0x05, 0x00, 0x00, 0x02, 0x00, 0x00}, false},
      {"one byte after the last record", {0x03, 0x00, 0x00, 0x07}, false},
      {"two bytes after the last record", {0x03, 0x00, 0x00, 0x07, 0x00}, false},
      {"two-byte length cut off", {0x03, 0x00, 0x00, 0x04, 0x00, 0x81}, false},
      {"value past the end", {0x03, 0x00, 0x02, 0x01}, false},
      {"two-byte value past the end", long_cut, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordReader reader;
    const std::string error = ErrorOf([&] { reader.Parse(c.block.data(), c.block.size()); });
    EXPECT_EQ(error, c.valid ? "" : "Image corrupted");
    EXPECT_EQ(reader.RecordCount(), c.valid ? 1u : 0u);
  }
}

TEST(RecordReader, RefusesUnknownRecordsAndValuesWiderThanTheirField) {
  RecordWriter writer;
  writer.AddInteger<uint32_t>(2, 0x01020304);
  writer.AddInteger<uint32_t>(8, 7);
  writer.Add(9, nullptr, 0, /*force=*/true);
  const Bytes block = Written(writer);

  RecordReader reader;
  reader.Parse(block.data(), block.size());
  uint32_t known = 0;
  reader.GetInteger(2, known);
  reader.Get(9, nullptr, 0);
  EXPECT_EQ(ErrorOf([&] { reader.CheckAllUsed(); }), "Unsupported image version");
  EXPECT_TRUE(reader.Find(8));  // a record read and then discarded still counts
  EXPECT_EQ(ErrorOf([&] { reader.CheckAllUsed(); }), "");

  uint16_t narrow = 0;
  EXPECT_EQ(ErrorOf([&] { reader.GetInteger(2, narrow); }), "Unsupported image version");
}

TEST(TransposeBytes, MovesByteJOfGroupKToJTimesRowsPlusK) {
  Bytes bytes = {'a', 'b', 'c', 'd', 'e', 'f'};  // groups "abc", "def"
  resizer::TransposeBytes(bytes.data(), 3, 2);
  EXPECT_EQ(bytes, (Bytes{'a', 'd', 'b', 'e', 'c', 'f'}));
  resizer::TransposeBytes(bytes.data(), 2, 3);
  EXPECT_EQ(bytes, (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
}

TEST(TransposeBytes, SwappedCountsRestoreTheInput) {
  struct Case {
    uint32_t row_length, rows;
  };
  const Case cases[] = {{12, 3}, {16, 5}, {12, 1000}, {1, 9}, {9, 1}, {0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row_length << " x " << c.rows);
    const Bytes input = Value(size_t(c.row_length) * c.rows);
    Bytes bytes = input;
    resizer::TransposeBytes(bytes.data(), c.row_length, c.rows);
    for (uint32_t k = 0; k < c.rows; ++k)
      for (uint32_t j = 0; j < c.row_length; ++j)
        ASSERT_EQ(bytes[j * c.rows + k], input[k * c.row_length + j]);
    resizer::TransposeBytes(bytes.data(), c.rows, c.row_length);
    EXPECT_EQ(bytes, input);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
