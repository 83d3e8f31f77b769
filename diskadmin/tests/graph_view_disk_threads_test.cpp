// The disk bar graph after a real change: a FAT16 primary created in a free region through the
// engine and committed onto the file-backed disk, then the view rebuilt from the browser.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_items.h"
#include "diskadmin/tests/graph_elements.h"
#include "diskadmin/tests/real_disks_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

constexpr int32_t kFat16 = 8;

using GraphViewDiskChangeTest = datest::GraphTest<datest::RealDisksTest>;

TEST_F(GraphViewDiskChangeTest, ARebuildShowsAPartitionCommittedIntoAFreeRegion) {
  constexpr size_t kGapsDisk = 2;
  const datest::RealBlock gap = datest::realDisks()[kGapsDisk].blocks[1];
  ASSERT_EQ(gap.kind, FXVDaBrowserItem::KindUnallocated);
  showGraph();
  ASSERT_EQ(datest::graphBlocks(*datest::graphLines(*view).at(kGapsDisk)).size(), 5u);

  datest::queuePrimary(da(), disk(kGapsDisk)->handle, gap.start, gap.size, kFat16);
  ASSERT_EQ(da().commit(), 0);
  // The new entry takes the table's third slot; the line shows the partitions in disk order.
  std::vector<dtest::listed> written = dtest::SfdiskPartitions(image(kGapsDisk));
  ASSERT_EQ(written.size(), 3u);
  std::sort(written.begin(), written.end(),
            [](const dtest::listed& a, const dtest::listed& b) { return a.start < b.start; });
  EXPECT_EQ(written[1].start, gap.start);

  selectComputer();
  view->update(FXVBrowser::ChangeItems | FXVBrowser::ChangeEnabled);
  paintScreen();
  ASSERT_EQ(datest::graphLines(*view).size(), 3u);
  FXVDaGraphViewLine* line = datest::graphLines(*view)[kGapsDisk];
  const std::vector<FXVDaGraphViewItem*> blocks = datest::graphBlocks(*line);
  std::vector<int32_t> kinds;
  for (FXVDaGraphViewItem* block : blocks) kinds.push_back(block->getItem()->getKind());
  EXPECT_EQ(kinds, (std::vector<int32_t>{2, 10, 10, 10, 9}));
  ASSERT_EQ(blocks.size(), 5u);
  for (size_t at = 0; at < written.size(); ++at) {
    const FXVDaHolder* holder = daItemAs<FXVDaHolder>(blocks[at + 1]->getItem());
    EXPECT_EQ(holder->startSector, written[at].start) << at;
    EXPECT_EQ(holder->sizeSectors, written[at].size) << at;
  }
  EXPECT_EQ(daItemAs<FXVDaHolder>(blocks[2]->getItem())->fsKind, kFat16);
  const std::vector<int32_t> widths = datest::graphWidths(*line);
  EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), line->getWidth());
  EXPECT_EQ(widths[0], FXVDaGraphDiskItem::getDiskBlockWidth());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
