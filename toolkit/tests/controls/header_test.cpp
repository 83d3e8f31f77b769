// The header: captions cut with "...", sort arrow sizes, the press zones that start a resize or a
// button press, the change notices of boundary drags with and without live resizing, the item
// notices, the swap range check, and the picture of a header with arrows in the plain look.

#include "toolkit/controls/header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/testing/headless_screen.h"
#include "toolkit/tests/controls/input_fixture.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::InputTest;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// What the target heard: type and index, in order.
using Notices = std::vector<std::pair<uint32_t, intptr_t>>;

class HeaderTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // The target leaves presses and releases to the header.
    target.answer = 0;
  }
  // A header at (10, 10) of 280 x 20 with cells of the given widths.
  FXHeader* header(uint32_t options, const std::vector<int32_t>& widths) {
    auto* made = new FXHeader(top, &target, 7, options, 10, 10, 280, 20);
    for (int32_t width : widths) made->appendItem(text(u"Col"), nullptr, width);
    return made;
  }
  Notices notices(std::initializer_list<uint32_t> types) const {
    Notices result;
    for (const wintest::Received& record : target.received)
      for (uint32_t type : types)
        if (record.type == type) result.emplace_back(type, reinterpret_cast<intptr_t>(record.data));
    return result;
  }

  wintest::RecordingTarget target;
};

TEST_F(HeaderTest, CaptionsKeepTheLongestPrefixThatLeavesRoomForTheDots) {
  showShell();
  const FXFont* font = app->getFont(0);
  // Every unit is 6 pixels wide, "..." 18: "abcdefgh" needs 48.
  struct Case {
    int32_t room;
    int32_t units;
    bool dots;
  };
  const Case cases[] = {
      {48, 8, false},  // fits whole
      {47, 4, true},   // 4 * 6 + 18 = 42 <= 47 < 5 * 6 + 18
      {42, 4, true},   // exactly prefix and dots
      {24, 1, true},   // one unit and the dots
      {23, 1, false},  // only the first unit fits beside nothing
      {6, 1, false},
      {5, 0, false},   // not even the first unit
  };
  for (const Case& c : cases) {
    const FXHeaderCaptionFit fit = fxfitheadercaption(font, text(u"abcdefgh"), c.room);
    EXPECT_EQ(fit.units, c.units) << "room " << c.room;
    EXPECT_EQ(fit.dots, c.dots) << "room " << c.room;
  }
}

TEST_F(HeaderTest, SortArrowsAreOddAndElevenPixelsForThirteenAndFourteenPixelLines) {
  const std::pair<int32_t, int32_t> cases[] = {{13, 11}, {14, 11}, {15, 13}, {12, 9}};
  for (const auto& [line, side] : cases) EXPECT_EQ(fxheaderarrowsize(line), side) << line;
}

TEST_F(HeaderTest, MeasuresFollowTheCellsAndPadsAcrossTheHeader) {
  auto* made = new FXHeader(top, &target, 7, FrameOutset, 10, 10, 280, 20, 3, 0, 2, 1);
  made->appendItem(text(u"Name"), nullptr, 40);
  made->appendItem(text(u""), nullptr, 25);
  showShell();
  EXPECT_EQ(made->getDefaultWidth(), 65);
  // Line 13, pads 2 + 1, border 1 on each side.
  EXPECT_EQ(made->getDefaultHeight(0), 13 + 3 + 2);
  EXPECT_EQ(made->getItemOffset(1), 40);
  // Spans start at the left pad.
  const std::pair<int32_t, int32_t> hits[] = {{2, -1}, {3, 0}, {42, 0}, {43, 1}, {67, 1}, {68, -1}};
  for (const auto& [x, index] : hits) EXPECT_EQ(made->getItemAt(x), index) << x;
}

TEST_F(HeaderTest, AnEmptyHeaderHitsNothing) {
  auto* made = new FXHeader(top, &target, 7, 0, 10, 10, 100, 20);
  showShell();
  for (int32_t x : {-1, 0, 50, 99}) EXPECT_EQ(made->getItemAt(x), -1);
  EXPECT_EQ(made->getDefaultWidth(), 0);
}

// Cells 50, 50, 10, 50 wide from x = 0; a press at x over the header.
struct PressCase {
  uint32_t options;
  int32_t x;
  int32_t active;
  bool resizing;
  bool pressedIn;
};

TEST_F(HeaderTest, PressZonesPickTheCellToResizeOrPress) {
  const PressCase cases[] = {
      {0, 45, 0, true, false},             // inside the end zone of cell 0
      {0, 42, 0, true, false},             // its first pixel
      {0, 52, 0, true, false},             // just past its end, over cell 1
      {0, 60, -1, false, false},           // the middle of cell 1: nothing without buttons
      {HeaderButton, 60, 1, false, true},  // button mode presses cell 1
      {HeaderButton, 57, 0, true, false},  // still within 8 after cell 0's end
      {HeaderButton, 98, 1, true, false},  // cell 1's end zone
      {0, 105, 2, true, false},            // narrow cell 2's own end zone takes over from cell 1's
      {0, 215, -1, false, false},          // beyond every zone
  };
  for (const PressCase& c : cases) {
    FXHeader* made = header(c.options, {50, 50, 10, 50});
    showShell();
    pressAt(made, c.x, 10);
    EXPECT_EQ(made->getActiveItem(), c.active) << "x " << c.x;
    EXPECT_EQ((made->getFlags() & 0x40000) != 0, c.resizing) << "x " << c.x;
    EXPECT_EQ(made->isActivePressed(), c.pressedIn) << "x " << c.x;
    releaseAt(made, c.x, 10);
    delete made;
  }
}

TEST_F(HeaderTest, WithoutLiveResizeOneChangeComesAtRelease) {
  FXHeader* made = header(0, {50, 50});
  showShell();
  pressAt(made, 48, 10);
  moveTo(made, 60, 10);
  moveTo(made, 70, 10);
  EXPECT_EQ(made->getItemSize(0), 50);
  EXPECT_TRUE(notices({MsgChanged}).empty());
  releaseAt(made, 70, 10);
  // The grab offset (-2) keeps the boundary where the pointer held it.
  EXPECT_EQ(made->getItemSize(0), 72);
  EXPECT_EQ(notices({MsgChanged}), (Notices{{MsgChanged, 0}}));
}

TEST_F(HeaderTest, WithLiveResizeEveryMotionThatChangesTheSizeSendsAChange) {
  FXHeader* made = header(HeaderLiveResize, {50, 50});
  showShell();
  pressAt(made, 50, 10);
  moveTo(made, 60, 10);
  EXPECT_EQ(made->getItemSize(0), 60);
  moveTo(made, 60, 12);  // no change of size: no notice
  moveTo(made, 30, 10);
  releaseAt(made, 30, 10);
  EXPECT_EQ(made->getItemSize(0), 30);
  EXPECT_EQ(notices({MsgChanged}), (Notices{{MsgChanged, 0}, {MsgChanged, 0}}));
}

TEST_F(HeaderTest, DraggingLeftOfTheCellsStartGivesSizeZero) {
  FXHeader* made = header(0, {50, 50});
  showShell();
  pressAt(made, 95, 10);
  moveTo(made, 20, 10);
  releaseAt(made, 20, 10);
  EXPECT_EQ(made->getItemSize(1), 0);
  EXPECT_EQ(made->getItemSize(0), 50);
}

TEST_F(HeaderTest, AButtonCellCommandsOnlyWhenReleasedOverIt) {
  FXHeader* made = header(HeaderButton, {50, 50});
  showShell();
  pressAt(made, 75, 10);
  releaseAt(made, 75, 10);
  pressAt(made, 25, 10);
  moveTo(made, 75, 10);
  EXPECT_FALSE(made->isActivePressed());
  releaseAt(made, 75, 10);
  EXPECT_EQ(notices({MsgCommand}), (Notices{{MsgCommand, 1}}));
}

TEST_F(HeaderTest, ItemNoticesAndReplaceKeepsTheOldSize) {
  FXHeader* made = header(0, {50, 30});
  made->insertItem(1, text(u"New"), nullptr, 20, nullptr, true);
  made->replaceItem(0, text(u"Other"), nullptr, 99, nullptr, true);
  made->swapItems(0, 2, true);
  made->removeItem(1, true);
  made->clearItems(true);
  EXPECT_EQ(notices({MsgInserted, MsgReplaced, MsgChanged, MsgDeleted}),
            (Notices{{MsgInserted, 1},
                     {MsgReplaced, 0},
                     {MsgChanged, 0},
                     {MsgChanged, 2},
                     {MsgDeleted, 1},
                     {MsgDeleted, 0},
                     {MsgDeleted, 1}}));
  made->appendItem(text(u"A"), nullptr, 10);
  made->replaceItem(0, text(u"B"), nullptr, 70);
  EXPECT_EQ(made->getItemSize(0), 10);
  // Putting back the item already in the slot keeps it alive.
  FXHeaderItem* same = made->retrieveItem(0);
  made->replaceItem(0, same);
  EXPECT_EQ(made->getItemText(0), text(u"B"));
}

TEST_F(HeaderTest, MisusedIndicesStopTheProgramNamingTheOperation) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FXHeader* made = header(0, {50, 50});
  EXPECT_DEATH(made->swapItems(0, 2), "FXHeader::swapItems: index out of range");
  EXPECT_DEATH(made->swapItems(-1, 0), "FXHeader::swapItems: index out of range");
  EXPECT_DEATH(made->retrieveItem(2), "FXHeader::retrieveItem: index out of range");
  EXPECT_DEATH(made->insertItem(0, static_cast<FXHeaderItem*>(nullptr)),
               "FXHeader::insertItem: item is NULL");
  EXPECT_DEATH(made->setFont(nullptr), "FXHeader::setFont: NULL font specified");
}

TEST_F(HeaderTest, TheTipNamesTheCaptionUnderThePointerAfterTheMenuPause) {
  // The query reads the pointer from the screen, which synthetic motion leaves at the centre:
  // the second cell reaches under it.
  FXHeader* made = header(0, {50, 400});
  made->setItemText(1, text(u"Size"));
  showShell();
  moveTo(made, 70, 10);
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  ASSERT_TRUE(made->getCursorPosition(x, y, buttons));
  ASSERT_EQ(made->getItemAt(x), 1);
  wintest::TextAsker asker;
  EXPECT_EQ(made->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 0);
  EXPECT_TRUE(asker.answer.empty());
  advanceMs(app->getMenuPause());
  EXPECT_EQ(made->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 1);
  EXPECT_EQ(asker.answer, text(u"Size"));
}

TEST_F(HeaderTest, WithoutLiveResizeAnInvertedLineOnTheParentFollowsThePointer) {
  FXHeader* made = header(0, {50, 50});
  showShell();
  // A point of the parent below the header, on the column the boundary is dragged to.
  int16_t lineX = int16_t(made->getX() + 70);
  int16_t lineY = int16_t(made->getY() + made->getHeight() + 30);
  top->translateToScreen(lineX, lineY);
  auto pixelOnLine = [&] { return grtest::HeadlessScreenImage()->pixel(lineX, lineY); };
  const uint32_t before = pixelOnLine();
  pressAt(made, 49, 10);
  moveTo(made, 69, 10);
  EXPECT_NE(pixelOnLine(), before);
  moveTo(made, 90, 10);
  EXPECT_EQ(pixelOnLine(), before);
  releaseAt(made, 90, 10);
  EXPECT_EQ(pixelOnLine(), before);
  EXPECT_EQ(made->getItemSize(0), 91);
}

TEST_F(HeaderTest, AVerticalHeaderStacksCellsFromTheTopAndResizesHeights) {
  auto* made = new FXHeader(top, &target, 7, HeaderVertical, 10, 10, 60, 150);
  made->appendItem(text(u"Row"), nullptr, 30);
  made->appendItem(text(u"Other"), nullptr, 40);
  showShell();
  // Across: the widest caption ("Other", 30) and the inner gaps.
  EXPECT_EQ(made->getDefaultWidth(), 30 + 4);
  EXPECT_EQ(made->getDefaultHeight(0), 70);
  const std::pair<int32_t, int32_t> hits[] = {{0, 0}, {29, 0}, {30, 1}, {69, 1}, {70, -1}};
  for (const auto& [y, index] : hits) EXPECT_EQ(made->getItemAt(y), index) << y;
  pressAt(made, 20, 28);
  releaseAt(made, 20, 40);
  EXPECT_EQ(made->getItemSize(0), 42);
  EXPECT_EQ(notices({MsgChanged}), (Notices{{MsgChanged, 0}}));
}

TEST(HeaderItemStream, TextIconSizeAndArrowRoundTripButNotTheData) {
  FXHeaderItem original(FXUnicodeString::fromUtf16(u"Name"), nullptr, 42, &original);
  original.setArrowDir(HeaderArrowUp);
  fxtest::Reader in(fxtest::savedBytes([&](FXStream& stream) { original.save(stream); }));
  FXHeaderItem loaded;
  loaded.load(in.stream());
  EXPECT_EQ(in.stream().status(), StreamGood);
  EXPECT_EQ(loaded.getText(), FXUnicodeString::fromUtf16(u"Name"));
  EXPECT_EQ(loaded.getSize(), 42);
  EXPECT_EQ(loaded.getArrowDir(), HeaderArrowUp);
  EXPECT_EQ(loaded.getData(), nullptr);
}

class HeaderGolden : public HeaderTest {};

TEST_F(HeaderGolden, CaptionsArrowsAndTheFillerInThePlainLook) {
  auto* made = new FXHeader(top, &target, 7, HeaderButton | FrameOutset, 10, 10, 240, 19);
  made->appendItem(text(u"Name"), nullptr, 70);
  made->appendItem(text(u"Size"), nullptr, 60);
  made->appendItem(text(u"Modified at"), nullptr, 60);
  made->setArrowDir(0, HeaderArrowUp);
  made->setArrowDir(1, HeaderArrowDown);
  showShell();
  EXPECT_TRUE(windowMatches(made, "header_arrows"));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
