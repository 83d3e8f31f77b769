// The disk pie over the real engine's model of three file-backed disks: a slice per partition and
// free region, each its share of the disk's real sectors in the colour of its kind.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/stddisk.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_disk_graph_view.h"
#include "diskadmin/da_items.h"
#include "diskadmin/tests/real_disks_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using Slices = std::vector<std::pair<int32_t, uint32_t>>;
using PieDiskTest = datest::RealDisksTest;

uint32_t colourOf(int32_t kind) {
  switch (kind) {
    case FXVDaBrowserItem::KindPrimary:
      return FXVDaBrowser::getDaColor(FXVDaBrowser::ColorPrimary);
    case FXVDaBrowserItem::KindLogical:
      return FXVDaBrowser::getDaColor(FXVDaBrowser::ColorLogical);
    default:
      return FXVDaBrowser::getDaColor(FXVDaBrowser::ColorUnallocated);
  }
}

TEST_F(PieDiskTest, ASliceForEveryBlockByItsShareOfTheSectors) {
  FXVDaBrowser& browser = makeBrowser();
  auto* pie = new FXVDaDiskGraphView(makeShell(200, 100), &browser, 0);
  showShell();
  for (size_t index = 0; index < datest::realDisks().size(); ++index) {
    SCOPED_TRACE(index);
    const datest::RealDisk& real = datest::realDisks()[index];
    std::unique_ptr<FXVBrowserItem> item(
        browser.makeDaItem(da_query(da_qry::kCurrentComputer), disk(index)->handle, 0));
    ASSERT_NE(item, nullptr);
    // Loaded, as the preview hands it over.
    daItemOf(item.get())->load();
    pie->setItem(item.get(), false);
    Slices expected;
    for (const datest::RealBlock& block : real.blocks)
      expected.emplace_back(int32_t(double(block.size) / real.sectors * 23040) + 64,
                            colourOf(block.kind));
    Slices shown;
    for (const FXVPieChart::Slice& slice : pie->getSlices())
      shown.emplace_back(slice.size, slice.colour);
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
