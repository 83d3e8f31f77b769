// The tree's pictures: dotted connectors that stay anchored to the scroll position, expand boxes
// in their three frames, and check boxes, drawn with the fixed-metric test font.

#include <gtest/gtest.h>

#include "toolkit/controls/tree_list.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/controls/controls_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr uint32_t Placed = LayoutKeepX | LayoutKeepY | LayoutKeepWidth | LayoutKeepHeight;
constexpr uint32_t NoBars = ScrollHBarNever | ScrollVBarNever;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

class TreeGolden : public controlstest::ControlTest {
 protected:
  // Two roots; the first expanded with a busy child, an expanded child with two leaves, and a
  // collapsed child with items.
  FXTreeList* makeTree(uint32_t options, int32_t height = 120) {
    auto* tree = new FXTreeList(top, 0, nullptr, 0, options | Placed | NoBars, 10, 10, 140, height);
    FXTreeItem* root = tree->addItemLast(nullptr, text(u"root"));
    FXTreeItem* busy = tree->addItemLast(root, text(u"busy"));
    busy->setBusy(true);
    tree->addItemLast(busy, text(u"x"));
    FXTreeItem* open = tree->addItemLast(root, text(u"open"));
    tree->addItemLast(open, text(u"leaf"));
    tree->addItemLast(open, text(u"leaf"));
    FXTreeItem* shut = tree->addItemLast(root, text(u"shut"));
    tree->addItemLast(shut, text(u"x"));
    tree->addItemLast(nullptr, text(u"last"));
    tree->expandTree(root, true);
    tree->expandTree(open, true);
    return tree;
  }
};

TEST_F(TreeGolden, LinesAndBoxes) {
  FXTreeList* tree = makeTree(TreeListShowsLines | TreeListShowsBoxes | TreeListRootBoxes);
  showShell();
  EXPECT_TRUE(windowMatches(tree, "tree_lines_boxes"));
}

// Scrolled by one pixel, the dots move with the content: the picture is the one above, shifted.
TEST_F(TreeGolden, LinesStayAnchoredWhileScrolling) {
  FXTreeList* tree = makeTree(TreeListShowsLines | TreeListShowsBoxes | TreeListRootBoxes, 60);
  showShell();
  tree->setPosition(0, -1);
  paintExposes();
  EXPECT_TRUE(windowMatches(tree, "tree_lines_scrolled"));
}

TEST_F(TreeGolden, CheckBoxes) {
  auto* tree =
      new FXTreeList(top, 0, nullptr, 0, TreeListCheckBoxes | Placed | NoBars, 10, 10, 140, 120);
  const uint32_t values[] = {0, 1, 2};
  for (uint32_t value : values) {
    FXTreeItem* item = tree->addItemLast(nullptr, text(u"check"));
    item->setChecked(value);
    FXTreeItem* disabled = tree->addItemLast(nullptr, text(u"off"));
    disabled->setChecked(value);
    tree->disableItem(disabled);
  }
  showShell();
  tree->setFocus();
  paintExposes();
  EXPECT_TRUE(windowMatches(tree, "tree_checks"));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
