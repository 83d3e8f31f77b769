// Icon items with the deterministic test font (every character 6 pixels, lines 15 high): what
// they measure per view mode, which text kind each column gets, the check-box frame for each
// state, the renamed item's missing text and the look of one list of items in each mode.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/draw/icon.h"
#include "widgets/elements/column_info.h"
#include "widgets/tests/icons/icon_item_fixture.h"

namespace VELMORA_TEST_FILE {

constexpr int32_t kCheck = FXVIconItem::CheckColumn;

class IconItemTest : public itemtest::ItemTest {};

TEST_F(IconItemTest, MeasuresPerMode) {
  struct Case {
    const char* name;
    int32_t mode;
    const char16_t* text;
    int32_t iconSize;
    int32_t heightFor;
    int32_t width, height;
  };
  const Case cases[] = {
      {"no cell at all", ViewModeDetails, nullptr, 0, 100, 9, 0},
      // 4 characters of 6, + 9; one line of 15 + 4.
      {"text only", ViewModeList, u"abcd", 0, 100, 33, 19},
      // The small icon: 16 + 2 before the text; 16 + 4 is taller than the text's 19.
      {"small icon", ViewModeDetails, u"abcd", 16, 100, 51, 20},
      // The medium icon above one line: 15 + (32 + 4) + 6.
      {"icons mode", ViewModeIcons, u"abcd", 32, 80, 67, 57},
      // Two fitted lines in 76: "aaaaaaaa" and "bbbb cccc".
      {"icons mode two lines", ViewModeIcons, u"aaaaaaaa bbbb cccc", 32, 80, 151, 72},
      {"tiles", ViewModeTiles, u"abcd", 48, 196, 83, 52},
  };
  makeHost();
  FXVIconGroup* group = makeGroup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host->mode = c.mode;
    FXVIconItem* item = makeItem(group, c.text);
    if (c.iconSize != 0)
      item->setCellIcon(0, 0, makeIcon(c.iconSize, 0xff0000ff), fxviconsizeindex(c.mode));
    EXPECT_EQ(item->getDefaultWidth(), c.width);
    EXPECT_EQ(item->getDefaultHeight(c.heightFor), c.height);
  }
  // The check-box column: the strip's width + 4.
  EXPECT_EQ(makeItem(group, nullptr)->measureCellWidth(kCheck), 20);
}

// The first node a cell map makes sits in its owner's reserved block, the others elsewhere; the
// block serves again once that node is gone, and is free when the map is.
TEST(IconCellMapTest, FirstNodeInTheReservedBlock) {
  alignas(std::max_align_t) unsigned char bytes[FXVIconCellNodeBytes];
  FXVIconReservedBlock reserve{bytes, sizeof bytes};
  auto inReserve = [&](const FXVIconCell& cell) {
    const auto* at = reinterpret_cast<const unsigned char*>(&cell);
    return at >= bytes && at < bytes + sizeof bytes;
  };
  {
    FXVIconCellMap cells{FXVIconCellMap::allocator_type(&reserve)};
    cells[5].iconRect.x = 5;
    cells[1].iconRect.x = 1;
    cells[9].iconRect.x = 9;
    EXPECT_TRUE(inReserve(cells[5]));
    EXPECT_FALSE(inReserve(cells[1]) || inReserve(cells[9]));
    cells.erase(5);
    EXPECT_FALSE(reserve.used);
    cells[7].iconRect.x = 7;
    EXPECT_TRUE(inReserve(cells[7]));
    for (const auto& [column, cell] : cells) EXPECT_EQ(cell.iconRect.x, column);
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_TRUE(reserve.used);
  }
  EXPECT_FALSE(reserve.used);
}

TEST_F(IconItemTest, CellKindFollowsTheColumn) {
  makeHost();
  host->columns = {{0, 0, 100}, {5, 100, 50, ColumnFormattedText}, {6, 150, 50, ColumnProgress}};
  FXVIconItem* item = makeItem(makeGroup(), nullptr);
  auto kind = [&](int32_t column) -> std::string {
    FXVIconItemText* text = item->cellFor(column)->text.get();
    if (dynamic_cast<FXVIconItemProgress*>(text) != nullptr) return "progress";
    if (dynamic_cast<FXVIconItemFormatted*>(text) != nullptr) return "formatted";
    return "simple";
  };
  EXPECT_EQ(kind(0), "simple");
  EXPECT_EQ(kind(7), "simple") << "a column the header lacks";
  EXPECT_EQ(kind(5), "formatted");
  EXPECT_EQ(kind(6), "progress");
  const FXVIconCell* before = item->findCell(0);
  EXPECT_EQ(item->cellFor(0), before) << "a cell of the right kind stays";
  host->formatted = true;
  EXPECT_EQ(kind(0), "formatted") << "the list-wide option remakes the cell";
  EXPECT_EQ(item->getCellText(0), FXUnicodeString()) << "markup is not kept as text";
}

TEST_F(IconItemTest, CheckFrameFollowsTheState) {
  struct Case {
    bool checked, disabled, focused;
    int32_t frame;
  };
  const Case cases[] = {{false, false, false, 0}, {false, false, true, 1}, {false, true, false, 3},
                        {false, true, true, 3},   {true, false, false, 4}, {true, false, true, 5},
                        {true, true, false, 7},   {true, true, true, 7}};
  makeHost();
  host->columns = {{0, 0, 100}, {kCheck, 100, 20}};
  FXVIconGroup* group = makeGroup();
  group->position(0, 0, 300, 150);
  FXVIconItem* item = makeItem(group, u"name");
  item->ensureCell(kCheck);
  group->layout();
  ASSERT_EQ(item->findCell(kCheck)->iconRect, (FXVRect{102, 2, 16, 16}));
  const FXVBrowserItem* shown = item->getItem();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    host->checked.clear();
    host->disabled.clear();
    host->focusedItems.clear();
    if (c.checked) host->checked.insert(shown);
    if (c.disabled) host->disabled.insert(shown);
    if (c.focused) host->focusedItems.insert(shown);
    paintHost();
    EXPECT_TRUE(showsCheckFrame(item->getX() + 102, item->getY() + 2, c.frame));
  }
}

TEST_F(IconItemTest, RenamedItemDrawsItsIconButNoText) {
  makeHost();
  host->mode = ViewModeList;
  FXVIconGroup* group = makeGroup();
  group->position(0, 0, 300, 150);
  FXVIconItem* item = makeItem(group, u"MMMM");
  item->setCellIcon(0, 0, makeIcon(16, 0xff0000ff), 0);
  group->layout();
  const FXVRect text = item->findCell(0)->textRect;
  auto inked = [&] {
    for (int32_t y = text.y; y < text.y + text.h; ++y)
      for (int32_t x = text.x; x < text.x + text.w; ++x)
        if (hostColour(item->getX() + x, item->getY() + y) != 0xffffff) return true;
    return false;
  };
  paintHost();
  ASSERT_TRUE(inked());
  host->renamed = item;
  paintHost();
  EXPECT_FALSE(inked());
  const FXVRect icon = item->findCell(0)->iconRect;
  // Red, give or take the rounding of the icon's alpha blend.
  EXPECT_EQ(hostColour(item->getX() + icon.x + 8, item->getY() + icon.y + 8) & 0xf0f0f0, 0x0000f0u);
}

TEST_F(IconItemTest, ItemsOverTheListPicture) {
  makeHost();
  host->mode = ViewModeList;
  host->picture = true;
  FXVIconGroup* group = makeGroup();
  group->position(0, 0, 300, 150);
  FXVIconItem* plain = makeItem(group, u"abc");
  FXVIconItem* selected = makeItem(group, u"def");
  host->selected = {selected->getItem()};
  group->layout();
  paintHost();
  const uint32_t green = itemtest::kPictureColour & 0xffffff;
  // Around the text of an unselected item the picture shows; a selected one's text is opaque.
  EXPECT_EQ(hostColour(plain->getX() + 1, plain->getY() + 1), green);
  EXPECT_EQ(hostColour(selected->getX() + 1, selected->getY() + 1),
            itemtest::kStyleColours[3] & 0xffffff);
  EXPECT_EQ(hostColour(selected->getX() + 1, selected->getY() + 19), green);
  EXPECT_EQ(hostColour(250, 100), green) << "the group around its items";
}

TEST_F(IconItemTest, ThumbnailsLeaveTheCellWhereItWas) {
  makeHost();
  host->mode = ViewModeList;
  FXVIconItem* item = makeItem(makeGroup(), u"abc");
  item->position(0, 0, 100, 20);
  const FXVRect placed = item->findCell(0)->textRect;
  host->mode = ViewModeThumbnails;
  item->layoutCell(0, {0, 0, 300, 300});
  EXPECT_EQ(item->findCell(0)->textRect, placed);
  EXPECT_EQ(item->getFlags() & FXVTerminal::FlagLayout, 0u);
}

// One list of five items in a mode: plain with an overlay (hot in CATEGORY), selected, focused
// and selected, disabled, and checked (the check box shows in DETAILS).
class IconItemGoldenTest : public itemtest::ItemTest,
                           public testing::WithParamInterface<int32_t> {};

TEST_P(IconItemGoldenTest, LooksInMode) {
  const int32_t mode = GetParam();
  makeHost(420, 220);
  host->mode = mode;
  host->withSkin = true;
  host->columns = {{0, 0, 150}, {kCheck, 150, 20}};
  const int32_t size = mode <= ViewModeDetails ? 16 : mode == ViewModeIcons ? 32 : 48;
  host->cellWidth = mode <= ViewModeDetails ? 170 : mode == ViewModeIcons ? 72 : 120;
  host->cellHeight = mode <= ViewModeDetails ? 20 : mode == ViewModeIcons ? 60 : 52;
  FXVIconGroup* group = makeGroup();
  const char16_t* names[] = {u"plain", u"selected", u"focused item", u"disabled", u"checked"};
  const uint32_t colours[] = {0xff2060c0, 0xff20a040, 0xffc08020, 0xff606060, 0xff8020a0};
  FXVIconItem* items[5];
  for (int i = 0; i < 5; ++i) {
    items[i] = makeItem(group, names[i]);
    items[i]->setCellIcon(0, 0, makeIcon(size, colours[i]), fxviconsizeindex(mode));
    items[i]->ensureCell(kCheck);
  }
  items[0]->setCellIcon(0, 1, makeIcon(size, 0xff00c0ff, true), fxviconsizeindex(mode));
  if (mode == ViewModeCategory) host->hot = items[0];
  host->selected = {items[1]->getItem(), items[2]->getItem()};
  host->focusedItems = {items[2]->getItem()};
  host->disabled = {items[3]->getItem()};
  host->checked = {items[4]->getItem()};
  group->position(0, 0, 420, 220);
  group->layout();
  paintHost();
  EXPECT_TRUE(windowMatches(host, "icon_item_mode" + std::to_string(mode)));
}

INSTANTIATE_TEST_SUITE_P(Modes, IconItemGoldenTest,
                         testing::Values(ViewModeList, ViewModeDetails, ViewModeIcons,
                                         ViewModeThumbnails, ViewModeTiles, ViewModeCategory));

}  // namespace VELMORA_TEST_FILE
