// The client's arrangements and scrolling: tiles in rows and columns, the cascade, and children
// left of the origin setting the horizontal bar.

#include <gtest/gtest.h>

#include "graphics/window.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/tests/mdi/mdi_client_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using mditest::Rect;
using mditest::rectOf;

class MDIArrangeTest : public mditest::MDIClientTest {};

struct TileCase {
  const char* what;
  uint32_t command;
  int32_t children;
  std::vector<Rect> expected;
};

TEST_F(MDIArrangeTest, TilesFillTheClientInRowsOrColumns) {
  const TileCase cases[] = {
      {"five in rows: 2 columns x 3 rows, the fifth alone bottom-left",
       FXWindow::IdMdiTileHorizontal, 5,
       {{0, 0, 300, 133}, {300, 0, 300, 133}, {0, 133, 300, 133}, {300, 133, 300, 133},
        {0, 266, 300, 133}}},
      {"three in rows: full-width rows", FXWindow::IdMdiTileHorizontal, 3,
       {{0, 0, 600, 133}, {0, 133, 600, 133}, {0, 266, 600, 133}}},
      {"three in columns: full-height columns side by side", FXWindow::IdMdiTileVertical, 3,
       {{0, 0, 200, 400}, {200, 0, 200, 400}, {400, 0, 200, 400}}},
      {"five in columns: 3 across, 2 down", FXWindow::IdMdiTileVertical, 5,
       {{0, 0, 200, 200}, {200, 0, 200, 200}, {400, 0, 200, 200}, {0, 200, 200, 200},
        {200, 200, 200, 200}}},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<FXMDIChild*> children;
    for (int32_t i = 0; i < c.children; ++i)
      children.push_back(frame(u"doc", 10 * i, 10 * i, 150, 120));
    EXPECT_EQ(clientCommand(c.command), 1);
    for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(rectOf(children[i]), c.expected[i]);
    for (FXMDIChild* child : children) delete child;
  }
}

TEST_F(MDIArrangeTest, TilesSkipMinimisedAndHiddenChildrenAndRestoreMaximisedOnes) {
  FXMDIChild* maximised = frame(u"max", 0, 0, 150, 120);
  FXMDIChild* minimised = frame(u"min", 40, 300, 150, 120);
  FXMDIChild* hidden = frame(u"hidden", 50, 50, 150, 120);
  FXMDIChild* plain = frame(u"plain", 20, 20, 150, 120);
  maximised->maximize(false);
  minimised->minimize(false);
  hidden->hide();
  const Rect minimisedBefore = rectOf(minimised);
  clientCommand(FXWindow::IdMdiTileHorizontal);
  EXPECT_FALSE(maximised->isMaximized());
  EXPECT_EQ(rectOf(maximised), (Rect{0, 0, 600, 200}));
  EXPECT_EQ(rectOf(plain), (Rect{0, 200, 600, 200}));
  EXPECT_EQ(rectOf(minimised), minimisedBefore);
  EXPECT_EQ(rectOf(hidden), (Rect{50, 50, 150, 120}));
}

TEST_F(MDIArrangeTest, CascadeLeavesTheActiveChildLastAndOnTop) {
  FXMDIChild* first = frame(u"first", 300, 200, 150, 120);
  FXMDIChild* active = frame(u"active", 100, 100, 150, 120);
  FXMDIChild* minimised = frame(u"minimised", 30, 330, 150, 120);
  FXMDIChild* third = frame(u"third", 200, 10, 150, 120);
  minimised->minimize(false);
  const Rect minimisedBefore = rectOf(minimised);
  client->setActiveChild(active, false);
  showAll();
  EXPECT_EQ(clientCommand(FXWindow::IdMdiCascade), 1);
  EXPECT_EQ(rectOf(first), (Rect{5, 5, 400, 266}));
  EXPECT_EQ(rectOf(third), (Rect{29, 29, 400, 266}));
  EXPECT_EQ(rectOf(active), (Rect{53, 53, 400, 266}));
  EXPECT_EQ(rectOf(minimised), minimisedBefore);
  // Inside the active frame's border, where the other two lie beneath it, the screen shows it.
  EXPECT_EQ(GrWindowAt(55, 55, false), active->platformWindow());
}

TEST_F(MDIArrangeTest, CascadeGoesBackToTheTopWhenTheNextStepLeavesTheClient) {
  client->setCascadeY(150);
  FXMDIChild* a = frame(u"a", 0, 0, 150, 120);
  FXMDIChild* b = frame(u"b", 0, 0, 150, 120);
  FXMDIChild* c = frame(u"c", 0, 0, 150, 120);
  clientCommand(FXWindow::IdMdiCascade);
  // 155 + 266 passes the 400-pixel height each time: every row starts at the top.
  EXPECT_EQ(rectOf(a), (Rect{5, 5, 400, 266}));
  EXPECT_EQ(rectOf(b), (Rect{29, 5, 400, 266}));
  EXPECT_EQ(rectOf(c), (Rect{53, 5, 400, 266}));
}

TEST_F(MDIArrangeTest, ChildrenLeftOfTheOriginSetTheHorizontalBarToTheirOffset) {
  FXMDIChild* left = frame(u"left", -50, 20, 200, 100);
  frame(u"right", 300, 40, 200, 100);
  client->layout();
  EXPECT_TRUE(client->horizontalScrollbar()->isShown());
  EXPECT_EQ(client->horizontalScrollbar()->getPosition(), 50);
  EXPECT_EQ(client->getXPosition(), -50);
  EXPECT_EQ(client->getContentWidth(), 650);
  EXPECT_EQ(left->getX(), -50);
  // Scrolling to the start brings the leftmost child to the edge; a resize lays out again and
  // keeps it there, the bounding box following the moved children.
  client->setPosition(0, 0);
  EXPECT_EQ(left->getX(), 0);
  client->resize(590, 400);
  EXPECT_EQ(left->getX(), 0);
  EXPECT_EQ(client->getXPosition(), 0);
  EXPECT_EQ(client->horizontalScrollbar()->getPosition(), 0);
}

TEST_F(MDIArrangeTest, AMaximisedActiveChildIsTheWholeContent) {
  FXMDIChild* big = frame(u"big", 400, 300, 500, 400);
  frame(u"other", 700, 10, 100, 100);
  client->setActiveChild(big, false);
  big->maximize(false);
  client->layout();
  EXPECT_EQ(rectOf(big), (Rect{0, 0, 600, 400}));
  EXPECT_FALSE(client->horizontalScrollbar()->isShown());
  EXPECT_FALSE(client->verticalScrollbar()->isShown());
}

TEST_F(MDIArrangeTest, ANeverBarStylePullsChildrenBackIntoViewOnResize) {
  delete client;
  client = new FXMDIClient(shell, ScrollHBarNever | ScrollVBarNever, 0, 0, 600, 400);
  FXMDIChild* far = frame(u"far", 550, 380, 200, 100);
  FXMDIChild* near = frame(u"near", 100, 100, 200, 100);
  client->resize(300, 200);
  client->handle(nullptr, fxsel(MsgConfigure, 0), nullptr);
  EXPECT_EQ(far->getX(), 200);
  EXPECT_EQ(far->getY(), 150);
  EXPECT_EQ(near->getX(), 100);
  EXPECT_EQ(near->getY(), 100);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
