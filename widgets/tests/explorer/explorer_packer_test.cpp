// The top band: which children start a row, where they stand, its sizes, the rows rebuilt after
// command 62, and the skin picture made again at a new size.

#include "widgets/controls/explorer_packer.h"

#include <gtest/gtest.h>

#include <set>

#include "toolkit/draw/image.h"
#include "toolkit/layout/packer.h"
#include "widgets/tests/explorer/explorer_fixture.h"

namespace VELMORA_TEST_FILE {

using explorertest::ExplorerTest;

// A child of a fixed default size.
class Block : public FXWindow {
 public:
  Block(FXComposite* parent, uint32_t hints, int32_t w, int32_t h)
      : FXWindow(parent, hints, 0, 0, 0, 0), w(w), h(h) {
    flags |= FlagShown;
  }
  int32_t getDefaultWidth() override { return w; }
  int32_t getDefaultHeight(int32_t) override { return h; }

 private:
  int32_t w;
  int32_t h;
};

class ExplorerPackerTest : public ExplorerTest {
 protected:
  FXVExplorerPacker* makeBand() {
    makeTop(400, 100);
    auto* band = new FXVExplorerPacker(top, LayoutStretchX);
    band->position(0, 0, 400, 100);
    return band;
  }
};

TEST_F(ExplorerPackerTest, SideChildrenAloneShareOneRow) {
  auto* band = makeBand();
  auto* a = new Block(band, LayoutHorizontalSide, 50, 20);
  auto* b = new Block(band, LayoutHorizontalSide, 60, 25);
  auto* c = new Block(band, LayoutHorizontalSide, 70, 15);
  showTop();
  EXPECT_EQ(band->getRowStarts(), (std::set<FXWindow*>{a}));
  EXPECT_EQ(a->getX(), 0);
  EXPECT_EQ(b->getX(), 50);
  EXPECT_EQ(c->getX(), 110);
  EXPECT_EQ(a->getY(), b->getY());
  EXPECT_EQ(b->getY(), c->getY());
  EXPECT_EQ(band->getDefaultWidth(), 180);
  EXPECT_EQ(band->getDefaultHeight(400), 20);
}

TEST_F(ExplorerPackerTest, AChildThatIsNotSidePackedClosesTheRowOfTheLastSideChild) {
  auto* band = makeBand();
  // The menu bar row (a side child and a filling one), then the tool bar row.
  auto* menu = new Block(band, LayoutHorizontalSide, 40, 20);
  auto* menuRest = new Block(band, LayoutStretchX, 10, 20);
  auto* tools = new Block(band, LayoutHorizontalSide, 120, 30);
  auto* toolsRest = new Block(band, LayoutStretchX, 10, 30);
  showTop();
  EXPECT_EQ(band->getRowStarts(), (std::set<FXWindow*>{menu, tools}));
  EXPECT_EQ(menuRest->getX(), 40);
  EXPECT_EQ(menuRest->getWidth(), 360);
  EXPECT_EQ(tools->getX(), 0);
  EXPECT_EQ(tools->getY(), 20);
  EXPECT_EQ(toolsRest->getWidth(), 280);
  EXPECT_EQ(band->getDefaultHeight(400), 50);
  EXPECT_EQ(band->getDefaultWidth(), 130);
}

TEST_F(ExplorerPackerTest, CommandSixtyTwoMarksTheRowsStaleAndStaysUnhandled) {
  auto* band = makeBand();
  auto* first = new Block(band, LayoutHorizontalSide, 40, 20);
  new Block(band, LayoutStretchX, 10, 20);
  showTop();
  auto* second = new Block(band, LayoutHorizontalSide, 40, 20);
  EXPECT_EQ(band->getRowStarts(), (std::set<FXWindow*>{first}));
  EXPECT_EQ(band->handle(nullptr, fxsel(MsgCommand, FXVExplorerPacker::IdRowsStale), nullptr),
            0);
  band->layout();
  EXPECT_EQ(band->getRowStarts(), (std::set<FXWindow*>{first, second}));
}

TEST_F(ExplorerPackerTest, TheSkinPictureIsMadeAgainAtANewSize) {
  auto* band = makeBand();
  new Block(band, LayoutHorizontalSide, 40, 20);
  showTop();
  ASSERT_NE(band->getSkinCache(), nullptr);
  EXPECT_EQ(band->getSkinCache()->getWidth(), 400);
  band->position(0, 0, 300, 60);
  EXPECT_EQ(band->getSkinCache(), nullptr);
  walk();
  ASSERT_NE(band->getSkinCache(), nullptr);
  EXPECT_EQ(band->getSkinCache()->getWidth(), 300);
  EXPECT_EQ(band->getSkinCache()->getHeight(), 60);
}

TEST_F(ExplorerPackerTest, AScreenChangeDropsTheSkinAndMakesTheChildrenWindowless) {
  auto* band = makeBand();
  auto* child = new Block(band, LayoutHorizontalSide, 40, 20);
  showTop();
  ASSERT_NE(band->getSkinCache(), nullptr);
  band->handle(nullptr, fxsel(MsgScreenChange, 0), nullptr);
  EXPECT_EQ(band->getSkinCache(), nullptr);
  EXPECT_NE(band->getFlags() & FXWindow::FlagWindowlessSubtree, 0u);
  EXPECT_NE(child->getFlags() & FXWindow::FlagWindowless, 0u);
}

}  // namespace VELMORA_TEST_FILE
