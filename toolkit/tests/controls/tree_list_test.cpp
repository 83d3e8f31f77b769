// The tree list's model, notices, selection modes, keys and geometry, on the headless screen with
// the fixed-metric test font (13-pixel line: 17-pixel rows without icons).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/controls/tree_list.h"
#include "toolkit/draw/icon.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/controls/input_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::RecordingTarget;

constexpr uint32_t Placed = LayoutKeepX | LayoutKeepY | LayoutKeepWidth | LayoutKeepHeight;
constexpr uint32_t KeypadPlus = 0xFFAB;
constexpr uint32_t KeypadMinus = 0xFFAD;
constexpr uint32_t KeypadMultiply = 0xFFAA;
constexpr int kRow = controlstest::kLineHeight + 4;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// An item of a fixed row height, for the column rules.
class TallItem : public FXTreeItem {
 public:
  explicit TallItem(int32_t rowHeight)
      : FXTreeItem(FXUnicodeString::fromUtf16(u"tall"), nullptr, nullptr, nullptr),
        rowHeight(rowHeight) {}
  int32_t getHeight(const FXTreeList*) const override { return rowHeight; }
  int32_t rowHeight;
};

// A recording target that also names each notice with the tree's id as "type:item text" when it
// comes ("-" for none and for drag notices): a deleted item's notice arrives before it goes.
class NoticeTarget : public RecordingTarget {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    const uint32_t type = fxseltype(selector);
    if (fxselid(selector) == 7 && type >= MsgCommand) {
      // Drag notices carry the event, the others an item or none.
      auto* item = type < MsgBeginDrag ? static_cast<FXTreeItem*>(data) : nullptr;
      std::string name = item != nullptr ? "" : "-";
      for (int32_t i = 0; item != nullptr && i < item->getText().length(); ++i)
        name += char(item->getText().charAt(i));
      log.push_back(std::to_string(type) + ":" + name);
    }
    return RecordingTarget::handleUnmapped(sender, selector, data);
  }
  std::vector<std::string> log;
};

class TreeListTest : public controlstest::InputTest {
 protected:
  // A tree at 10, 10 of 200 x 150 in the shell, reporting to `target` with id 7.
  FXTreeList* makeTree(uint32_t options) {
    target.answer = 0;
    return new FXTreeList(top, 0, &target, 7, options | Placed, 10, 10, 200, 150);
  }
  // Roots a, b, c; a has children a1, a2 (a2 has a21); c has c1. Nothing expanded.
  void fill(FXTreeList* tree) {
    a = tree->addItemLast(nullptr, text(u"a"));
    a1 = tree->addItemLast(a, text(u"a1"));
    a2 = tree->addItemLast(a, text(u"a2"));
    a21 = tree->addItemLast(a2, text(u"a21"));
    b = tree->addItemLast(nullptr, text(u"b"));
    c = tree->addItemLast(nullptr, text(u"c"));
    c1 = tree->addItemLast(c, text(u"c1"));
  }
  // "type:item" for the notices with the tree's id, in order ("-" for no item).
  const std::vector<std::string>& notices() const { return target.log; }
  std::vector<FXTreeItem*> selected(const FXTreeList* tree) const {
    std::vector<FXTreeItem*> items;
    for (FXTreeItem* item = tree->getFirstItem(); item != nullptr; item = item->getBelow())
      if (item->isSelected()) items.push_back(item);
    return items;
  }
  // A press and release on the item's text, with modifiers.
  void clickItem(const FXTreeList* tree, const FXTreeItem* item, int modifiers = 0) {
    const int32_t x = tree->getXPosition() + item->getX() + 4;
    const int32_t y = tree->getYPosition() + item->getY() + kRow / 2;
    moveTo(tree, x, y);
    int32_t sx = x;
    int32_t sy = y;
    toScreen(tree, sx, sy);
    postButton(GrEventLeftPress, sx, sy, modifiers);
    postButton(GrEventLeftRelease, sx, sy, modifiers);
    advanceMs(1000);
  }
  // A button record with modifiers, as the mouse reader posts it while a key is held.
  void postButton(int code, int x, int y, int modifiers) {
    GrInputEvent record;
    record.code = code;
    record.x = x;
    record.y = y;
    record.modifiers = modifiers;
    postInput(record);
  }
  // A typed character: key press and release records that carry it.
  void typeCharacter(char16_t character) {
    for (int code : {GrEventKeyPress, GrEventKeyRelease}) {
      GrInputEvent record;
      record.code = code;
      record.keysym = character;
      record.characterCount = 1;
      record.firstCharacter = character;
      postInput(record);
    }
  }

  NoticeTarget target;
  FXTreeItem* a = nullptr;
  FXTreeItem* a1 = nullptr;
  FXTreeItem* a2 = nullptr;
  FXTreeItem* a21 = nullptr;
  FXTreeItem* b = nullptr;
  FXTreeItem* c = nullptr;
  FXTreeItem* c1 = nullptr;
};

TEST_F(TreeListTest, FirstRootBecomesCurrentWithInsertThenChange) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  FXTreeItem* first = tree->addItemLast(nullptr, text(u"r"), nullptr, nullptr, nullptr, true);
  tree->addItemLast(nullptr, text(u"s"), nullptr, nullptr, nullptr, true);
  tree->addItemLast(first, text(u"t"), nullptr, nullptr, nullptr, true);
  tree->addItemAfter(first, text(u"u"), nullptr, nullptr, nullptr, true);
  EXPECT_EQ(tree->getCurrentItem(), first);
  EXPECT_TRUE(first->isOpened());
  EXPECT_EQ(notices(), (std::vector<std::string>{"42:r", "38:r", "42:s", "42:t", "42:u"}));
}

TEST_F(TreeListTest, RemovingTheCurrentItemSlidesToASiblingNeverTheParent) {
  struct Case {
    const char* name;
    int current;   // index into {a1, a2, b, c1}
    int expected;  // -1 for none
  };
  const Case cases[] = {{"next sibling", 0, 1}, {"previous sibling", 1, 0}, {"only child", 3, -1}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FXTreeList* tree = makeTree(TreeListExtendedSelect);
    fill(tree);
    FXTreeItem* items[] = {a1, a2, b, c1};
    tree->setCurrentItem(items[test.current]);
    tree->removeItem(items[test.current], true);
    FXTreeItem* const expected = test.expected < 0 ? nullptr : items[test.expected];
    EXPECT_EQ(tree->getCurrentItem(), expected);
    delete tree;
    target.log.clear();
  }
}

TEST_F(TreeListTest, AfterRemovingTheLastChildTheBoxStays) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect | TreeListShowsBoxes);
  fill(tree);
  showShell();
  tree->removeItem(c1);
  tree->layout();
  EXPECT_TRUE(tree->isItemLeaf(c));
  EXPECT_TRUE(c->hasItems());
  const int32_t boxX = c->getX() - tree->getIndent();
  EXPECT_EQ(tree->hitTestItem(c, boxX, c->getY() + kRow / 2), 3);
  const int32_t height = tree->getContentHeight();
  EXPECT_TRUE(tree->expandTree(c, true));
  tree->layout();
  EXPECT_TRUE(tree->isItemExpanded(c));
  EXPECT_EQ(tree->getContentHeight(), height);
}

TEST_F(TreeListTest, ExpandWithoutNoticeAnswersTrueAndStaysCollapsed) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  fill(tree);
  EXPECT_TRUE(tree->expandTree(a, false));
  EXPECT_FALSE(tree->isItemExpanded(a));
  EXPECT_TRUE(tree->expandTree(a, true));
  EXPECT_TRUE(tree->isItemExpanded(a));
  EXPECT_FALSE(tree->expandTree(a, true));
  EXPECT_TRUE(tree->collapseTree(a, true));
  EXPECT_EQ(notices(), (std::vector<std::string>{"47:a", "48:a"}));
}

TEST_F(TreeListTest, TrackingShowsEverythingExpandedWithoutTouchingTheBits) {
  FXTreeList* tree = makeTree(TreeListBrowseSelect | TreeListAutoSelect);
  fill(tree);
  showShell();
  for (FXTreeItem* item : {a, a2, c}) {
    EXPECT_TRUE(tree->isItemExpanded(item));
    EXPECT_FALSE(item->isExpanded());
  }
  tree->layout();
  EXPECT_EQ(c1->getY(), 6 * kRow);
  EXPECT_EQ(tree->getItemAt(0, 3 * kRow + 1), a21);
}

TEST_F(TreeListTest, NoSelectionModeNeverSelects) {
  FXTreeList* tree = makeTree(TreeListNoSelect);
  fill(tree);
  showShell();
  tree->setFocus();
  EXPECT_TRUE(tree->selectItem(b, true));
  clickItem(tree, a);
  clickItem(tree, b, FXStateShift);
  tap(controlstest::kSpace);
  EXPECT_TRUE(tree->toggleItem(c, true));
  EXPECT_TRUE(selected(tree).empty());
  EXPECT_EQ(tree->getCurrentItem(), b);
}

TEST_F(TreeListTest, KeypadExpandsCollapsesAndExpandsAll) {
  FXTreeList* tree = makeTree(TreeListBrowseSelect);
  fill(tree);
  showShell();
  tree->setFocus();
  tree->setCurrentItem(a);
  tap(KeypadPlus);
  EXPECT_TRUE(a->isExpanded());
  tap(KeypadPlus);
  EXPECT_TRUE(a->isExpanded());
  tap(KeypadMinus);
  EXPECT_FALSE(a->isExpanded());
  tap(KeypadMultiply);
  EXPECT_TRUE(a->isExpanded());
  EXPECT_TRUE(a2->isExpanded());
  // The target taking the double click keeps the tree from expanding.
  target.answer = 1;
  tree->setCurrentItem(c);
  tap(KeypadPlus);
  EXPECT_FALSE(c->isExpanded());
}

TEST_F(TreeListTest, ShiftRangeCoversCollapsedBranchesInPreOrder) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  fill(tree);
  showShell();
  clickItem(tree, a);
  clickItem(tree, c, FXStateShift);
  EXPECT_EQ(selected(tree), (std::vector<FXTreeItem*>{a, a1, a2, a21, b, c}));
  // By keys the anchor stays: Shift+End then Shift+Up shrinks what the extent leaves.
  clickItem(tree, a);
  tree->setFocus();
  tap(0xFF57, FXStateShift);
  EXPECT_EQ(selected(tree), (std::vector<FXTreeItem*>{a, a1, a2, a21, b, c}));
  tap(0xFF52, FXStateShift);
  EXPECT_EQ(selected(tree), (std::vector<FXTreeItem*>{a, a1, a2, a21, b}));
}

TEST_F(TreeListTest, ClickOnASelectedItemReducesAtRelease) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  fill(tree);
  showShell();
  clickItem(tree, a);
  clickItem(tree, c, FXStateShift);
  target.log.clear();
  clickItem(tree, b);
  EXPECT_EQ(selected(tree), (std::vector<FXTreeItem*>{b}));
  clickItem(tree, b, FXStateControl);
  EXPECT_TRUE(selected(tree).empty());
}

TEST_F(TreeListTest, ChildColumnFollowsTheParentsRowHeight) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  auto* root = new TallItem(20);
  tree->addItemLast(nullptr, root);
  FXTreeItem* child = tree->addItemLast(root, text(u"child"));
  tree->expandTree(root, true);
  showShell();
  EXPECT_EQ(root->getX(), 0);
  EXPECT_EQ(child->getX(), 10 + 8);
  EXPECT_EQ(child->getY(), 20);
  tree->setListOptions(TreeListExtendedSelect | TreeListRootBoxes);
  tree->layout();
  EXPECT_EQ(root->getX(), 12);
  EXPECT_EQ(child->getX(), 12 + 18);
}

TEST_F(TreeListTest, RowsAreSeventeenPixelsAndTheViewportTopIsVisible) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  for (int i = 0; i < 40; ++i) tree->addItemLast(nullptr, text(u"row"));
  showShell();
  FXTreeItem* tenth = tree->getFirstItem();
  for (int i = 0; i < 10; ++i) tenth = tenth->getNext();
  EXPECT_EQ(tenth->getY(), 10 * kRow);
  tree->setPosition(0, -10 * kRow);
  EXPECT_TRUE(tree->isItemVisible(tenth));
  EXPECT_FALSE(tree->isItemVisible(tenth->getPrev()));
  EXPECT_EQ(tree->getItemAt(0, 0), tenth);
}

TEST_F(TreeListTest, TypeAheadFindsAPrefixAmongSiblings) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  fill(tree);
  FXTreeItem* bb = tree->addItemLast(nullptr, text(u"bb"));
  showShell();
  tree->setFocus();
  tree->setCurrentItem(a);
  typeCharacter(u'b');
  EXPECT_EQ(tree->getCurrentItem(), b);
  typeCharacter(u'b');
  EXPECT_EQ(tree->getCurrentItem(), bb);
  advanceMs(900);
  typeCharacter(u'a');
  EXPECT_EQ(tree->getCurrentItem(), a);
}

TEST_F(TreeListTest, SortIsStableAndFindWraps) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  FXTreeItem* x1 = tree->addItemLast(nullptr, text(u"X"));
  FXTreeItem* y = tree->addItemLast(nullptr, text(u"y"));
  FXTreeItem* x2 = tree->addItemLast(nullptr, text(u"x"));
  FXTreeItem* w = tree->addItemLast(nullptr, text(u"w"));
  tree->sortRootItems();
  std::vector<FXTreeItem*> order;
  for (FXTreeItem* item = tree->getFirstItem(); item != nullptr; item = item->getNext())
    order.push_back(item);
  EXPECT_EQ(order, (std::vector<FXTreeItem*>{w, x1, x2, y}));
  EXPECT_EQ(tree->getLastItem(), y);
  EXPECT_EQ(y->getPrev(), x2);
  EXPECT_EQ(tree->findItem(text(u"w"), x2, TreeSearchWrap), w);
  EXPECT_EQ(tree->findItem(text(u"w"), x2, 0), nullptr);
  EXPECT_EQ(tree->findItem(text(u"X"), y, TreeSearchBackward | TreeSearchIgnoreCase), x2);
}

TEST_F(TreeListTest, ReparentMovesTheSubtreeAndRefusesACycle) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  fill(tree);
  tree->reparentItem(a2, c);
  EXPECT_EQ(c->getLast(), a2);
  EXPECT_EQ(a2->getFirst(), a21);
  EXPECT_EQ(a->getLast(), a1);
  EXPECT_DEATH(tree->reparentItem(c, a21), "FXTreeList::reparentItem: ");
  EXPECT_DEATH(tree->reparentItem(c, c), "FXTreeList::reparentItem: ");
}

TEST_F(TreeListTest, ExpandBoxHitZoneIsInclusive) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect | TreeListShowsBoxes);
  fill(tree);
  tree->expandTree(a, true);
  showShell();
  // a2 (a child with a child) at column x; its box centre column is x - indent.
  const int32_t bx = a2->getX() - tree->getIndent();
  const int32_t cy = a2->getY() + kRow / 2;
  struct Case {
    int32_t x;
    int32_t y;
    bool onBox;
  };
  const Case cases[] = {{bx - 2, cy - 4, true}, {bx + 6, cy + 4, true}, {bx, cy, true},
                        {bx - 3, cy, false},    {bx + 7, cy, false},    {bx, cy - 5, false},
                        {bx, cy + 5, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.x - bx << "," << test.y - cy);
    EXPECT_EQ(tree->hitTestItem(a2, test.x, test.y) == 3, test.onBox);
  }
  // A leaf has no box, and a point off the row hits nothing.
  EXPECT_NE(tree->hitTestItem(a1, a1->getX() - tree->getIndent(), a1->getY() + kRow / 2), 3);
  EXPECT_EQ(tree->hitTestItem(a2, a2->getX() + 4, a2->getY() + kRow), 0);
}

TEST_F(TreeListTest, ArrowKeysWalkTheShownRows) {
  FXTreeList* tree = makeTree(TreeListBrowseSelect | TreeListShowsBoxes);
  fill(tree);
  tree->expandTree(a, true);
  showShell();
  tree->setFocus();
  struct Step {
    uint32_t key;
    FXTreeItem** expected;
  };
  // Down skips the collapsed a2's child; Right opens a2 in place, then enters it; Left closes,
  // then goes to the parent; End is the last shown row, Home the first root.
  const Step steps[] = {
      {0xFF54, &a1}, {0xFF54, &a2}, {0xFF54, &b}, {0xFF52, &a2}, {0xFF53, &a2}, {0xFF53, &a21},
      {0xFF52, &a2}, {0xFF51, &a2}, {0xFF51, &a}, {0xFF57, &c},  {0xFF50, &a},
  };
  tree->setCurrentItem(a);
  for (const Step& step : steps) {
    tap(step.key);
    EXPECT_EQ(tree->getCurrentItem(), *step.expected) << std::hex << step.key;
    EXPECT_TRUE(tree->isItemSelected(*step.expected));
  }
  EXPECT_FALSE(a2->isExpanded());
}

TEST_F(TreeListTest, CurrentItemClosesTheOldOpensTheNewAndKeepsReturn) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  fill(tree);
  target.log.clear();
  tree->setCurrentItem(b, true);
  EXPECT_EQ(notices(), (std::vector<std::string>{"46:a", "45:b", "38:b"}));
  EXPECT_TRUE(b->isOpened());
  EXPECT_FALSE(a->isOpened());
  EXPECT_TRUE(tree->getFlags() & FXTreeList::KeepsReturnFlag);
  target.log.clear();
  tree->setCurrentItem(nullptr, true);
  EXPECT_EQ(notices(), (std::vector<std::string>{"46:b", "38:-"}));
}

TEST_F(TreeListTest, BrowseModeKeepsTheCurrentItemSelected) {
  FXTreeList* tree = makeTree(TreeListBrowseSelect);
  fill(tree);
  EXPECT_TRUE(a->isSelected());
  EXPECT_TRUE(tree->deselectItem(a, true));
  EXPECT_TRUE(a->isSelected());
  tree->setCurrentItem(b, true);
  EXPECT_EQ(selected(tree), (std::vector<FXTreeItem*>{b}));
  // Removing the current item selects the one that takes its place.
  tree->removeItem(b, true);
  EXPECT_EQ(tree->getCurrentItem(), c);
  EXPECT_EQ(selected(tree), (std::vector<FXTreeItem*>{c}));
}

TEST_F(TreeListTest, RemovalReportsChildrenFirstThenTheNewCurrent) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  fill(tree);
  target.log.clear();
  tree->removeItem(a, true);
  EXPECT_EQ(notices(), (std::vector<std::string>{"44:a1", "44:a21", "44:a2", "44:a", "38:b"}));
  EXPECT_TRUE(b->isOpened());
  EXPECT_EQ(tree->getFirstItem(), b);
  EXPECT_EQ(tree->getNumItems(), 2);
}

TEST_F(TreeListTest, DefaultHeightCountsVisibleRows) {
  target.answer = 0;
  auto* tree = new FXTreeList(top, 5, &target, 7, TreeListExtendedSelect, 0, 0, 0, 0);
  EXPECT_EQ(tree->getDefaultHeight(100), 5 * kRow);
  tree->setNumVisible(-3);
  EXPECT_EQ(tree->getNumVisible(), 0);
}

TEST_F(TreeListTest, ASelectedDraggableItemStartsADragAndEndsIt) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  fill(tree);
  showShell();
  clickItem(tree, b);
  b->setDraggable(true);
  const int32_t x = b->getX() + 4;
  const int32_t y = b->getY() + kRow / 2;
  pressAt(tree, x, y);
  target.log.clear();
  target.answer = 1;  // the target takes the drag start
  moveTo(tree, x + 30, y + 30);
  target.answer = 0;
  releaseAt(tree, x + 30, y + 30);
  EXPECT_EQ(notices(), (std::vector<std::string>{"49:-", "51:-", "50:-"}));
  EXPECT_EQ(selected(tree), (std::vector<FXTreeItem*>{b}));
  EXPECT_FALSE(tree->getFlags() & FXTreeList::FlagDragging);
}

// Row heights and the item's own hit boxes, with the 13-pixel test font.
TEST_F(TreeListTest, RowHeightsAndItemHitBoxes) {
  FXIcon icon(&application(), nullptr, 0, ImageOwned, 16, 16);
  icon.create();
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  FXTreeItem* plain = tree->addItemLast(nullptr, text(u"ab"));
  FXTreeItem* iconAndText = tree->addItemLast(nullptr, text(u"ab"), &icon, &icon);
  FXTreeItem* iconOnly = tree->addItemLast(nullptr, FXUnicodeString(), &icon, nullptr);
  showShell();
  EXPECT_EQ(plain->getHeight(tree), 17);
  EXPECT_EQ(iconAndText->getHeight(tree), 17);
  EXPECT_EQ(iconOnly->getHeight(tree), 16);
  // Icon 16 + 12 + text 12, then 4 more without the check option.
  EXPECT_EQ(iconAndText->getWidth(tree), 16 + 12 + 12 + 4);
  EXPECT_EQ(plain->getWidth(tree), 12 + 4 + 4);
  struct Case {
    int32_t x;
    int32_t y;
    int32_t hit;
  };
  const Case cases[] = {{2, 1, 1}, {17, 15, 1}, {18, 8, 0}, {26, 2, 2}, {41, 14, 2}, {42, 8, 0}};
  for (const Case& test : cases)
    EXPECT_EQ(iconAndText->hitTest(tree, test.x, test.y), test.hit) << test.x << "," << test.y;
  auto* checked = new FXTreeList(top, 0, nullptr, 0, TreeListCheckBoxes | Placed, 0, 0, 50, 50);
  FXTreeItem* bare = checked->addItemLast(nullptr, FXUnicodeString());
  checked->create();
  EXPECT_EQ(bare->getHeight(checked), 16);
  EXPECT_EQ(bare->getWidth(checked), 16 + 6);
  delete tree;  // before the icon goes
}

// The tip is the text of the row under the pointer, which the headless screen keeps at its
// centre: a large tree puts row 12 there.
TEST_F(TreeListTest, TipQueryAnswersTheTextUnderThePointerAfterThePause) {
  top->resize(600, 400);
  target.answer = 0;
  auto* tree =
      new FXTreeList(top, 0, &target, 7, TreeListExtendedSelect | Placed, 10, 10, 400, 300);
  const char16_t* names[] = {u"r0", u"r1", u"r2",  u"r3",  u"r4",  u"r5",  u"r6",  u"r7",
                             u"r8", u"r9", u"r10", u"r11", u"r12", u"r13", u"r14", u"r15"};
  for (const char16_t* name : names) tree->addItemLast(nullptr, text(name));
  showShell();
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  tree->getCursorPosition(x, y, buttons);
  ASSERT_EQ(y / kRow, 12);
  wintest::TextAsker asker;
  moveTo(tree, x, y);
  EXPECT_EQ(tree->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 0);
  advanceMs(app->getMenuPause() + 100);
  EXPECT_EQ(tree->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 1);
  EXPECT_EQ(asker.answer, text(u"r12"));
}

#if defined(__SANITIZE_ADDRESS__)
// Items live in pooled slots; a removed item's slot is still reported when used.
TEST_F(TreeListTest, RemovedItemsStayVisibleToAddressSanitizer) {
  FXTreeList* tree = makeTree(TreeListExtendedSelect);
  fill(tree);
  tree->removeItem(b);
  const auto* bytes = reinterpret_cast<volatile const unsigned char*>(b);
  EXPECT_DEATH((void)bytes[sizeof(void*) * 2], "use-after-poison");
}
#endif

}  // namespace

}  // namespace VELMORA_TEST_FILE
