// The matrix: cell placement by rows and by columns, stretch marks, the share-out, the bounds of
// its fixed tables, the count's limits and focus moves by cell.

#include "toolkit/layout/matrix.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/tests/layout/layout_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;
using layouttest::SizedChild;

struct ChildCase {
  uint32_t hints;
  int32_t width;
  int32_t height;
  bool hidden = false;
};

// The matrix: count, options, size and the spacing both ways.
struct Grid {
  int32_t count;
  uint32_t options;
  int32_t width;
  int32_t height;
  int32_t spacing;
};

struct GridCase {
  const char* name;
  Grid grid;
  std::vector<ChildCase> children;
  // Expected rectangles of the shown children, in list order.
  std::vector<Rect> expected;
};

// A child that takes the focus.
class FocusChild : public SizedChild {
 public:
  using SizedChild::SizedChild;
  bool canFocus() const override { return true; }
};

class MatrixTest : public wintest::WindowTest {
 protected:
  FXMatrix* matrix(int32_t count, uint32_t options = 0, int32_t width = 100, int32_t height = 100,
                   int32_t spacing = 0) {
    return new FXMatrix(topLevel(0, 0, 200, 200), count, options, 0, 0, width, height, 0, 0, 0, 0,
                        spacing, spacing);
  }
};

TEST_F(MatrixTest, CountIsKeptWithinOneTo511) {
  const struct {
    int32_t given;
    int32_t kept;
  } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {3, 3}, {511, 511}, {600, 511}};
  for (const auto& c : cases) {
    EXPECT_EQ(matrix(c.given)->getNumRows(), c.kept) << c.given;
    EXPECT_EQ(matrix(c.given, MatrixByColumns)->getNumColumns(), c.kept) << c.given;
  }
}

TEST_F(MatrixTest, LaysOutChildrenInCells) {
  const uint32_t stretchAll = LayoutStretchColumn | LayoutStretchX;
  const GridCase cases[] = {
      {"rows fill each column first",
       {2, 0, 100, 100, 0},
       {{0, 10, 10}, {0, 10, 10}, {0, 10, 10}, {0, 10, 10}, {0, 10, 10}},
       {{0, 0, 10, 10}, {0, 10, 10, 10}, {10, 0, 10, 10}, {10, 10, 10, 10}, {20, 0, 10, 10}}},
      {"a hidden child leaves its cell empty",
       {2, 0, 100, 100, 0},
       {{0, 10, 10}, {0, 10, 10, true}, {0, 10, 10}, {0, 10, 10}, {0, 10, 10}},
       {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 10, 10, 10}, {20, 0, 10, 10}}},
      {"by columns fills each row first",
       {2, MatrixByColumns, 100, 100, 0},
       {{0, 10, 10}, {0, 10, 10}, {0, 10, 10}, {0, 10, 10}, {0, 10, 10}},
       {{0, 0, 10, 10}, {10, 0, 10, 10}, {0, 10, 10, 10}, {10, 10, 10, 10}, {0, 20, 10, 10}}},
      {"one fixed child pins its column",
       {2, 0, 100, 100, 0},
       {{stretchAll, 10, 10}, {LayoutStretchX, 10, 10}, {stretchAll, 10, 10}, {stretchAll, 10, 10}},
       {{0, 0, 10, 10}, {0, 10, 10, 10}, {10, 0, 90, 10}, {10, 10, 90, 10}}},
      {"no stretch column leaves the right empty",
       {1, 0, 100, 100, 0},
       {{LayoutStretchX, 10, 10}, {LayoutStretchX, 20, 10}},
       {{0, 0, 10, 10}, {10, 0, 20, 10}}},
      {"stretch columns share with carry",
       {1, 0, 85, 20, 0},
       {{stretchAll, 10, 10}, {stretchAll, 30, 10}},
       {{0, 0, 21, 10}, {21, 0, 64, 10}}},
      {"spacing between used columns and rows only",
       {2, 0, 100, 100, 5},
       {{0, 10, 10}, {0, 20, 10}, {0, 10, 10}},
       {{0, 0, 10, 10}, {0, 15, 20, 10}, {25, 0, 10, 10}}},
      {"uniform width and height",
       {1, PackUniformWidth | PackUniformHeight, 100, 100, 0},
       {{0, 10, 5}, {0, 30, 8}},
       {{0, 0, 30, 8}, {30, 0, 30, 8}}},
      {"keep x centres in the cell",
       {2, 0, 100, 100, 0},
       {{LayoutKeepX, 10, 10}, {0, 30, 10}},
       {{10, 0, 10, 10}, {0, 10, 30, 10}}},
      {"stretch rows and alignment inside the cell",
       {2, 0, 40, 50, 0},
       {{LayoutStretchRow | LayoutStretchY | LayoutAlignRight, 10, 10},
        {LayoutStretchRow | LayoutMiddleX | LayoutAlignBottom, 20, 10}},
       {{10, 0, 10, 25}, {0, 40, 20, 10}}},
  };
  for (const GridCase& c : cases) {
    FXMatrix* grid =
        matrix(c.grid.count, c.grid.options, c.grid.width, c.grid.height, c.grid.spacing);
    std::vector<FXWindow*> shown;
    for (const ChildCase& leaf : c.children) {
      auto* child = new SizedChild(grid, leaf.hints, leaf.width, leaf.height);
      if (leaf.hidden)
        child->hide();
      else
        shown.push_back(child);
    }
    grid->layout();
    ASSERT_EQ(shown.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(rectOf(shown[i]), c.expected[i]) << c.name << ", child " << i;
  }
}

TEST_F(MatrixTest, CellsAndChildrenMapBothWays) {
  for (uint32_t options : {0u, MatrixByColumns}) {
    FXMatrix* grid = matrix(2, options);
    std::vector<FXWindow*> children;
    for (int i = 0; i < 5; ++i) children.push_back(new SizedChild(grid, 0, 10, 10));
    for (int i = 0; i < 5; ++i) {
      const int32_t row = grid->rowOfChild(children[i]);
      const int32_t column = grid->columnOfChild(children[i]);
      EXPECT_EQ(grid->childAtRowColumn(row, column), children[i]) << options << " " << i;
    }
    EXPECT_EQ(grid->childAtRowColumn(-1, 0), nullptr);
    EXPECT_EQ(grid->childAtRowColumn(0, -1), nullptr);
    EXPECT_EQ(grid->childAtRowColumn(options ? 0 : 2, options ? 2 : 0), nullptr);
    EXPECT_EQ(grid->childAtRowColumn(options ? 3 : 1, options ? 1 : 3), nullptr);
  }
}

// Beyond 511 cells along the free dimension the children get no cell: nothing is written past
// the grid tables (the sanitizer watches) and those children are sized 0 x 0.
TEST_F(MatrixTest, ChildrenPastTheTablesGetNoCell) {
  for (uint32_t options : {0u, MatrixByColumns}) {
    FXMatrix* grid = matrix(2, options, 8000, 8000);
    std::vector<FXWindow*> children;
    for (int i = 0; i < 1100; ++i) children.push_back(new SizedChild(grid, 0, 3, 4));
    const int32_t defaultWidth = grid->getDefaultWidth();
    const int32_t defaultHeight = grid->getDefaultHeight(8000);
    grid->layout();
    // The free dimension holds 511 cells of 3 (or 4), the counted one 2.
    EXPECT_EQ(defaultWidth, options ? 2 * 3 : 511 * 3) << options;
    EXPECT_EQ(defaultHeight, options ? 511 * 4 : 2 * 4) << options;
    EXPECT_EQ(rectOf(children[1021]).w, 3) << options;
    for (int i = 1022; i < 1100; ++i) {
      EXPECT_EQ(children[i]->getWidth(), 0) << options << " " << i;
      EXPECT_EQ(children[i]->getHeight(), 0) << options << " " << i;
    }
  }
}

// Layout keeps what it measured of the first 1,024 shown children and measures any later ones
// again as it places them: both ways place alike. Children 300 apart share a column, hints and
// sizes, so past the kept ones each must sit as the one 300 before it, 100 rows lower.
TEST_F(MatrixTest, ChildrenPastTheKeptMeasuresArePlacedAlike) {
  const uint32_t kinds[6] = {0,
                             LayoutStretchX | LayoutStretchColumn,
                             LayoutMiddleX | LayoutMiddleY,
                             LayoutAlignRight | LayoutAlignBottom,
                             LayoutStretchY | LayoutStretchRow,
                             LayoutKeepWidth};
  FXMatrix* grid = matrix(3, MatrixByColumns, 300, 8000, 1);
  std::vector<FXWindow*> children;
  for (int i = 0; i < 1500; ++i) {
    children.push_back(new SizedChild(grid, kinds[i % 6], 10 + i % 6, 5 + i % 6));
    if (i % 10 == 9) children.back()->hide();
  }
  grid->layout();
  const int32_t pitch = children[300]->getY() - children[0]->getY();
  EXPECT_GT(pitch, 0);
  for (int i = 1100; i < 1500; ++i) {
    if (i % 10 == 9) continue;
    const Rect here = rectOf(children[i]);
    const Rect before = rectOf(children[i - 300]);
    EXPECT_EQ(here.x, before.x) << i;
    EXPECT_EQ(here.w, before.w) << i;
    EXPECT_EQ(here.h, before.h) << i;
    EXPECT_EQ(here.y, before.y + pitch) << i;
  }
}

TEST_F(MatrixTest, BadCountsStopTheProgram) {
  FXMatrix* grid = matrix(2, MatrixByColumns);
  EXPECT_DEATH(grid->setNumColumns(512),
               "FXMatrix::setNumColumns: bad number of columns specified");
  EXPECT_DEATH(grid->setNumRows(0), "FXMatrix::setNumRows: bad number of rows specified");
  grid->setNumRows(7);  // only the counted dimension is set
  EXPECT_EQ(grid->getNumColumns(), 2);
  grid->setNumColumns(511);
  EXPECT_EQ(grid->getNumColumns(), 511);
}

TEST_F(MatrixTest, FocusMovesByCell) {
  auto* top = topLevel(0, 0, 200, 200);
  auto* grid = new FXMatrix(top, 1, 0, 0, 0, 100, 20, 0, 0, 0, 0, 0, 0);
  grid->show();
  std::vector<FocusChild*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(new FocusChild(grid, 0, 10, 10));
  cells[2]->hide();
  cells[1]->disable();
  top->create();
  grid->layout();

  cells[3]->setFocus();
  ASSERT_EQ(grid->getFocus(), cells[3]);
  EXPECT_EQ(grid->handle(nullptr, fxsel(MsgFocusRight, 0), nullptr), 0);
  EXPECT_EQ(grid->getFocus(), cells[3]);
  // Left steps over the hidden and the disabled child.
  EXPECT_EQ(grid->handle(nullptr, fxsel(MsgFocusLeft, 0), nullptr), 1);
  EXPECT_EQ(grid->getFocus(), cells[0]);
  EXPECT_EQ(grid->handle(nullptr, fxsel(MsgFocusUp, 0), nullptr), 0);
  EXPECT_EQ(grid->handle(nullptr, fxsel(MsgFocusLeft, 0), nullptr), 0);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
