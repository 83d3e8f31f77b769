// The disk bar graph over the three-disk model: its lines and proportional layout, the shared
// disk block width, the blocks' texts and tips, the shared skins' lifetime, the rendered images
// and what drops them, keys, and its picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "appframe/processor.h"
#include "disk/fs_kind.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_graph_items.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/tests/graph_elements.h"
#include "diskadmin/tests/views_fixture.h"
#include "graphics/image.h"
#include "toolkit/app/event.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/layout/scrollbar.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::units;

class GraphViewTest : public datest::GraphTest<datest::ViewsTest> {
 protected:
  std::vector<FXVDaGraphViewLine*> lines() const { return datest::graphLines(*view); }
  static std::vector<FXVDaGraphViewItem*> blocks(FXVDaGraphViewLine* line) {
    return datest::graphBlocks(*line);
  }
  static std::vector<int32_t> widths(FXVDaGraphViewLine* line) {
    return datest::graphWidths(*line);
  }
  // One disk of partitions of the sizes (a primary each; 0 sectors allowed).
  void oneDiskOf(const std::vector<uint32_t>& sizes) {
    datest::ModelDisk disk;
    disk.handle = datest::kMbrDisk;
    disk.answers = {{43, 1}, {197, 2097151}, {261, 512}};
    uint32_t start = 63;
    intptr_t object = 0x301;
    for (uint32_t size : sizes) {
      disk.holders.push_back(datest::modelHolder(object, object + 0x100, start, size,
                                                 {{231, 1}, {91, 1}, {65, 0x07}, {82, 9}}));
      start += size;
      ++object;
    }
    engine.disks = {disk};
  }
  std::u16string tipAt(const FXVDaGraphViewItem* block) {
    struct TipSink : FXObject {
      int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
        if (selector == fxsel(MsgCommand, FXWindow::IdSetStringValue))
          text = units(*static_cast<FXUnicodeString*>(data));
        return 1;
      }
      std::u16string text = u"none";
    } sink;
    FXVPoint point{block->getWidth() / 2, block->getHeight() / 2};
    block->toWindow(point);
    FXEvent event{};
    event.winX = point.x;
    event.winY = point.y;
    view->handle(&sink, fxsel(MsgUpdate, FXWindow::IdQueryTip), &event);
    return sink.text;
  }
  // The key's answer, after the view followed the browser's new current item.
  int32_t pressKey(uint32_t code, uint32_t state = 0, uint32_t type = MsgKeyPress) {
    FXEvent event{};
    event.code = code;
    event.state = state;
    const int32_t answer = view->handle(view, fxsel(type, 0), &event);
    paintScreen();
    return answer;
  }
};

TEST_F(GraphViewTest, OneLinePerDiskWithItsBlocksInDiskOrder) {
  showGraph();
  const std::vector<FXVDaGraphViewLine*> shown = lines();
  ASSERT_EQ(shown.size(), 3u);
  const std::vector<std::vector<int32_t>> kinds = {{2, 10, 11, 11}, {2, 9}, {2, 10, 9, 10, 9}};
  for (size_t index = 0; index < shown.size(); ++index) {
    std::vector<int32_t> found;
    for (FXVDaGraphViewItem* block : blocks(shown[index]))
      found.push_back(block->getItem()->getKind());
    EXPECT_EQ(found, kinds[index]) << index;
    EXPECT_EQ(shown[index]->getY(), int32_t(index) * view->lineHeight());
    EXPECT_EQ(shown[index]->getHeight(), 2 * view->getFont()->getFontHeight() + 28);
  }
  EXPECT_EQ(shown[0]->getId(), int32_t(datest::kMbrDisk));
  EXPECT_EQ(view->contentHeight(), 3 * view->lineHeight());
}

// Widths of the partition blocks right of the disk block for a rest width of 268 pixels.
TEST_F(GraphViewTest, PartitionBlocksShareTheRestByTheirSectors) {
  struct Case {
    const char* name;
    std::vector<uint32_t> sizes;
    int32_t rest;
    std::vector<int32_t> expected;
  } cases[] = {
      {"1000 and 3000", {1000, 3000}, 268, {79, 189}},
      {"one partition takes it all", {5000}, 268, {268}},
      {"no weight: equal shares", {0, 0}, 268, {134, 134}},
      {"narrower than the minimums: no wrapped scale", {1000, 3000}, 30, {24, 6}},
  };
  for (const Case& c : cases) {
    oneDiskOf(c.sizes);
    showGraph();
    ASSERT_EQ(lines().size(), 1u) << c.name;
    FXVDaGraphViewLine* line = lines()[0];
    const int32_t diskWidth = FXVDaGraphDiskItem::getDiskBlockWidth();
    line->position(0, 0, diskWidth + c.rest, line->getHeight());
    line->layout();
    std::vector<int32_t> found = widths(line);
    ASSERT_FALSE(found.empty()) << c.name;
    EXPECT_EQ(found.front(), diskWidth) << c.name;
    found.erase(found.begin());
    EXPECT_EQ(found, c.expected) << c.name;
    delete view;
    view = nullptr;
    delete shell;
    shell = nullptr;
  }
}

TEST_F(GraphViewTest, EveryDiskBlockTakesTheWidestDiskBlocksWidth) {
  engine.computer[6] = 1;                   // disk numbers shown
  engine.disks[1].answers[43] = 123456789;  // a wide one
  showGraph();
  int32_t widest = 0;
  std::vector<int32_t> measured;
  for (FXVDaGraphViewLine* line : lines()) {
    auto* disk = static_cast<FXVDaGraphDiskItem*>(blocks(line).front());
    measured.push_back(disk->getBlockWidth());
    widest = std::max(widest, disk->getBlockWidth());
    EXPECT_FALSE(units(disk->getCapacityText()).empty());
  }
  EXPECT_NE(measured[0], measured[1]) << "the texts differ in width";
  EXPECT_EQ(FXVDaGraphDiskItem::getDiskBlockWidth(), widest);
  for (FXVDaGraphViewLine* line : lines()) EXPECT_EQ(blocks(line).front()->getWidth(), widest);
}

TEST_F(GraphViewTest, BlockTextsAreCutWithDotsAndTheLabelGivesWayToTheLetter) {
  showGraph();
  FXFont* font = view->getFont();
  auto* primary = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(blocks(lines()[0])[1]->getItem()));
  ASSERT_NE(primary, nullptr);
  const FXUnicodeString dots = FXUnicodeString::fromUtf16(u"...");
  const int32_t wide = 1000;
  struct Case {
    const char* name;
    std::u16string label;
    char16_t letter;
    int32_t room;
    std::u16string first;
  } cases[] = {
      {"label and letter", u"DATA", u'C', wide, u"DATA (C:)"},
      {"letter alone", u"", u'C', wide, u"C:"},
      {"neither", u"", 0, wide, u""},
      {"a long label gives way to the letter", u"AVERYLONGVOLUMELABEL", u'C', 0, u"C:"},
      {"a text of only dots is not drawn", u"...", 0, wide, u""},
  };
  for (const Case& c : cases) {
    primary->labelText = FXUnicodeString::fromUtf16(c.label.c_str());
    primary->letter = c.letter;
    int32_t room = c.room;
    if (room == 0) {
      // Room for the letter and the dots, not for the label.
      room = font->getTextWidth(FXUnicodeString::fromUtf16(u"C:")) + font->getTextWidth(dots);
    }
    FXUnicodeString first, second;
    primary->graphTexts(font, room, first, second);
    EXPECT_EQ(units(first), c.first) << c.name;
  }
  // The second line: capacity, two blanks and the name; cut with dots when narrow.
  FXUnicodeString capacity, name, first, second;
  primary->getProperty(8, capacity);
  primary->getProperty(0, name);
  primary->graphTexts(font, wide, first, second);
  EXPECT_EQ(units(second), units(capacity) + u"  " + units(name));
  primary->graphTexts(font, font->getTextWidth(capacity), first, second);
  EXPECT_EQ(units(second).substr(units(second).size() - 3), u"...");
}

// A block's type name is kept between renders; it follows the type byte, the file-system kind
// and the resize rules it was made from.
TEST_F(GraphViewTest, TheKeptTypeNameFollowsTheTypeTheKindAndTheRules) {
  showGraph();
  auto* primary = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(blocks(lines()[0])[1]->getItem()));
  ASSERT_NE(primary, nullptr);
  const uint8_t rulesBefore = resize_enabled;
  struct Case {
    uint8_t type;
    int32_t kind;
    uint8_t rules;
  } cases[] = {{0x07, 9, 0}, {0x83, 4, 0}, {0x83, 4, 1}, {0x0b, 6, 1}, {0x0b, 8, 1}, {0x07, 9, 0}};
  for (const Case& c : cases) {
    primary->typeByte = c.type;
    primary->fsKind = c.kind;
    resize_enabled = c.rules;
    FXUnicodeString name;
    ASSERT_TRUE(primary->getProperty(0, name));
    EXPECT_EQ(units(name), units(partitionFsTypeText(c.type, c.kind)))
        << int(c.type) << " " << c.kind << " " << int(c.rules);
  }
  resize_enabled = rulesBefore;
}

TEST_F(GraphViewTest, TheUsedBarNeverDividesByZeroNorWraps) {
  FXVDaComputer computer;
  engine.select(datest::kMbrDisk, 0);
  FXVDaDisk disk(&computer);
  FXVDaHolder holder(&disk);
  struct Case {
    uint32_t size;
    uint32_t free;
    int32_t width;
    uint32_t used;
  } cases[] = {
      {1000, 0, 106, 100},   // full: the whole bar
      {1000, 1000, 106, 0},  // empty: none
      {1000, 500, 106, 50},  //
      {3, 0, 16, 10},        // full where the real quotient is inexact
      {0, 0, 106, 0},        // no sectors
      {1000, 5000, 106, 0},  // more free than size
      {1000, 0, 4, 0},       // narrower than the bar's margins
      {0xFFFFFFFF, 0, 1006, 1000},
  };
  for (const Case& c : cases) {
    holder.sizeSectors = c.size;
    holder.freeSectors = c.free;
    EXPECT_EQ(holder.graphUsedWidth(c.width), c.used) << c.size << " " << c.free;
  }
}

TEST_F(GraphViewTest, TipsTellTheTextsAsTheyAre) {
  engine.disks[0].answers[199] = intptr_t(u"<b>name</b>");
  showGraph();
  auto* primary = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(blocks(lines()[0])[1]->getItem()));
  primary->labelText = FXUnicodeString::fromUtf16(u"<i>A&B</i>");
  FXUnicodeString name, capacity;
  primary->getProperty(0, name);
  primary->getProperty(8, capacity);
  EXPECT_EQ(tipAt(blocks(lines()[0])[1]),
            u"<i>A&B</i> (C:)\n" + units(name) + u" " + units(capacity));
  primary->labelText = FXUnicodeString();
  EXPECT_EQ(tipAt(blocks(lines()[0])[1]), u"C:\n" + units(name) + u" " + units(capacity));
  primary->letter = 0;
  EXPECT_EQ(tipAt(blocks(lines()[0])[1]), units(name) + u" " + units(capacity));

  FXVDaGraphViewItem* diskBlock = blocks(lines()[0])[0];
  FXUnicodeString diskCapacity;
  daItemOf(diskBlock->getItem())->getProperty(1, diskCapacity);
  EXPECT_EQ(tipAt(diskBlock), units(diskadmin::pattern(626, {FXUnicodeString::fromUtf16(u"1")})) +
                                  u"\n" + units(diskadmin::catalogue(602)) + u" " +
                                  units(diskCapacity) + u"\nFIRST MODEL");
}

TEST_F(GraphViewTest, ADiskTooLargeToCountIsShownDisabledWithoutASize) {
  engine.disks[1].answers[197] = intptr_t(uint32_t(0xFFFFFFFF));
  showGraph();
  auto* huge = static_cast<FXVDaGraphDiskItem*>(blocks(lines()[1]).front());
  EXPECT_TRUE(units(huge->getCapacityText()).empty());
  EXPECT_FALSE(huge->states().enabled);
  EXPECT_TRUE(static_cast<FXVDaGraphDiskItem*>(blocks(lines()[0]).front())->states().enabled);
  EXPECT_EQ(tipAt(huge).find(units(diskadmin::catalogue(602))), std::u16string::npos);
}

TEST_F(GraphViewTest, TwoViewsShareTheSkinsWhichComeBackAfterBothClose) {
  const int32_t sizes[FXVDaBaseGraphView::SharedImageCount][2] = {
      {60, 116}, {9, 30}, {9, 9}, {9, 18}, {60, 174}, {12, 12}, {14, 12}, {13, 13}, {60, 4}};
  showGraph();
  ASSERT_EQ(FXVDaBaseGraphView::getSharedImageUsers(), 1);
  FXImage* first[FXVDaBaseGraphView::SharedImageCount];
  for (int32_t index = 0; index < FXVDaBaseGraphView::SharedImageCount; ++index) {
    first[index] = FXVDaBaseGraphView::sharedImage(index);
    ASSERT_NE(first[index], nullptr) << index;
    EXPECT_EQ(first[index]->getWidth(), sizes[index][0]) << index;
    EXPECT_EQ(first[index]->getHeight(), sizes[index][1]) << index;
  }
  EXPECT_EQ(view->getCheckImage(), first[FXVDaBaseGraphView::ImageCheck]);
  auto* second = new FXVDaGraphView(shell, browser.get(), FXVDaGraphView::BoxedChecks);
  second->create();
  EXPECT_EQ(FXVDaBaseGraphView::getSharedImageUsers(), 2);
  EXPECT_EQ(second->getCheckImage(), first[FXVDaBaseGraphView::ImageCheckBoxed]);
  for (int32_t index = 0; index < FXVDaBaseGraphView::SharedImageCount; ++index)
    EXPECT_EQ(FXVDaBaseGraphView::sharedImage(index), first[index]) << "loaded once: " << index;
  second->destroy();
  EXPECT_EQ(FXVDaBaseGraphView::sharedImage(0), first[0]);
  view->destroy();
  EXPECT_EQ(FXVDaBaseGraphView::getSharedImageUsers(), 0);
  for (int32_t index = 0; index < FXVDaBaseGraphView::SharedImageCount; ++index)
    EXPECT_EQ(FXVDaBaseGraphView::sharedImage(index), nullptr) << index;
  second->create();
  EXPECT_EQ(FXVDaBaseGraphView::getSharedImageUsers(), 1);
  EXPECT_NE(FXVDaBaseGraphView::sharedImage(FXVDaBaseGraphView::ImageCheckBoxed), nullptr);
  EXPECT_EQ(second->getCheckImage(),
            FXVDaBaseGraphView::sharedImage(FXVDaBaseGraphView::ImageCheckBoxed));
  delete second;
  EXPECT_EQ(FXVDaBaseGraphView::getSharedImageUsers(), 0);
  view->create();
}

TEST_F(GraphViewTest, RenderedBlocksAreDroppedOnAScreenChangeAndTheirOwnColourChange) {
  showGraph();
  std::vector<FXVDaGraphViewItem*> all;
  for (FXVDaGraphViewLine* line : lines())
    for (FXVDaGraphViewItem* block : blocks(line)) all.push_back(block);
  for (FXVDaGraphViewItem* block : all) ASSERT_NE(block->getCachedImage(), nullptr);

  // A colour setting: partition blocks of the changed colour render again, the rest keep theirs.
  const uint32_t before = FXVDaBrowser::getDaColor(FXVDaBrowser::ColorPrimary);
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorPrimary, 0xff123456);
  view->update(FXVBrowser::ChangeGlobal);
  for (FXVDaGraphViewItem* block : all) {
    const bool primary = block->getItem()->getKind() == FXVDaBrowserItem::KindPrimary;
    EXPECT_EQ(block->getCachedImage() == nullptr, primary) << block->getItem()->getKind();
    if (primary) {
      EXPECT_EQ(block->getColor(), 0xff123456u);
    }
  }
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorPrimary, before);
  paintScreen();
  for (FXVDaGraphViewItem* block : all) EXPECT_NE(block->getCachedImage(), nullptr);

  view->handle(view, fxsel(MsgScreenChange, 0), nullptr);
  for (FXVDaGraphViewItem* block : all) EXPECT_EQ(block->getCachedImage(), nullptr);
  paintScreen();
  // A new size renders the block again.
  FXVDaGraphViewItem* block = all.back();
  ASSERT_NE(block->getCachedImage(), nullptr);
  block->position(block->getX(), block->getY(), block->getWidth() - 1, block->getHeight());
  EXPECT_EQ(block->getCachedImage(), nullptr);
}

// A pixel of a rendered block, as its surface holds it.
uint32_t surfacePixel(const FXImage* image, int32_t x, int32_t y) {
  const GrImage* surface = image->surface();
  const uint8_t* at =
      surface->pixels + (size_t(y) * size_t(surface->width) + size_t(x)) * surface->bytesPerPixel;
  uint32_t value = 0;
  std::memcpy(&value, at, std::min<size_t>(sizeof value, size_t(surface->bytesPerPixel)));
  return value;
}

// The engine's values changed (0x400): the focused block reads its item again and renders anew,
// without a rebuild; every other block keeps its picture.
TEST_F(GraphViewTest, AValueChangeRendersTheFocusedBlockAgainWithoutARebuild) {
  showGraph();
  const std::vector<FXVDaGraphViewLine*> shownLines = lines();
  std::vector<FXVDaGraphViewItem*> all;
  for (FXVDaGraphViewLine* line : shownLines)
    for (FXVDaGraphViewItem* block : blocks(line)) all.push_back(block);
  FXVDaGraphViewItem* volume = blocks(shownLines[0])[1];
  view->setFocusItem(volume->getItem());
  paintScreen();
  std::vector<const FXImage*> pictures;
  for (FXVDaGraphViewItem* block : all) pictures.push_back(block->getCachedImage());
  const FXVDaHolder& holder = *daItemAs<FXVDaHolder>(volume->getItem());
  const int32_t usedBefore = int32_t(holder.graphUsedWidth(volume->getWidth()));
  // The used bar ends 3 pixels in; a pixel inside the old bar, right of the new one.
  const int32_t probeX = 3 + usedBefore - 2;
  const int32_t probeY = volume->getHeight() - 10;
  const uint32_t barPixel = surfacePixel(volume->getCachedImage(), probeX, probeY);

  // A quarter used instead of three quarters, and a new FAT label.
  static const char kNewLabel[] = "NEW LABEL  ";
  datest::ModelHolder& changed = engine.disks[0].holders[0];
  changed.answers[206] = 300000;
  changed.answers[52] = intptr_t(kNewLabel);
  view->update(FXVBrowser::ChangeCurrentData);
  EXPECT_EQ(lines(), shownLines) << "no rebuild";
  std::vector<FXVDaGraphViewItem*> after;
  for (FXVDaGraphViewLine* line : lines())
    for (FXVDaGraphViewItem* block : blocks(line)) after.push_back(block);
  ASSERT_EQ(after, all);
  EXPECT_EQ(holder.freeSectors, 300000u);
  EXPECT_EQ(volume->getCachedImage(), nullptr);
  paintScreen();

  for (size_t index = 0; index < all.size(); ++index) {
    if (all[index] == volume) continue;
    EXPECT_EQ(all[index]->getCachedImage(), pictures[index]) << index;
  }
  ASSERT_NE(volume->getCachedImage(), nullptr);
  const int32_t usedAfter = int32_t(holder.graphUsedWidth(volume->getWidth()));
  EXPECT_EQ(usedAfter, int32_t(100000ull * uint64_t(volume->getWidth() - 6) / 400000));
  EXPECT_NE(surfacePixel(volume->getCachedImage(), probeX, probeY), barPixel) << "the bar shrank";
  FXUnicodeString first, second;
  holder.graphTexts(view->getFont(), 1000, first, second);
  EXPECT_EQ(units(first), u"NEW LABEL (C:)");
  EXPECT_EQ(tipAt(volume).substr(0, 15), u"NEW LABEL (C:)\n");
}

TEST_F(GraphViewTest, ArrowsMoveTheFocusAndScrollInTheNoSelectionMode) {
  showGraph(300, 120);
  view->setFocusItem(blocks(lines()[0])[1]->getItem());
  ASSERT_EQ(view->getFocusElement(), blocks(lines()[0])[1]);
  EXPECT_EQ(pressKey(0xFF53), 1);  // Right
  EXPECT_EQ(view->getFocusElement(), blocks(lines()[0])[2]);
  EXPECT_EQ(pressKey(0x7F96), 1);  // keypad Left
  EXPECT_EQ(view->getFocusElement(), blocks(lines()[0])[1]);
  EXPECT_EQ(pressKey(0xFF54), 1);  // Down
  EXPECT_EQ(view->getFocusElement()->getParent(), lines()[1]);
  EXPECT_EQ(pressKey(0xFF51, 0, MsgKeyRelease), 1) << "a Left release is taken";
  EXPECT_EQ(pressKey(0xFF52, 0, MsgKeyRelease), 0);
  EXPECT_EQ(pressKey(0xFFFF), 0) << "Delete is not the keypad's";
  EXPECT_EQ(pressKey(0x7F9E), 0) << "Insert without a processor";
  delete view;
  view = nullptr;
  delete shell;
  shell = nullptr;

  showGraph(300, 120, FXVDaGraphView::NoSelection);
  ASSERT_TRUE(view->verticalScrollbar()->isShown());
  const int32_t step = view->verticalScrollbar()->getLine();
  EXPECT_EQ(pressKey(0xFF54), 1);  // Down
  EXPECT_EQ(view->getYPosition(), -step);
  EXPECT_EQ(pressKey(0xFF55), 1);  // Page Up
  EXPECT_EQ(view->getYPosition(), 0);
  EXPECT_EQ(view->horizontalScrollbar()->getLine(), 24);
}

TEST_F(GraphViewTest, SpaceChecksInsertAndKeypadDeleteGoToTheBrowsersProcessor) {
  struct Counting : FXVProcessorOperation {
    using FXVProcessorOperation::FXVProcessorOperation;
    int32_t execute(void*) override { return ++runs; }
    int32_t update(FXObject*, void*) override { return 1; }
    int runs = 0;
  };
  showGraph();
  // The browser owns its processor.
  auto* processor = new FXVProcessor(&da(), nullptr, 0);
  auto* insert = new Counting(FXVDaGraphView::InsertCommand, processor);
  auto* remove = new Counting(FXVDaGraphView::DeleteCommand, processor);
  browser->setProcessor(processor);
  struct Case {
    uint32_t code;
    int32_t answer;
    int inserts;
    int removes;
  } cases[] = {
      {0xFF63, 1, 1, 0},  // Insert
      {0x7F9E, 1, 2, 0},  // keypad Insert
      {0x7F9F, 1, 2, 1},  // keypad Delete
      {0xFF1C, 0, 2, 1},  // Delete is not the graph's
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pressKey(c.code), c.answer) << std::hex << c.code;
    EXPECT_EQ(insert->runs, c.inserts) << std::hex << c.code;
    EXPECT_EQ(remove->runs, c.removes) << std::hex << c.code;
  }

  // Space picks the focused block: with checks as the activation, it checks the block's item.
  browser->setActivationSet(FXVBrowser::SetChecked);
  FXVBrowserItem* focused = blocks(lines()[2])[1]->getItem();
  view->setFocusItem(focused);
  EXPECT_EQ(pressKey(0x20, FXStateControl), 0) << "not with Control";
  EXPECT_FALSE(browser->isChecked(focused));
  EXPECT_EQ(pressKey(0x20), 1);
  EXPECT_TRUE(browser->isChecked(focused));
}

// A rebuild follows the model: a partition deleted from a disk leaves its line.
TEST_F(GraphViewTest, ARebuildFollowsTheModel) {
  showGraph();
  ASSERT_EQ(blocks(lines()[2]).size(), 5u);
  engine.disks[2].holders.pop_back();
  view->update(0x11);
  paintScreen();
  EXPECT_EQ(blocks(lines()[2]).size(), 4u);
  for (FXVDaGraphViewLine* line : lines())
    EXPECT_EQ(blocks(line).front()->getWidth(), FXVDaGraphDiskItem::getDiskBlockWidth());
}

TEST_F(GraphViewTest, PictureOfTheThreeDisks) {
  showGraph(560, 240);
  view->setFocusItem(blocks(lines()[2])[1]->getItem());
  browser->setItemState(FXVBrowser::SetChecked, blocks(lines()[0])[1]->getItem(), true, false);
  browser->setItemState(FXVBrowser::SetSelected, blocks(lines()[2])[3]->getItem(), true, false);
  view->update();
  paintScreen();
  EXPECT_TRUE(windowMatches(view, "graph_three_disks"));
}

class GraphViewDepths : public GraphViewTest,
                        public ::testing::WithParamInterface<const grtest::HeadlessMode*> {
 protected:
  void SetUp() override {
    mode = GetParam();
    GraphViewTest::SetUp();
  }
};

// The blocks render and paint on every depth, and a depth change renders them again.
TEST_P(GraphViewDepths, BlocksRenderOnTheScreensDepth) {
  showGraph(560, 240);
  for (FXVDaGraphViewLine* line : lines())
    for (FXVDaGraphViewItem* block : blocks(line)) EXPECT_NE(block->getCachedImage(), nullptr);
  view->handle(view, fxsel(MsgScreenChange, 0), nullptr);
  paintScreen();
  for (FXVDaGraphViewLine* line : lines())
    for (FXVDaGraphViewItem* block : blocks(line)) EXPECT_NE(block->getCachedImage(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, GraphViewDepths,
                         ::testing::Values(&grtest::kHeadless8, &grtest::kHeadless16,
                                           &grtest::kHeadless32),
                         [](const auto& info) { return std::string(info.param->name).substr(8); });

}  // namespace
}  // namespace VELMORA_TEST_FILE
