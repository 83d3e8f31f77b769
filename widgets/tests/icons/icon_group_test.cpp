// Icon groups with the deterministic test font (lines 15 high): what they measure with and
// without a header, where their items go per mode, what a header point hits, the fading
// underline, and the collapse animation on the fake clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/monotonic_clock.h"
#include "toolkit/tests/loop_fixture.h"
#include "widgets/tests/icons/icon_item_fixture.h"

namespace VELMORA_TEST_FILE {

class IconGroupTest : public itemtest::ItemTest {
 protected:
  FXVIconGroup* groupWith(int32_t items, const char16_t* title = u"", uint32_t controls = 0) {
    FXVIconGroup* group = makeGroup();
    group->setTitle(richtest::u16(title));
    if (controls & FXVIconGroup::GroupCheckMask) group->setCheckState(0);
    if (controls & FXVIconGroup::GroupCollapseMask) group->setCollapseState(0, false);
    for (int32_t i = 0; i < items; ++i) makeItem(group, u"item");
    return group;
  }
};

TEST_F(IconGroupTest, MeasuresWithAndWithoutHeader) {
  struct Case {
    const char* name;
    const char16_t* title;
    const char16_t* description;
    bool checkBox, collapsed;
    int32_t items;
    int32_t height;
  };
  // Rows of 20; a title line 15 + 10 of header, + 4 below the items and + 4 for a title.
  const Case cases[] = {
      {"no header", u"", u"", false, false, 3, 60 + 4},
      {"titled", u"Disks", u"", false, false, 2, 25 + 40 + 4 + 4},
      {"title and description", u"Disks", u"two", false, false, 2, 42 + 40 + 4 + 4},
      // The check box's 16 + 8 outgrows the title's 15.
      {"title and check box", u"Disks", u"", true, false, 1, 34 + 20 + 4 + 4},
      {"collapsed titled", u"Disks", u"", false, true, 3, 25 + 4},
      {"collapsed untitled", u"", u"", false, true, 3, 0},
  };
  makeHost();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FXVIconGroup* group = groupWith(c.items, c.title);
    group->setDescription(richtest::u16(c.description));
    if (c.checkBox) group->setCheckState(1);
    group->setCollapseState(c.collapsed ? 1 : 0, false);
    EXPECT_EQ(group->getDefaultHeight(300), c.height);
  }
}

TEST_F(IconGroupTest, UntitledGroupPutsItsItemsAtTheTop) {
  makeHost();
  host->mode = ViewModeList;
  FXVIconGroup* group = groupWith(3);
  group->position(0, 0, 300, group->getDefaultHeight(300));
  const std::vector<FXVTerminal*>& items = group->getElements();
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(items[size_t(i)]->getRect(), (FXVRect{0, 20 * i, 33, 20}));
  EXPECT_EQ(group->getHeaderRect(), (FXVRect{0, 4, 0, 0}));
}

TEST_F(IconGroupTest, DetailsRowsOfACheckableGroupAreIndented) {
  struct Case {
    int32_t mode;
    bool checkBox;
    int32_t x, width;
  };
  const Case cases[] = {{ViewModeDetails, true, 20, 100},
                        {ViewModeDetails, false, 0, 120},
                        {ViewModeList, true, 0, 33}};
  makeHost();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " check " << c.checkBox);
    host->mode = c.mode;
    FXVIconGroup* group = groupWith(2, u"Disks", c.checkBox ? FXVIconGroup::GroupUnchecked : 0);
    group->position(0, 0, 300, group->getDefaultHeight(300));
    const FXVRect second = group->getElements()[1]->getRect();
    EXPECT_EQ(second.x, c.x);
    EXPECT_EQ(second.w, c.width);
    EXPECT_EQ(second.y, group->getElements()[0]->getY() + 20);
  }
}

TEST_F(IconGroupTest, FocusedIconRowGrowsAndLaterRowsFollow) {
  makeHost();
  host->mode = ViewModeIcons;
  host->cellWidth = 72;
  host->cellHeight = 60;
  FXVIconGroup* group = makeGroup();
  std::vector<FXVIconItem*> items;
  for (int i = 0; i < 6; ++i) items.push_back(makeItem(group, u"item"));
  // Five lines in 68 ("aaaa bbbb", "cccc dddd", ...), all shown: 75 + 6.
  items[1]->setCellText(0, richtest::u16(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj"));
  host->selected = {items[1]->getItem()};
  host->focusedItems = {items[1]->getItem()};
  group->position(0, 0, 300, 400);
  const int32_t tall = 81;
  // Rows of three at x 20, 108, 196; the first item keeps the cell height.
  const FXVRect expected[] = {{20, 0, 72, 60},          {108, 0, 72, tall},
                              {196, 0, 72, tall},       {20, tall + 16, 72, tall},
                              {108, tall + 16, 72, tall}, {196, tall + 16, 72, tall}};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->getRect(), expected[i]) << i;
}

TEST_F(IconGroupTest, HeaderHitTests) {
  makeHost();
  FXVIconGroup* group = groupWith(1, u"Disks", FXVIconGroup::GroupUnchecked | FXVIconGroup::GroupExpanded);
  group->position(0, 0, 300, group->getDefaultHeight(300));
  ASSERT_EQ(group->getCollapseRect(), (FXVRect{4, 9, 9, 9}));
  ASSERT_EQ(group->getCheckRect(), (FXVRect{17, 4, 16, 16}));
  ASSERT_EQ(group->getHeaderRect(), (FXVRect{0, 4, 300, 22}));
  struct Case {
    FXVPoint point;
    int32_t hit;
  };
  const Case cases[] = {{{100, 2}, FXVIconGroup::HitNone},    {{100, 30}, FXVIconGroup::HitNone},
                        {{310, 10}, FXVIconGroup::HitNone},   {{20, 10}, FXVIconGroup::HitCheck},
                        {{6, 12}, FXVIconGroup::HitCollapse}, {{100, 10}, FXVIconGroup::HitHeader}};
  for (const Case& c : cases)
    EXPECT_EQ(group->hitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(IconGroupTest, UnderlineFadesFromBlueToTheBackColour) {
  makeHost();
  FXVIconGroup* group = groupWith(1, u"Disks");
  group->position(0, 0, 300, group->getDefaultHeight(300));
  paintHost();
  // Header 19 + 2 high: the underline's row is 20. Blue is (i * 55 / 300 - 56) mod 256.
  EXPECT_EQ(hostColour(0, 20), 0xc80000u);
  EXPECT_EQ(hostColour(150, 20), 0xe37f7fu);
  EXPECT_EQ(hostColour(299, 20), 0xfefefeu);
}

TEST_F(IconGroupTest, HeaderOverTheListPicture) {
  makeHost();
  host->picture = true;
  FXVIconGroup* group = groupWith(1, u"Disks");
  group->position(0, 0, 300, group->getDefaultHeight(300));
  paintHost();
  EXPECT_EQ(hostColour(250, 10), itemtest::kPictureColour & 0xffffff) << "no fill under a title";
  EXPECT_EQ(hostColour(0, 20), 0xc80000u) << "the underline stays";
}

// Each read of the clock moves it on 10 ms, so the animation's loop advances by itself.
uint64_t SteppingClock() { return looptest::fakeMicroseconds += 10'000; }

TEST_F(IconGroupTest, CollapseAnimationTakes700Milliseconds) {
  makeHost();
  FXVIconGroup* group = groupWith(3, u"Disks", FXVIconGroup::GroupExpanded);
  group->create();
  group->position(0, 0, 300, group->getDefaultHeight(300));
  const Processor::MonotonicSource fake = Processor::SetMonotonicSource(&SteppingClock);
  group->setCollapseState(1, true);
  group->setCollapseState(0, true);
  Processor::SetMonotonicSource(fake);
  ASSERT_EQ(host->notices.size(), 4u);
  for (size_t run = 0; run < 2; ++run) {
    const auto& start = host->notices[2 * run];
    const auto& end = host->notices[2 * run + 1];
    EXPECT_EQ(start.type, FXVIconGroup::NoticeAnimationStart);
    EXPECT_EQ(end.type, FXVIconGroup::NoticeAnimationEnd);
    const uint64_t elapsedMs = (end.microseconds - start.microseconds) / 1000;
    EXPECT_GE(elapsedMs, 700u);
    // The clock reads around the loop (the notices, the start) move it on too.
    EXPECT_LE(elapsedMs, 760u);
  }
  EXPECT_EQ(group->getFlags() & FXVTerminal::FlagAnimating, 0u);
}

TEST_F(IconGroupTest, AnimationOfAGroupNotLaidOutEndsAtOnce) {
  makeHost();
  FXVIconGroup* group = groupWith(3, u"Disks", FXVIconGroup::GroupExpanded);
  group->create();
  const Processor::MonotonicSource fake = Processor::SetMonotonicSource(&SteppingClock);
  group->setCollapseState(1, true);
  Processor::SetMonotonicSource(fake);
  ASSERT_EQ(host->notices.size(), 2u);
  EXPECT_LE(host->notices[1].microseconds - host->notices[0].microseconds, 20'000u);
  EXPECT_EQ(group->getHeight(), group->getHeaderHeight(300));
}

TEST_F(IconGroupTest, HeaderLook) {
  makeHost(300, 120);
  host->columns = {{0, 0, 150}, {FXVIconItem::CheckColumn, 150, 20}};
  FXVIconGroup* group =
      groupWith(2, u"Local disks", FXVIconGroup::GroupMixed | FXVIconGroup::GroupExpanded);
  group->setCheckState(2);
  group->setDescription(richtest::u16(u"Two disks found"));
  group->position(0, 0, 300, 120);
  paintHost();
  EXPECT_TRUE(windowMatches(host, "icon_group_header"));
}

// A paint walks only the items across the area while the rows are in order as laid out; rows
// that restart (LIST columns) or a layout still owed give every item. Rows moved since the
// layout are found where they are, not where the layout left them.
TEST_F(IconGroupTest, PaintFindsTheRowsAcrossTheArea) {
  using Range = std::pair<size_t, size_t>;
  struct Case {
    const char* name;
    int32_t mode;
    bool relayoutOwed;
    FXVRect area;
    Range rows;
    int32_t movedBy = 0;
  };
  // Ten rows of 20 from y 0 in DETAILS; LIST starts a second column after row 5 (height 100).
  const Case cases[] = {
      {"rows 2 and 3", ViewModeDetails, false, {0, 45, 300, 30}, {2, 4}},
      {"edge to edge", ViewModeDetails, false, {0, 40, 300, 20}, {2, 3}},
      {"above all", ViewModeDetails, false, {0, -30, 300, 30}, {0, 0}},
      {"below all", ViewModeDetails, false, {0, 200, 300, 50}, {10, 10}},
      {"list columns", ViewModeList, false, {0, 45, 300, 30}, {0, 10}},
      {"layout owed", ViewModeDetails, true, {0, 45, 300, 30}, {0, 10}},
      {"rows moved down", ViewModeDetails, false, {0, 45, 300, 30}, {1, 4}, 10},
      {"rows moved up", ViewModeDetails, false, {0, 45, 300, 30}, {2, 5}, -10},
      {"rows moved past", ViewModeDetails, false, {0, 45, 300, 30}, {0, 0}, 400},
  };
  makeHost();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host->mode = c.mode;
    FXVIconGroup* group = groupWith(10);
    group->position(0, 0, 300, c.mode == ViewModeList ? 100 : 200);
    if (c.relayoutOwed) group->getElements()[3]->requestLayout();
    if (c.movedBy != 0) group->moveChildren(0, c.movedBy);
    EXPECT_EQ(group->elementsMeeting(c.area), c.rows);
  }
}

}  // namespace VELMORA_TEST_FILE
