// The partition list over the real engine's model of three file-backed disks: a row per partition
// and free region of every disk, with the sectors, label and letter the disks hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diskadmin/da_partition_list.h"
#include "diskadmin/tests/lists_fixture.h"
#include "diskadmin/tests/real_disks_fixture.h"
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

}  // namespace
}  // namespace VELMORA_TEST_FILE
