// The disk bar graph over the real engine's model of three file-backed disks: a line per disk with
// the blocks the disks hold in disk order, widths shared by their real sector counts, and the texts
// the engine's values give the blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "disk/stddisk.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_items.h"
#include "diskadmin/tests/graph_elements.h"
#include "diskadmin/tests/items_fixture.h"
#include "diskadmin/tests/real_disks_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::units;

class GraphViewDiskTest : public datest::GraphTest<datest::RealDisksTest> {
 protected:
  std::vector<FXVDaGraphViewItem*> blocksOf(size_t line) {
    return datest::graphBlocks(*datest::graphLines(*view).at(line));
  }
  static const FXVDaHolder& holderOf(const FXVDaGraphViewItem* block) {
    return *daItemAs<FXVDaHolder>(block->getItem());
  }
};

TEST_F(GraphViewDiskTest, OneLinePerDiskWithTheBlocksItHoldsInDiskOrder) {
  showGraph();
  const std::vector<FXVDaGraphViewLine*> lines = datest::graphLines(*view);
  ASSERT_EQ(lines.size(), datest::realDisks().size());
  for (size_t index = 0; index < lines.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(lines[index]->getId(), int32_t(disk(index)->handle));
    const std::vector<FXVDaGraphViewItem*> blocks = blocksOf(index);
    const std::vector<datest::RealBlock>& expected = datest::realDisks()[index].blocks;
    ASSERT_EQ(blocks.size(), expected.size() + 1);
    EXPECT_EQ(blocks[0]->getItem()->getKind(), FXVDaBrowserItem::KindDisk);
    for (size_t at = 0; at < expected.size(); ++at) {
      const FXVDaHolder& holder = holderOf(blocks[at + 1]);
      EXPECT_EQ(holder.getKind(), expected[at].kind) << at;
      EXPECT_EQ(holder.startSector, expected[at].start) << at;
      EXPECT_EQ(holder.sizeSectors, expected[at].size) << at;
    }
  }
}

// Right of the shared disk block width, a block takes the minimum of 24 pixels and a share of the
// rest by its sectors; the last takes what is left.
TEST_F(GraphViewDiskTest, BlocksShareTheLineByTheirSectors) {
  showGraph();
  const int32_t diskWidth = FXVDaGraphDiskItem::getDiskBlockWidth();
  ASSERT_GT(diskWidth, 0);
  for (size_t index = 0; index < datest::realDisks().size(); ++index) {
    SCOPED_TRACE(index);
    const std::vector<datest::RealBlock>& real = datest::realDisks()[index].blocks;
    const int32_t lineWidth = datest::graphLines(*view)[index]->getWidth();
    const int32_t rest = lineWidth - diskWidth;
    uint64_t sectors = 0;
    for (const datest::RealBlock& block : real) sectors += block.size;
    const double scale = double(rest - 24 * int32_t(real.size())) / double(sectors);
    std::vector<int32_t> expected = {diskWidth};
    int32_t used = diskWidth;
    for (size_t at = 0; at + 1 < real.size(); ++at) {
      expected.push_back(int32_t(std::trunc(double(real[at].size) * scale + 24)));
      used += expected.back();
    }
    expected.push_back(lineWidth - used);
    EXPECT_EQ(datest::graphWidths(*datest::graphLines(*view)[index]), expected);
  }
}

TEST_F(GraphViewDiskTest, BlocksShowTheEnginesTextsOfTheDisks) {
  showGraph();
  const std::u16string capacities[] = {u"64 MB", u"31.99 MB", u"48.23 MB"};
  for (size_t index = 0; index < std::size(capacities); ++index) {
    const auto* diskBlock = static_cast<FXVDaGraphDiskItem*>(blocksOf(index)[0]);
    EXPECT_EQ(units(diskBlock->getCapacityText()), capacities[index]) << index;
    EXPECT_TRUE(units(diskBlock->getNumberText()).empty()) << "a computer without disk numbers";
  }

  // The FAT16 volume's label and letter, its size and file system; its free space is known.
  FXVDaGraphViewItem* primary = blocksOf(0)[1];
  const FXVDaHolder& volume = holderOf(primary);
  FXUnicodeString first, second;
  volume.graphTexts(view->getFont(), 1000, first, second);
  EXPECT_EQ(units(first), std::u16string(datest::kRealLabel) + u" (C:)");
  EXPECT_EQ(units(second), u"16.21 MB  FAT16");
  EXPECT_EQ(units(primary->getTipText()),
            std::u16string(datest::kRealLabel) + u" (C:)\nFAT16 16.21 MB");
  ASSERT_TRUE(volume.flags & FXVDaHolder::FlagSpaceKnown);
  EXPECT_GT(volume.freeSectors, 0u);
  EXPECT_LT(volume.freeSectors, volume.sizeSectors);

  // A free region: its name and size, no label, no bar.
  const FXVDaHolder& gap = holderOf(blocksOf(2)[2]);
  gap.graphTexts(view->getFont(), 1000, first, second);
  EXPECT_EQ(units(first), datest::catalogueText(2436));
  EXPECT_EQ(units(second), u"11.81 MB");
  EXPECT_FALSE(gap.flags & FXVDaHolder::FlagSpaceKnown);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
