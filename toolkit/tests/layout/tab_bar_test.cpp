// The tab bar: the repair of the current index, where the tabs go on each of the four sides with
// the current one larger and in front, default sizes, and when the target is told.

#include "toolkit/layout/tab_bar.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "toolkit/tests/layout/layout_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;
using layouttest::SizedChild;
using wintest::RecordingTarget;

class TabBarTest : public wintest::WindowTest {
 protected:
  // A bar of 200 x 100 without border or pads, with tabs of 30, 40 and 50 x 20 (more of 10 x 10
  // when asked).
  FXTabBar* bar(uint32_t options, int32_t count = 3) {
    auto* made =
        new FXTabBar(topLevel(0, 0, 300, 300), &target, 9, options, 0, 0, 200, 100, 0, 0, 0, 0);
    tabs.clear();
    for (int32_t i = 0; i < count; ++i)
      tabs.push_back(new SizedChild(made, 0, i < 3 ? 30 + 10 * i : 10, i < 3 ? 20 : 10));
    return made;
  }
  std::vector<Rect> rects() const {
    std::vector<Rect> result;
    for (FXWindow* tab : tabs) result.push_back(rectOf(tab));
    return result;
  }
  RecordingTarget target;
  std::vector<SizedChild*> tabs;
};

TEST_F(TabBarTest, TheCurrentIndexIsRepairedOverTheShownTabs) {
  struct Case {
    int32_t count;
    std::set<int32_t> hidden;
    int32_t current;
    int32_t repaired;
  };
  const Case cases[] = {
      {3, {}, 5, 2},          // past the last shown tab: the largest shown below it
      {3, {1}, 1, 0},         // a hidden current: the shown one before it
      {3, {0}, 0, 1},         // none before: the smallest shown one
      {5, {2, 3, 4}, 4, 1},   // the last shown ones hidden
      {3, {0, 1, 2}, 1, -1},  // no tab shown
  };
  for (const Case& c : cases) {
    FXTabBar* made = bar(0, c.count);
    for (int32_t index : c.hidden) tabs[size_t(index)]->hide();
    made->setCurrent(c.current);
    made->layout();
    EXPECT_EQ(made->getCurrent(), c.repaired) << c.current;
  }
}

TEST_F(TabBarTest, TheCurrentTabStandsOutOnEverySide) {
  struct Case {
    uint32_t options;
    std::vector<Rect> rects;
  };
  const Case cases[] = {
      // Top: 3 wider, 2 taller, 2 up and 2 left; all bottoms on one row.
      {TabsTop, {{2, 2, 30, 20}, {30, 0, 43, 22}, {72, 2, 50, 20}}},
      {TabsFarSide, {{2, 78, 30, 20}, {30, 78, 43, 22}, {72, 78, 50, 20}}},
      {TabsVertical, {{2, 2, 50, 20}, {0, 20, 52, 23}, {2, 42, 50, 20}}},
      {TabsVertical | TabsFarSide, {{148, 2, 50, 20}, {148, 20, 52, 23}, {148, 42, 50, 20}}},
      {PackUniformWidth, {{2, 2, 50, 20}, {50, 0, 53, 22}, {102, 2, 50, 20}}},
  };
  for (const Case& c : cases) {
    FXTabBar* made = bar(c.options);
    made->setCurrent(1);
    made->layout();
    EXPECT_EQ(rects(), c.rects) << std::hex << c.options;
  }
}

TEST_F(TabBarTest, DefaultSizesLeaveRoomForTheRaisedTab) {
  struct Case {
    uint32_t options;
    int32_t width, height;
  };
  const Case cases[] = {
      {TabsTop, 30 + 40 + 50 + 5, 20},
      {PackUniformWidth, 3 * 50 + 5, 20},
      {TabsVertical, 50, 3 * 20 + 5},
  };
  for (const Case& c : cases) {
    FXTabBar* made = bar(c.options);
    EXPECT_EQ(made->getDefaultWidth(), c.width) << std::hex << c.options;
    EXPECT_EQ(made->getDefaultHeight(0), c.height) << std::hex << c.options;
  }
}

TEST_F(TabBarTest, OnlyAChangeNotifiesAndOnlyWhenAsked) {
  FXTabBar* made = bar(0);
  made->setCurrent(0, true);
  made->setCurrent(2, false);
  EXPECT_TRUE(target.received.empty());
  made->setCurrent(2, true);
  EXPECT_TRUE(target.received.empty());
  made->setCurrent(1, true);
  ASSERT_EQ(target.received.size(), 1u);
  EXPECT_EQ(target.received[0].identifier, 9u);
  EXPECT_EQ(reinterpret_cast<intptr_t>(target.received[0].data), 1);

  // Open commands notify; value commands do not.
  made->handle(nullptr, fxsel(MsgCommand, FXTabBar::IdOpenFirst + 2), nullptr);
  EXPECT_EQ(made->getCurrent(), 2);
  made->handle(tabs[0], fxsel(MsgCommand, FXTabBar::IdOpenItem), nullptr);
  EXPECT_EQ(made->getCurrent(), 0);
  EXPECT_EQ(target.ofType(MsgCommand).size(), 3u);
  int32_t value = 1;
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  EXPECT_EQ(made->getCurrent(), 1);
  EXPECT_EQ(target.ofType(MsgCommand).size(), 3u);

  RecordingTarget sender;
  made->handle(&sender, fxsel(MsgUpdate, FXTabBar::IdOpenFirst + 1), nullptr);
  made->handle(&sender, fxsel(MsgUpdate, FXTabBar::IdOpenFirst + 2), nullptr);
  ASSERT_EQ(sender.received.size(), 2u);
  EXPECT_EQ(sender.received[0].identifier, uint32_t(FXWindow::IdCheck));
  EXPECT_EQ(sender.received[1].identifier, uint32_t(FXWindow::IdUncheck));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
