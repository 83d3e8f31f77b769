// Navigation by direction over a window of leaves: the frame rewrite per direction, the nearest
// overlapping neighbour, ties, the band between side neighbours and the order of the passes.
#include <gtest/gtest.h>

#include <vector>

#include "widgets/tests/elements/elements_fixture.h"

namespace VELMORA_TEST_FILE {

using elemtest::ColourLeaf;

class NavigationTest : public elemtest::ElementTest {
 protected:
  ColourLeaf* leaf(const FXVRect& rect) {
    return new ColourLeaf(&host->getRootContainer(), 0xff0000ff, rect);
  }

  // The browser view's search: pass 0 over every other element, pass 1, then pass 2 when pass 0
  // found none; the last element that answered true.
  FXVTerminal* search(FXVTerminal* focused, int32_t direction) {
    FXVRect own{0, 0, focused->getWidth(), focused->getHeight()};
    focused->navigationRect(own, direction);
    FXVNavigation context;
    context.left = own.x;
    context.right = own.x + own.w;
    context.top = own.y;
    context.bottom = own.y + own.h;
    FXVTerminal* found = nullptr;
    const auto pass = [&](int32_t number) {
      for (FXVTerminal* element : host->getRootContainer().getElements())
        if (element != focused && element->navigationScore(context, direction, number))
          found = element;
    };
    pass(0);
    const bool overlapping = found != nullptr;
    pass(1);
    if (!overlapping) pass(2);
    return found;
  }
};

TEST_F(NavigationTest, RectangleTurnedPerDirection) {
  host->fullContentWidth = 1000;
  host->fullContentHeight = 1000;
  host->layout();
  host->setPosition(-5, -7);
  ColourLeaf* element = leaf({20, 30, 10, 4});
  struct Case {
    int32_t direction;
    FXVRect turned;
  };
  // In the window frame the element spans x 15..25, y 23..27.
  for (const Case& c : {Case{0, {23, 15, 4, 10}}, Case{1, {23, -25, 4, 10}},
                        Case{2, {15, 23, 10, 4}}, Case{3, {15, -27, 10, 4}},
                        Case{7, {15, 23, 10, 4}}}) {
    FXVRect rect{0, 0, 10, 4};
    element->navigationRect(rect, c.direction);
    EXPECT_EQ(rect, c.turned) << "direction " << c.direction;
  }
}

TEST_F(NavigationTest, NearestOverlappingNeighbourAndTies) {
  // Focus in the middle; two neighbours at the same distance in every direction.
  ColourLeaf* focus = leaf({100, 100, 40, 20});
  struct Case {
    int32_t direction;
    FXVRect first, second;
    int32_t winner;  // index into {first, second}
  };
  const Case cases[] = {
      // Up: both end 20 above; the one further left wins whatever the list order.
      {FXVTerminal::NavigateUp, {120, 60, 20, 20}, {90, 60, 20, 20}, 1},
      // Down: the nearer wins.
      {FXVTerminal::NavigateDown, {100, 130, 10, 10}, {130, 125, 10, 10}, 1},
      // Right: at the same distance the one with the smaller top wins.
      {FXVTerminal::NavigateRight, {150, 110, 10, 10}, {150, 95, 10, 10}, 1},
      // Left: a far overlapping one beats a near diagonal one; pass 2 never runs.
      {FXVTerminal::NavigateLeft, {10, 105, 10, 10}, {85, 125, 10, 10}, 0},
  };
  for (const Case& c : cases) {
    ColourLeaf* first = leaf(c.first);
    ColourLeaf* second = leaf(c.second);
    EXPECT_EQ(search(focus, c.direction), c.winner == 0 ? first : second)
        << "direction " << c.direction;
    delete first;
    delete second;
  }
}

TEST_F(NavigationTest, NearestInTheBandWhenNothingOverlaps) {
  ColourLeaf* focus = leaf({100, 100, 20, 20});
  leaf({40, 100, 20, 20});   // left neighbour: the band starts at 60
  leaf({160, 100, 20, 20});  // right neighbour: the band ends at 160
  ColourLeaf* inBand = leaf({60, 40, 20, 20});  // 40 up, 20 across: 60
  leaf({130, 40, 20, 20});                      // 40 up, 50 across: 90
  leaf({45, 92, 14, 5});                        // 44, but outside the band
  EXPECT_EQ(search(focus, FXVTerminal::NavigateUp), inBand);
}

TEST_F(NavigationTest, NoneWhenTheBandHoldsNothing) {
  ColourLeaf* focus = leaf({100, 100, 20, 20});
  leaf({80, 100, 20, 20});
  leaf({120, 100, 20, 20});
  leaf({60, 40, 20, 20});
  leaf({125, 40, 20, 20});
  EXPECT_EQ(search(focus, FXVTerminal::NavigateUp), nullptr);
  // Nothing at all in that direction.
  EXPECT_EQ(search(focus, FXVTerminal::NavigateDown), nullptr);
}

TEST_F(NavigationTest, BandPassOnlyNarrowsAndNeverWins) {
  ColourLeaf* focus = leaf({100, 100, 20, 20});
  ColourLeaf* side = leaf({40, 105, 20, 5});
  FXVNavigation context{100, 120, 100, 120};
  EXPECT_FALSE(side->navigationScore(context, FXVTerminal::NavigateUp, 1));
  EXPECT_EQ(context.bandLow, 60);
  EXPECT_EQ(context.bandHigh, INT32_MAX);
  EXPECT_FALSE(focus->navigationScore(context, FXVTerminal::NavigateUp, 1));
  EXPECT_EQ(context.bandLow, 60);
}

}  // namespace VELMORA_TEST_FILE
