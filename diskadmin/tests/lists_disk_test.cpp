// The partition and disk lists over the real engine's model of three file-backed disks: a row per
// partition and free region of every disk, with the sectors, label and letter the disks hold; a
// row per disk with the size sfdisk reads from its image.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "diskadmin/da_disk_list.h"
#include "diskadmin/da_partition_list.h"
#include "diskadmin/tests/lists_fixture.h"
#include "diskadmin/tests/real_disks_fixture.h"
#include "testing/checker.h"
#include "widgets/elements/icon_list.h"

namespace VELMORA_TEST_FILE {
namespace {

using ListsDiskTest = datest::RealDisksTest;

// A sector number as the list shows it in en_US numbers.
std::u16string decimal(uint32_t value) {
  std::string digits = std::to_string(value);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return std::u16string(digits.begin(), digits.end());
}

// A row's first and last sector, label and letter.
using Row = std::vector<std::u16string>;

TEST_F(ListsDiskTest, ARowForEveryBlockTheDisksHold) {
  auto* list = new FXVDaPartitionList(makeShell(640, 300), &makeBrowser(), 0);
  list->pushViewMode(FXVIconList::ModeDetails);
  showView(list);
  std::vector<Row> shown;
  for (FXVIconItem* row : datest::ListsTest::rows(list)) {
    shown.push_back({});
    for (int32_t column : {FXVDaPartitionList::ColumnBegin, FXVDaPartitionList::ColumnEnd,
                           FXVDaPartitionList::ColumnLabel, FXVDaPartitionList::ColumnLetter})
      shown.back().push_back(datest::ListsTest::cell(row, column));
  }
  std::vector<Row> expected;
  for (const datest::RealDisk& disk : datest::realDisks())
    for (const datest::RealBlock& block : disk.blocks)
      expected.push_back({decimal(block.start), decimal(block.start + block.size - 1), u"", u""});
  // The FAT16 volume's label, and the letters the engine gives the FAT and NTFS types.
  expected[0][2] = datest::kRealLabel;
  expected[0][3] = u"C";
  expected[2][3] = u"D";
  // The list's order is its sort's, which its own tests check.
  std::sort(shown.begin(), shown.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(shown, expected);
}

// The disk's size in bytes as sfdisk reads it from the image ("Disk ...: 64 MiB, N bytes, ...").
uint64_t sfdiskBytes(const std::string& image) {
  const vtest::CheckerResult listed = vtest::RunChecker({"sfdisk", "-l", image});
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  const size_t comma = listed.out.find(", ");
  if (comma == std::string::npos) return 0;
  return std::stoull(listed.out.substr(comma + 2));
}

// Bytes in binary megabytes with up to two decimals, as the capacity column shows them.
std::u16string megabytes(uint64_t bytes) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.2f", double(bytes) / 1048576.0);
  std::string text = digits;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  text += " MB";
  return std::u16string(text.begin(), text.end());
}

// NAME, CAPACITY, MODEL, NUMBER and IFACE of a disk row; image disks have no model and no
// interface the engine knows.
TEST_F(ListsDiskTest, ADiskRowForEveryImageWithItsSize) {
  auto* list = new FXVDaDiskList(makeShell(640, 200), &makeBrowser(), 0);
  list->pushViewMode(FXVIconList::ModeDetails);
  showView(list);
  const std::vector<FXVIconItem*> shown = datest::ListsTest::rows(list);
  ASSERT_EQ(shown.size(), datest::realDisks().size());
  for (size_t index = 0; index < shown.size(); ++index) {
    const uint64_t bytes = sfdiskBytes(image(index));
    EXPECT_EQ(bytes, uint64_t(datest::realDisks()[index].sectors) * 512) << index;
    const std::u16string number(1, char16_t(u'1' + index));
    const Row expected = {u"Disk " + number, megabytes(bytes), u"", number, u"Unknown interface"};
    Row cells;
    for (int32_t column : std::initializer_list<int32_t>{
             ColumnName, FXVDaDiskList::ColumnCapacity, FXVDaDiskList::ColumnModel,
             FXVDaDiskList::ColumnNumber, FXVDaDiskList::ColumnInterface})
      cells.push_back(datest::ListsTest::cell(shown[index], column));
    EXPECT_EQ(cells, expected) << index;
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
