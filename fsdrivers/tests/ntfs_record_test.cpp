// The NTFS record layer's pure parts: update sequences in 512-byte strides, fresh records and the
// upcase table's checks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsproc/ntfs/ntfs_update_sequence.h"

namespace VELMORA_TEST_FILE {

namespace {

uint16_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  return Processor::LoadLe<uint16_t>(bytes.data() + at);
}
void SetWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  Processor::StoreLe(bytes.data() + at, value);
}

// A fresh record of size bytes with a recognisable word at the end of every stride.
std::vector<uint8_t> FreshRecord(uint32_t size) {
  std::vector<uint8_t> record(size);
  ntfs::Mft::InitialiseRecord(record.data(), size);
  for (uint32_t end = 510; end < size; end += 512) SetWord(record, end, static_cast<uint16_t>(end));
  return record;
}

TEST(NtfsRecordTest, UpdateSequencesUse512ByteStridesAndNeverTheNumberZero) {
  for (uint32_t size : {1024u, 4096u}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> record = FreshRecord(size);
    EXPECT_EQ(Word(record, 6), size / 512 + 1);
    EXPECT_EQ(Word(record, 4), ntfs::kRecordUsaMinimum);
    const uint32_t attrs = (42 + 2 * (size / 512 + 1) + 7) / 8 * 8;
    EXPECT_EQ(Word(record, 0x14), attrs);
    EXPECT_EQ(Word(record, 0x18), attrs + 8);
    EXPECT_EQ(Word(record, 0x10), 1);
    SetWord(record, ntfs::kRecordUsaMinimum, 0xFFFF);
    resizer::ApplyUpdateSequence(record.data(), size / 512);
    EXPECT_EQ(Word(record, ntfs::kRecordUsaMinimum), 1);
    for (uint32_t end = 510; end < size; end += 512) EXPECT_EQ(Word(record, end), 1);
    EXPECT_TRUE(resizer::UndoUpdateSequence(record.data(), size / 512, 42, false));
    for (uint32_t end = 510; end < size; end += 512) EXPECT_EQ(Word(record, end), end);
  }
}

TEST(NtfsRecordTest, DamagedUpdateSequencesAreRefused) {
  struct Case {
    const char* what;
    uint32_t at;
    uint16_t value;
  };
  const Case cases[] = {
      {"array below offset 42", 4, 40},
      {"array past offset 510", 4, 506},
      {"count not strides + 1", 6, 4},
      {"stride not ending in the number", 1022, 0x1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> record = FreshRecord(1024);
    resizer::ApplyUpdateSequence(record.data(), 2);
    SetWord(record, c.at, c.value);
    EXPECT_FALSE(resizer::UndoUpdateSequence(record.data(), 2, 42, false));
  }
  std::vector<uint8_t> zero = FreshRecord(1024);
  SetWord(zero, 42, 0);
  SetWord(zero, 510, 0);
  SetWord(zero, 1022, 0);
  EXPECT_FALSE(resizer::UndoUpdateSequence(zero.data(), 2, 42, false));
  // Log pages may start their array at 30.
  std::vector<uint8_t> page = FreshRecord(1024);
  SetWord(page, 4, 30);
  resizer::ApplyUpdateSequence(page.data(), 2);
  EXPECT_TRUE(resizer::UndoUpdateSequence(page.data(), 2, 30, false));
}

TEST(NtfsRecordTest, UpcaseTablesMustMapAsciiAndEndInFixedPoints) {
  std::vector<char16_t> table(256);
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<char16_t>(i);
  for (char16_t c = u'a'; c <= u'z'; ++c) table[c] = static_cast<char16_t>(c - 32);
  table[0xE9] = 0xC9;
  EXPECT_TRUE(ntfs::IsSoundUpcaseTable(table));
  struct Case {
    const char* what;
    size_t index;
    char16_t value;
  };
  const Case cases[] = {
      {"ASCII left lower case", 'q', u'q'}, {"ASCII upper case changed", 'Q', u'R'},
      {"chain of two", 0xC9, 0xE9},         {"pointing outside", 0xF0, 0x1234},
      {"0 outside entry 0", 0x90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<char16_t> damaged = table;
    damaged[c.index] = c.value;
    EXPECT_FALSE(ntfs::IsSoundUpcaseTable(damaged));
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
