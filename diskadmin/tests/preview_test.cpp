// The disk preview over a model of the engine's disks: the pie's slices for disks and
// partitions, when the pie draws again, what the preview shows for each kind of item, the panel
// that follows the browser's current item, and the picture of a disk's pie.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diskadmin/da_browser.h"
#include "diskadmin/da_color_control.h"
#include "diskadmin/da_disk_graph_view.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_preview.h"
#include "diskadmin/tests/da_fixture.h"
#include "diskadmin/tests/items_fixture.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/controls/colour/color_well.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/class_info.h"
#include "toolkit/layout/matrix.h"
#include "widgets/richtext/text_layout.h"
#include "widgets/richtext/text_view.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::catalogueText;
using datest::text;

constexpr intptr_t kComputer = 0x100;
// 100,000 sectors: a primary partition, a logical one in an extended partition, a free region
// and a region that cannot take a partition.
constexpr intptr_t kDisk = 0x200;
constexpr intptr_t kPrimary = 0x301;
constexpr intptr_t kExtended = 0x302;
constexpr intptr_t kLogical = 0x303;
constexpr intptr_t kFree = 0x304;
constexpr intptr_t kUnusable = 0x305;
// 1,000 sectors in two halves.
constexpr intptr_t kHalvedDisk = 0x210;
// 2^32 sectors or more: its sector count wraps to 0.
constexpr intptr_t kHugeDisk = 0x220;

constexpr uint32_t kUsed = FXVDaDiskGraphView::UsedColour;
constexpr uint32_t kFreeSpace = FXVDaDiskGraphView::FreeColour;
// A disk model text with markup, a hot-key mark and a tab.
constexpr char kModel[] = "<b>MODEL&1\tX";

datest::ModelDisk modelDisk(intptr_t handle, intptr_t lastSector,
                            std::vector<datest::ModelHolder> holders) {
  datest::ModelDisk disk;
  disk.handle = handle;
  disk.answers = {{197, lastSector},      {261, 512}, {184, 3}, {185, 1}, {186, 1}, {187, 0},
                  {193, intptr_t(kModel)}};
  disk.holders = std::move(holders);
  return disk;
}

using Slices = std::vector<std::pair<int32_t, uint32_t>>;

Slices slicesOf(const FXVPieChart& pie) {
  Slices slices;
  for (const FXVPieChart::Slice& slice : pie.getSlices())
    slices.emplace_back(slice.size, slice.colour);
  return slices;
}

uint32_t shared(int32_t index) { return FXVDaBrowser::getDaColor(index); }

class PreviewTest : public datest::DaAppTest {
 protected:
  void SetUp() override {
    engine.settings[36] = kComputer;
    engine.disks = {
        modelDisk(
            kDisk, 99999,
            {datest::modelHolder(kPrimary, 0x401, 63, 25000,
                                {{231, 1}, {91, 1}, {65, 0x07}, {82, 6}, {206, 5000}, {228, 1}}),
             datest::modelHolder(kExtended, 0, 25063, 10063, {{233, 1}, {65, 0x0F}}),
             datest::modelHolder(kLogical, 0x403, 25126, 10000,
                                {{231, 1}, {65, 0x83}, {82, 4}, {206, 2500}}),
             datest::modelHolder(kFree, 0, 35126, 333, {{227, 1}}),
             datest::modelHolder(kUnusable, 0, 35459, 7, {})}),
        modelDisk(kHalvedDisk, 999,
                  {datest::modelHolder(0x311, 0x411, 0, 500, {{231, 1}, {91, 1}, {65, 0x83}}),
                   datest::modelHolder(0x312, 0x412, 500, 500, {{231, 1}, {91, 1}, {65, 0x83}})}),
        modelDisk(kHugeDisk, 0xFFFFFFFF,
                  {datest::modelHolder(0x321, 0x421, 0, 1000, {{231, 1}, {91, 1}})}),
    };
    DaAppTest::SetUp();
    browser = new FXVDaBrowser(&da(), nullptr, 0);
    // A plain shell keeps its child's size: the pane fills it from the start.
    shell = new FXShell(&da(), 0, 0, 0, 320, 420);
    pane = new FXVerticalFrame(shell, 0, 0, 0, 320, 420, 0, 0, 0, 0, 0, 0);
  }
  void TearDown() override {
    shell->destroy();
    delete shell;
    delete browser;
    DaAppTest::TearDown();
  }

  // The item of the engine's objects, loaded as a view would show it.
  std::unique_ptr<FXVBrowserItem> item(intptr_t disk, intptr_t object = 0, bool loaded = true) {
    std::unique_ptr<FXVBrowserItem> made(browser->makeDaItem(kComputer, disk, object));
    if (loaded) daItemOf(made.get())->load();
    return made;
  }
  datest::ModelHolder& modelHolder(intptr_t object) {
    for (datest::ModelDisk& disk : engine.disks)
      for (datest::ModelHolder& holder : disk.holders)
        if (holder.object == object) return holder;
    throw std::logic_error("no such holder");
  }
  void showShell() {
    shell->create();
    shell->show();
    settle();
  }
  // Delivers the browsers' pending changes and runs the update pass over every window.
  void settle() {
    da().runWhileEventsFor(nullptr);
    da().forceRefresh();
    da().runWhileEventsFor(nullptr);
  }

  datest::ModelEngine engine;
  FXVDaBrowser* browser = nullptr;
  FXShell* shell = nullptr;
  FXVerticalFrame* pane = nullptr;
};

// Each slice of a disk is its share of the sectors, truncated, plus one degree (64 units), in
// the browser's colour of the child; the extended partition is walked through, not sliced.
TEST_F(PreviewTest, ADisksSlices) {
  struct Case {
    const char* what;
    intptr_t disk;
    Slices slices;
  };
  const Case cases[] = {
      {"primary, logical, free and unusable",
       kDisk,
       {{5824, shared(FXVDaBrowser::ColorPrimary)},
        {2368, shared(FXVDaBrowser::ColorLogical)},
        {140, shared(FXVDaBrowser::ColorUnallocated)},
        {65, shared(FXVDaBrowser::ColorUnsupported)}}},
      {"a disk covered wholly: the slices add up to more than a turn and stay",
       kHalvedDisk,
       {{11584, shared(FXVDaBrowser::ColorPrimary)}, {11584, shared(FXVDaBrowser::ColorPrimary)}}},
      {"no countable sectors: no slice", kHugeDisk, {}},
  };
  auto* pie = new FXVDaDiskGraphView(pane, browser, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pie->setItem(item(c.disk).get(), false);
    EXPECT_EQ(slicesOf(*pie), c.slices);
    EXPECT_EQ(pie->freeColour.getColor(), shared(FXVDaBrowser::ColorUnallocated));
  }
}

// A partition's one slice is its free space, rounded up, over the used colour; it is drawn from
// the values as loaded, whether or not the free space is known.
TEST_F(PreviewTest, APartitionsFreeSlice) {
  struct Case {
    const char* what;
    int32_t kind;
    uint32_t freeSectors;
    uint32_t sizeSectors;
    Slices slices;
    uint32_t base;
  };
  constexpr uint32_t kBefore = 0xff123456;
  const Case cases[] = {
      {"rounded up", 10, 3, 1000, {{70, kFreeSpace}}, kUsed},
      {"nothing free", 11, 0, 1000, {}, kUsed},
      {"a volume half free", 12, 500, 1000, {{11520, kFreeSpace}}, kUsed},
      {"sizes past 32 bits in the product",
       10,
       0xFFFFFFFE,
       0xFFFFFFFF,
       {{23040, kFreeSpace}},
       kUsed},
      {"free space past the size is the whole disc", 10, 2000, 1000, {{23040, kFreeSpace}}, kUsed},
      {"size 0", 10, 5, 0, {}, kUsed},
      {"a free region is not charted", 9, 5, 10, {}, kBefore},
  };
  auto* pie = new FXVDaDiskGraphView(pane, browser, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FXVDaHolder holder(nullptr);
    holder.kind = c.kind;
    holder.freeSectors = c.freeSectors;
    holder.sizeSectors = c.sizeSectors;
    holder.flags |= FXVDaBrowserItem::FlagLoaded;
    pie->setItem(nullptr, false);
    pie->freeColour = FXColorValue(kBefore);
    pie->setItem(&holder, false);
    EXPECT_EQ(slicesOf(*pie), c.slices);
    EXPECT_EQ(pie->freeColour.getColor(), c.base);
  }
}

// The same object given again is not drawn again, even when the engine's values changed; a shared
// colour change draws it again from the chart's copy: a partition as it was loaded, a disk with
// its partitions read afresh.
TEST_F(PreviewTest, APieDrawsAgainOnlyOnAColourChange) {
  auto* partitionPie = new FXVDaDiskGraphView(pane, browser, 0);
  auto* diskPie = new FXVDaDiskGraphView(pane, browser, 0);
  showShell();
  partitionPie->setItem(item(kDisk, kPrimary).get(), false);
  diskPie->setItem(item(kDisk).get(), false);
  const FXVBrowserItem* heldPartition = partitionPie->getItem();
  const Slices partitionBefore = slicesOf(*partitionPie);
  ASSERT_EQ(partitionBefore, (Slices{{4608, kFreeSpace}}));
  const Slices diskBefore = slicesOf(*diskPie);

  modelHolder(kPrimary).answers[206] = 10000;
  modelHolder(kPrimary).size = 50000;
  partitionPie->setItem(item(kDisk, kPrimary).get(), false);
  diskPie->setItem(item(kDisk).get(), false);
  EXPECT_EQ(partitionPie->getItem(), heldPartition) << "the copy is kept";
  EXPECT_EQ(slicesOf(*partitionPie), partitionBefore);
  EXPECT_EQ(slicesOf(*diskPie), diskBefore);

  constexpr uint32_t kPicked = 0xff102030;
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorPrimary, kPicked);
  settle();
  EXPECT_EQ(slicesOf(*partitionPie), partitionBefore) << "the partition is not read again";
  ASSERT_EQ(slicesOf(*diskPie).size(), diskBefore.size());
  EXPECT_EQ(slicesOf(*diskPie)[0], (std::pair<int32_t, uint32_t>{11584, kPicked}));

  // Not created, not listening: a destroyed chart keeps what it drew.
  diskPie->destroy();
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorPrimary, 0xff405060);
  settle();
  EXPECT_EQ(slicesOf(*diskPie)[0].second, kPicked);
}

class DaPreviewTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    preview = new FXVDaPreview(pane, browser);
    showShell();
  }
  std::u16string shownText() const { return text(preview->getTextView()->getLayout()->getText()); }
  std::vector<std::u16string> legendTexts() const {
    std::vector<std::u16string> texts;
    for (FXWindow* entry = preview->getLegend()->getFirst(); entry; entry = entry->getNext())
      if (auto* label = dynamic_cast<FXLabel*>(entry)) texts.push_back(text(label->getText()));
    return texts;
  }
  std::u16string property(const FXVBrowserItem& shownItem, int32_t id) const {
    FXUnicodeString value;
    daItemOf(&shownItem)->getProperty(id, value);
    return text(value);
  }

  FXVDaPreview* preview = nullptr;
};

TEST_F(DaPreviewTest, ADiskWithItsColourLegendAndPie) {
  const std::unique_ptr<FXVBrowserItem> disk = item(kDisk);
  preview->setItem(item(kDisk, 0, false).get());
  EXPECT_TRUE(preview->isShown());
  EXPECT_EQ(text(preview->getTitleLabel()->getText()), text(browser->getItemText(disk.get())));
  EXPECT_NE(preview->getTitleLabel()->getIcon(), nullptr);
  // The model as it reads on the disk: not markup, no hot key, no tip.
  EXPECT_EQ(text(preview->getSubtitleLabel()->getText()),
            u"<b>MODEL&1 X\n" + property(*disk, 5) + property(*disk, 6));
  EXPECT_EQ(shownText(), catalogueText(602) + u" " + property(*disk, 1));
  EXPECT_TRUE(preview->getTextView()->isShown());
  std::vector<int32_t> indexes;
  for (FXWindow* entry = preview->getLegend()->getFirst(); entry; entry = entry->getNext())
    if (auto* control = dynamic_cast<FXVDaColorControl*>(entry))
      indexes.push_back(control->getIndex());
  EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(preview->getLegend()->isShown());
  EXPECT_TRUE(preview->getGraphFrame()->isShown());
  EXPECT_EQ(preview->getPie()->getSlices().size(), 4u);

  // A colour picked in one entry reaches the chart and the other views' entries.
  auto* primary = dynamic_cast<FXVDaColorControl*>(preview->getLegend()->getFirst());
  ASSERT_NE(primary, nullptr);
  primary->handle(primary->getWell(), fxsel(MsgCommand, FXVDaColorControl::IdColor),
                  reinterpret_cast<void*>(uintptr_t(0xff0000aa)));
  settle();
  EXPECT_EQ(preview->getPie()->getSlices()[0].colour, 0xff0000aau);
  EXPECT_EQ(primary->getWell()->getColor(), 0xff0000aau);

  // Shown again, the legend is built anew and still listens.
  preview->setItem(disk.get());
  primary = dynamic_cast<FXVDaColorControl*>(preview->getLegend()->getFirst());
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorPrimary, 0xff00aa00);
  settle();
  EXPECT_EQ(primary->getWell()->getColor(), 0xff00aa00u);
}

TEST_F(DaPreviewTest, PartitionsAndRegions) {
  struct Case {
    const char* what;
    intptr_t object;
    // The legend's texts after the catalogue's, by property; none when the chart is hidden.
    std::vector<std::pair<int, int32_t>> legend;
    size_t legendEntries;
    Slices slices;
  };
  const Case cases[] = {
      {"free space known: used, free and size rows",
       kPrimary,
       {{604, 11}, {603, 9}, {602, 8}},
       9,
       {{4608, kFreeSpace}}},
      {"free space not known: the size row, the slice all the same",
       kLogical,
       {{602, 8}},
       3,
       {{5760, kFreeSpace}}},
      {"a free region: its size in the text, no chart", kFree, {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<FXVBrowserItem> shown = item(kDisk, c.object);
    preview->setItem(shown.get());
    EXPECT_EQ(text(preview->getSubtitleLabel()->getText()), property(*shown, 0));
    if (c.legend.empty()) {
      EXPECT_EQ(shownText(), catalogueText(602) + u" " + property(*shown, 8));
      EXPECT_FALSE(preview->getGraphFrame()->isShown());
      continue;
    }
    std::vector<std::u16string> expected;
    for (auto [slot, id] : c.legend) {
      expected.push_back(catalogueText(slot));
      expected.push_back(property(*shown, id));
    }
    EXPECT_EQ(legendTexts(), expected);
    std::vector<FXWindow*> entries;
    for (FXWindow* entry = preview->getLegend()->getFirst(); entry; entry = entry->getNext())
      entries.push_back(entry);
    ASSERT_EQ(entries.size(), c.legendEntries);
    if (c.legendEntries == 9) {
      auto* usedWell = dynamic_cast<FXColorWell*>(entries[0]);
      auto* freeWell = dynamic_cast<FXColorWell*>(entries[3]);
      ASSERT_TRUE(usedWell && freeWell);
      EXPECT_EQ(usedWell->getColor(), kUsed);
      EXPECT_EQ(freeWell->getColor(), kFreeSpace);
      EXPECT_FALSE(usedWell->isEnabled());
    }
    EXPECT_EQ(dynamic_cast<FXColorWell*>(entries[entries.size() - 3]), nullptr)
        << "the size row has an empty mark";
    EXPECT_EQ(slicesOf(*preview->getPie()), c.slices);
    const std::u16string fileSystem = property(*shown, 6);
    ASSERT_FALSE(fileSystem.empty());
    std::u16string line = catalogueText(605);
    line.replace(line.find(u"{0}"), 3, fileSystem);
    EXPECT_EQ(shownText(), line);
    EXPECT_TRUE(preview->getGraphFrame()->isShown());
  }
}

// The computer keeps the text of the item before it; an extended partition hides it; none hides
// the preview and empties the chart.
TEST_F(DaPreviewTest, TheComputerAnExtendedPartitionAndNone) {
  preview->setItem(item(kDisk).get());
  const std::u16string diskText = shownText();
  std::unique_ptr<FXVBrowserItem> computer(browser->makeDaItem(kComputer, 0, 0));
  preview->setItem(computer.get());
  EXPECT_EQ(text(preview->getSubtitleLabel()->getText()), catalogueText(879));
  EXPECT_TRUE(preview->getTextView()->isShown());
  EXPECT_EQ(shownText(), diskText);
  EXPECT_FALSE(preview->getGraphFrame()->isShown());

  preview->setItem(item(kDisk, kExtended).get());
  EXPECT_FALSE(preview->getTextView()->isShown());
  EXPECT_FALSE(preview->getGraphFrame()->isShown());
  EXPECT_TRUE(preview->isShown());

  preview->setItem(nullptr);
  EXPECT_FALSE(preview->isShown());
  EXPECT_EQ(preview->getPie()->getItem(), nullptr);
  EXPECT_TRUE(preview->getPie()->getSlices().empty());
}

TEST_F(PreviewTest, ThePanelHidesItsPaneWhileThereIsNothingToPreview) {
  EXPECT_TRUE(FXClassInfo::isSubClassOf(FXClassInfo::findByName("FXVDaPreviewPanel"),
                                        &FXVPreviewPanel::classSlot));
  auto* panel = new FXVDaPreviewPanel(pane, browser, 0);
  EXPECT_FALSE(pane->isShown()) << "hidden at once";
  EXPECT_EQ(panel->getDelay(), 0);
  showShell();
  const std::unique_ptr<FXVBrowserItem> disk = item(kDisk);
  browser->setCurrentItem(disk.get(), true);
  settle();
  EXPECT_TRUE(pane->isShown());
  auto* preview = dynamic_cast<FXVDaPreview*>(panel->getPreview());
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isShown());
  ASSERT_NE(preview->getPie()->getItem(), nullptr);
  EXPECT_EQ(preview->getPie()->getItem()->relation(disk.get()), FXVBrowserItem::Same);

  browser->setCurrentItem(nullptr, true);
  panel->updateFromTarget(FXVBrowser::ChangeCurrent);
  EXPECT_EQ(panel->getPreview(), nullptr);
  EXPECT_FALSE(pane->isShown());
}

class PiePicture : public DaPreviewTest {
 protected:
  const grtest::HeadlessMode& screenMode() const override { return grtest::kHeadless32; }
};

TEST_F(PiePicture, OfADisk) {
  preview->setItem(item(kDisk).get());
  settle();
  FXVPieChart* pie = preview->getPie();
  ASSERT_EQ(pie->getWidth(), FXVPieChart::EllipseX * 2 + FXVPieChart::EllipseWidth);
  int16_t x = 0;
  int16_t y = 0;
  pie->translateToScreen(x, y);
  const int32_t width = pie->getWidth();
  const int32_t height = pie->getHeight();
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  grtest::OwnedImage crop(grtest::HeadlessFormat(grtest::kHeadless32), width, height);
  const size_t pixel = crop.image.bytesPerPixel;
  for (int32_t row = 0; row < height; ++row)
    std::copy_n(shown->image.pixels + (size_t(y + row) * shown->image.width + size_t(x)) * pixel,
                size_t(width) * pixel, crop.image.pixels + size_t(row) * size_t(width) * pixel);
  EXPECT_TRUE(grtest::MatchesGolden(crop.image, "da_pie_disk", "diskadmin/tests/golden"));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
