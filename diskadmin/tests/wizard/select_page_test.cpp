// The disk selection page in a wizard over the three-disk model: the list options of the page
// options, the size line and Next following the pick set, the list's tool bar, the graph with its
// legend, the change notices passed on to the browser's previous target, a disk too large to
// count refused, and the page's picture in graph mode.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "appframe/processor.h"
#include "appframe/shell/explorer_button.h"
#include "core/size_text.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_color_control.h"
#include "diskadmin/da_graph_items.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_partition_list.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/tests/views_fixture.h"
#include "diskadmin/tests/wizard/select_page_fixture.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/message_types.h"

namespace VELMORA_TEST_FILE {
namespace {

using Page = FXVWizardDaSelectPage;

constexpr uint64_t kSector = 512;
// Used sectors of the model's MBR primary and first logical partition.
constexpr uint64_t kPrimaryUsed = 400000 - 100000;
constexpr uint64_t kLogicalUsed = 800000 - 700000;

std::u16string sizeText(uint64_t bytes) {
  return datest::text(
      diskadmin::fromProcessorString(Processor::FormatSize(double(bytes), 5, -1)));
}

class SelectPageTest : public datest::ViewsTest {
 protected:
  void TearDown() override {
    wizard.reset();
    FXVDaGraphDiskItem::resetDiskBlockWidth();
    datest::ViewsTest::TearDown();
  }
  Page& show(uint32_t options) {
    FXVDaBrowser& made = browser != nullptr ? *browser : makeBrowser();
    wizard = std::make_unique<datest::SelectPageWizard>(
        &da(), made, options, FXUnicodeString::fromUtf16(u"Pick the <b>partitions</b>."));
    paintScreen();
    return wizard->page();
  }
  std::unique_ptr<FXVBrowserItem> item(intptr_t disk, intptr_t partition) {
    return std::unique_ptr<FXVBrowserItem>(
        FXVDaBrowser::makeDaItem(datest::kViewsComputer, disk, partition));
  }
  void pick(const FXVBrowserItem& one, bool on) {
    browser->setItemState(browser->getActivationSet(), &one, on, true);
  }
  std::u16string shownSize() { return datest::text(wizard->page().getSizeLabel()->getText()); }

  std::unique_ptr<datest::SelectPageWizard> wizard;
};

TEST_F(SelectPageTest, ListOptionsFollowThePageOptions) {
  const struct {
    uint32_t page;
    uint32_t list;
  } cases[] = {{0, 0x80000C00}, {1, 0x80000C00}, {4, 0x84000C00}, {8, 0x80000C00},
               {12, 0x84800C00}, {21, 0x84000C00}, {29, 0x84800C00},
               // Grouped under the disks, whose headers then carry check boxes.
               {0x20, 0x82000C00}, {0x24, 0x86000C00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(Page::listOptionsFor(c.page), c.list);
  }
  Page& page = show(12);
  const auto lists = datest::windowsOf<FXVDaPartitionList>(page.getContent());
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->getOptions() & 0xFFFFFF00u, 0x84800C00u & 0xFFFFFF00u);
}

TEST_F(SelectPageTest, PickingPartitionsMovesTheSizeLineAndNext) {
  show(Page::OptionSizeLine);
  EXPECT_EQ(shownSize(), sizeText(0));
  EXPECT_FALSE(wizard->nextEnabled());
  const auto primary = item(datest::kMbrDisk, 0x301);
  const auto logical = item(datest::kMbrDisk, 0x303);
  const auto disk = item(datest::kGapsDisk, 0);
  pick(*primary, true);
  EXPECT_EQ(shownSize(), sizeText(kPrimaryUsed * kSector));
  EXPECT_TRUE(wizard->nextEnabled());
  pick(*logical, true);
  EXPECT_EQ(shownSize(), sizeText((kPrimaryUsed + kLogicalUsed) * kSector));
  // A disk counts nothing towards the size, yet is a pick.
  pick(*disk, true);
  EXPECT_EQ(shownSize(), sizeText((kPrimaryUsed + kLogicalUsed) * kSector));
  pick(*primary, false);
  pick(*logical, false);
  EXPECT_EQ(shownSize(), sizeText(0));
  EXPECT_TRUE(wizard->nextEnabled());
  pick(*disk, false);
  EXPECT_FALSE(wizard->nextEnabled());
}

TEST_F(SelectPageTest, WithoutTheSizeLineNextIsLeftAlone) {
  Page& page = show(0);
  EXPECT_EQ(page.getSizeLabel(), nullptr);
  EXPECT_TRUE(wizard->nextEnabled());
}

TEST_F(SelectPageTest, ListModeHasItsToolbarAndThePropertiesButtonOnlyWithOperation62) {
  struct Properties : FXVProcessorOperation {
    using FXVProcessorOperation::FXVProcessorOperation;
    int32_t execute(void*) override { return 1; }
    int32_t update(FXObject*, void*) override { return 1; }
  };
  for (bool withProperties : {false, true}) {
    SCOPED_TRACE(withProperties);
    wizard.reset();
    FXVDaBrowser& made = makeBrowser();
    // The browser owns its processor.
    auto* processor = new FXVProcessor(&da(), nullptr, 0);
    new Properties(withProperties ? Page::PropertiesOperation : 61, processor);
    made.setProcessor(processor);
    Page& page = show(0);
    const auto buttons = datest::windowsOf<FXVExplorerButton>(page.getContent());
    ASSERT_EQ(buttons.size(), withProperties ? 3u : 2u);
    if (withProperties) {
      EXPECT_EQ(buttons[2]->getTarget(), processor);
    }
    const auto lists = datest::windowsOf<FXVDaPartitionList>(page.getContent());
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(std::u16string(lists[0]->getSettingsName()), u"selectpagelist");
    EXPECT_EQ(buttons[0]->getTarget(), lists[0]);
    EXPECT_TRUE(datest::windowsOf<FXVDaGraphView>(page.getContent()).empty());
  }
}

TEST_F(SelectPageTest, GraphModeShowsTheGraphAndTheLegendOfThreeColours) {
  Page& page = show(Page::OptionGraph | Page::OptionSizeLine);
  EXPECT_EQ(datest::windowsOf<FXVDaGraphView>(page.getContent()).size(), 1u);
  EXPECT_TRUE(datest::windowsOf<FXVDaPartitionList>(page.getContent()).empty());
  EXPECT_TRUE(datest::windowsOf<FXVExplorerButton>(page.getContent()).empty());
  std::vector<int32_t> indexes;
  for (FXVDaColorControl* legend : datest::windowsOf<FXVDaColorControl>(page.getContent()))
    indexes.push_back(legend->getIndex());
  EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2}));
  // Graph and list share the browser's pick set.
  pick(*item(datest::kMbrDisk, 0x301), true);
  EXPECT_EQ(shownSize(), sizeText(kPrimaryUsed * kSector));
}

// Remembers the change notices it is sent.
struct ChangeRecorder : FXObject {
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    received.push_back({selector, data});
    return 7;
  }
  std::vector<std::pair<uint32_t, void*>> received;
};

TEST_F(SelectPageTest, ChangesReachTheBrowsersPreviousTargetUnderItsOwnId) {
  ChangeRecorder previous;
  makeBrowser().setTarget(&previous, 77);
  Page& page = show(Page::OptionSizeLine);
  EXPECT_EQ(browser->getTarget(), &page);
  EXPECT_EQ(page.getSavedTarget(), &previous);
  const auto primary = item(datest::kMbrDisk, 0x301);
  pick(*primary, true);
  ASSERT_FALSE(previous.received.empty());
  EXPECT_EQ(previous.received.back().first, fxsel(MsgChanged, 77));
  EXPECT_NE(previous.received.back().second, nullptr);
  // The page answers with what the previous target answered.
  EXPECT_EQ(page.handle(browser.get(), fxsel(MsgChanged, Page::IdBrowserChange), nullptr), 7);
  wizard.reset();
  EXPECT_EQ(browser->getTarget(), &previous);
  EXPECT_EQ(browser->getMessageId(), 77u);
}

TEST_F(SelectPageTest, ADiskTooLargeToCountIsNotPicked) {
  engine.disks[1].answers[197] = 0xFFFFFFFF;
  show(Page::OptionSizeLine);
  const auto huge = item(datest::kBlankDisk, 0);
  pick(*huge, true);
  EXPECT_FALSE(wizard->nextEnabled());
  EXPECT_EQ(shownSize(), sizeText(0));
  paintScreen();
  EXPECT_TRUE(browser->isItemStateEmpty(browser->getActivationSet()));
  EXPECT_FALSE(wizard->nextEnabled());
  const auto ordinary = item(datest::kMbrDisk, 0);
  pick(*ordinary, true);
  paintScreen();
  EXPECT_FALSE(browser->isItemStateEmpty(browser->getActivationSet()));
  EXPECT_TRUE(wizard->nextEnabled());
}

TEST_F(SelectPageTest, SizesBeyond32BitsOfSectorsAddUp) {
  // Two partitions of 3 * 2^30 sectors each, wholly used: their sectors overflow 32 bits.
  constexpr uint32_t kLarge = 0xC0000000u;
  datest::ModelDisk& gaps = engine.disks[2];
  gaps.answers[197] = 0xFFFFFFFE;
  gaps.holders = {
      datest::modelHolder(0x321, 0x421, 63, kLarge, {{231, 1}, {91, 1}, {65, 0x07}, {206, 0}}),
      datest::modelHolder(0x323, 0x423, 63 + kLarge, kLarge,
                          {{231, 1}, {91, 1}, {65, 0x07}, {206, 0}}),
  };
  show(Page::OptionSizeLine);
  pick(*item(datest::kGapsDisk, 0x321), true);
  pick(*item(datest::kGapsDisk, 0x323), true);
  EXPECT_EQ(shownSize(), sizeText(2 * uint64_t(kLarge) * kSector));
}

TEST_F(SelectPageTest, PictureInGraphMode) {
  Page& page = show(Page::OptionGraph | Page::OptionSizeLine);
  pick(*item(datest::kMbrDisk, 0x301), true);
  paintScreen();
  EXPECT_TRUE(windowMatches(page.getPageWindow(), "select_page_graph_32"));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
