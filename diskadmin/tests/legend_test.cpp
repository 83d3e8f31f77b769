// The colour legend's entries: their captions and swatches, a colour picked in one entry reaching
// another open disk view as the one change 0x100 and another entry's swatch, nothing sent for the
// colour already shared, and no listening outside create and destroy.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "diskadmin/da_color_control.h"
#include "diskadmin/da_partition_list.h"
#include "diskadmin/tests/lists_fixture.h"
#include "toolkit/controls/colour/color_well.h"
#include "toolkit/controls/colour/colour_data.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/message_types.h"
#include "toolkit/windows/shell.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::catalogueText;
using datest::text;

// A disk view's stand-in: the change masks its browser tells it.
class MaskCounter : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (fxseltype(selector) == MsgChanged)
      masks.push_back(uint32_t(reinterpret_cast<uintptr_t>(data)));
    return 1;
  }
  std::vector<uint32_t> masks;
};

class LegendTest : public datest::ListsTest {
 protected:
  void TearDown() override {
    // The table is process-wide: the next test starts from the defaults.
    for (auto [index, colour] : saved) FXVDaBrowser::setDaColor(index, colour);
    ListsTest::TearDown();
  }
  // Remembers the shared colour to put back.
  void keep(int32_t index) { saved.emplace_back(index, FXVDaBrowser::getDaColor(index)); }
  // An entry in a shell of its own over a new browser, created and shown.
  FXVDaColorControl* shownEntry(FXVDaBrowser* browser, int32_t index, int32_t y) {
    FXShell* shell = makeShell(0, y, 200, 30);
    auto* entry = new FXVDaColorControl(shell, browser, index, 0);
    show(shell, nullptr);
    return entry;
  }
  // What the user does: a colour picked in the swatch.
  static void pick(FXVDaColorControl* entry, uint32_t colour) {
    entry->getWell()->changeColor(colour);
    entry->getWell()->handle(nullptr, fxsel(MsgCommand, 0), nullptr);
  }

  std::vector<std::pair<int32_t, uint32_t>> saved;
};

TEST_F(LegendTest, CaptionsAndSwatchesOfTheSharedColours) {
  FXVDaBrowser* browser = makeBrowser();
  const std::pair<int32_t, int> captions[] = {{0, 1275}, {1, 1274}, {2, 1276}, {3, 0}, {4, 0}};
  for (auto [index, slot] : captions) {
    FXShell* shell = makeShell(0, 0, 200, 30);
    auto* entry = new FXVDaColorControl(shell, browser, index, 0);
    auto* caption = dynamic_cast<FXLabel*>(entry->getFirst());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(text(caption->getText()), slot != 0 ? catalogueText(slot) : u"") << index;
    EXPECT_EQ(entry->getWell(), entry->getLast());
    EXPECT_EQ(entry->getWell()->getColor(), FXVDaBrowser::getDaColor(index)) << index;
  }
}

TEST_F(LegendTest, APickedColourRepaintsAnotherOpenViewOnlyByItsColourChange) {
  keep(FXVDaBrowser::ColorLogical);
  FXVDaBrowser* here = makeBrowser();
  FXVDaBrowser* there = makeBrowser();
  FXVDaColorControl* picked = shownEntry(here, FXVDaBrowser::ColorLogical, 0);
  FXVDaColorControl* other = shownEntry(there, FXVDaBrowser::ColorLogical, 40);
  FXVDaColorControl* primary = shownEntry(there, FXVDaBrowser::ColorPrimary, 80);
  const uint32_t primaryBefore = primary->getWell()->getColor();
  MaskCounter view;
  there->handle(&view, fxsel(MsgCreated, 0), nullptr);

  pick(picked, 0xff102030);
  settle();
  EXPECT_EQ(FXVDaBrowser::getDaColor(FXVDaBrowser::ColorLogical), 0xff102030u);
  EXPECT_EQ(view.masks, std::vector<uint32_t>{0x100}) << "one change, the colours only";
  EXPECT_EQ(other->getWell()->getColor(), 0xff102030u) << "the other screen's entry follows";
  EXPECT_EQ(primary->getWell()->getColor(), primaryBefore);

  // The colour already shared: nothing is sent, nothing repaints.
  view.masks.clear();
  pick(other, 0xff102030);
  settle();
  EXPECT_TRUE(view.masks.empty());
  there->handle(&view, fxsel(MsgDestroyed, 0), nullptr);
}

TEST_F(LegendTest, AnEntryListensOnlyBetweenCreateAndDestroy) {
  keep(FXVDaBrowser::ColorUnallocated);
  FXVDaBrowser* browser = makeBrowser();
  FXShell* shell = makeShell(0, 0, 200, 30);
  auto* entry = new FXVDaColorControl(shell, browser, FXVDaBrowser::ColorUnallocated, 0);
  const uint32_t built = entry->getWell()->getColor();
  EXPECT_EQ(browser->getListeners().count(entry), 0u);
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorUnallocated, 0xff445566);
  settle();
  EXPECT_EQ(entry->getWell()->getColor(), built) << "never created: the colour it was built with";

  show(shell, nullptr);
  EXPECT_EQ(browser->getListeners().count(entry), 1u);
  shell->destroy();
  EXPECT_EQ(browser->getListeners().count(entry), 0u);

  // Deleted while created: it leaves as well, so no change reaches freed memory.
  auto* deleted = new FXVDaColorControl(shell, browser, FXVDaBrowser::ColorUnallocated, 0);
  shell->create();
  ASSERT_EQ(browser->getListeners().count(deleted), 1u);
  delete deleted;
  EXPECT_EQ(browser->getListeners().count(deleted), 0u);
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorUnallocated, 0xff556677);
  settle();
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
