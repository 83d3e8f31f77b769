// The window tree: links, sibling numbers, queries, relinking and reparenting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/window.h"
#include "toolkit/tests/windows/window_fixture.h"
#include "toolkit/windows/shell.h"

namespace VELMORA_TEST_FILE {

namespace {

class WindowTree : public wintest::WindowTest {
 protected:
  // The children of a window in list order, by sibling number.
  static std::vector<int32_t> numbers(const FXWindow* parent) {
    std::vector<int32_t> result;
    for (const FXWindow* child = parent->getFirst(); child != nullptr; child = child->getNext())
      result.push_back(child->getSiblingNumber());
    return result;
  }
};

TEST_F(WindowTree, ConstructorFormsSetLinksAndFlags) {
  auto* top = topLevel(1, 2, 30, 40);
  auto* inner = child(top, 3, 4, 5, 6, 0x1234);
  EXPECT_EQ(root()->getFlags() & ~uint32_t(FXWindow::FlagCreated), 0x867u);
  EXPECT_EQ(root()->getOptions(), 0x33Cu);
  EXPECT_EQ(top->getFlags(), 0x866u);
  EXPECT_EQ(inner->getFlags(), 0x66u);
  EXPECT_EQ(top->getParent(), root());
  EXPECT_EQ(top->getOwner(), nullptr);
  EXPECT_EQ(inner->getParent(), top);
  EXPECT_EQ(inner->getOwner(), top);
  EXPECT_EQ(inner->getOptions(), 0x1234u);
  EXPECT_EQ(inner->getLayoutHints(), 0x1234u & 0x0FBFu);
  EXPECT_EQ(inner->getPendingUpdate(), ~0u);
  EXPECT_EQ(inner->getShell(), top);
  EXPECT_EQ(inner->getRoot(), root());
  EXPECT_EQ(inner->getDefaultCursor(), application().getCursor(0));
}

TEST_F(WindowTree, SiblingNumbersStayWhenAMiddleChildGoes) {
  auto* top = topLevel(0, 0, 100, 100);
  FXWindow* children[4];
  for (FXWindow*& window : children) window = child(top, 0, 0, 10, 10);
  EXPECT_EQ(numbers(top), (std::vector<int32_t>{1, 2, 3, 4}));
  delete children[1];
  EXPECT_EQ(numbers(top), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(children[0]->getNext(), children[2]);
  EXPECT_EQ(children[2]->getPrev(), children[0]);
  // A new child counts on from the last one, not from the number of children.
  EXPECT_EQ(child(top, 0, 0, 1, 1)->getSiblingNumber(), 5);
  children[3]->linkAfter(nullptr);
  EXPECT_EQ(numbers(top), (std::vector<int32_t>{4, 1, 3, 5}));
}

TEST_F(WindowTree, IndexQueriesAndAncestors) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* middle = container(top, 0, 0, 50, 50);
  auto* leaf = child(middle, 0, 0, 5, 5);
  auto* other = child(top, 0, 0, 5, 5);
  EXPECT_EQ(top->numChildren(), 2);
  EXPECT_EQ(top->indexOfChild(other), 1);
  EXPECT_EQ(top->indexOfChild(leaf), -1);
  EXPECT_EQ(top->childAtIndex(0), middle);
  EXPECT_EQ(top->childAtIndex(2), nullptr);
  EXPECT_EQ(top->childAtIndex(-1), nullptr);
  EXPECT_TRUE(top->containsChild(leaf));
  EXPECT_TRUE(leaf->containsChild(leaf));
  EXPECT_FALSE(leaf->containsChild(top));
  EXPECT_TRUE(leaf->isChildOf(top));
  EXPECT_FALSE(leaf->isChildOf(leaf));
  EXPECT_EQ(FXWindow::commonAncestor(leaf, other), top);
  EXPECT_EQ(FXWindow::commonAncestor(leaf, middle), middle);
  EXPECT_EQ(FXWindow::commonAncestor(leaf, nullptr), root());
}

TEST_F(WindowTree, GetChildAtPrefersTheLastLinkedShownChild) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* under = child(top, 10, 10, 40, 40);
  auto* over = child(top, 30, 30, 40, 40);
  auto* hidden = child(top, 30, 30, 40, 40);
  under->show();
  over->show();
  (void)hidden;
  EXPECT_EQ(top->getChildAt(35, 35), over);
  EXPECT_EQ(top->getChildAt(15, 15), under);
  EXPECT_EQ(top->getChildAt(50, 10), nullptr);
  EXPECT_EQ(top->getChildAt(100, 5), nullptr);
  EXPECT_EQ(top->getChildAt(-1, 35), nullptr);
}

TEST_F(WindowTree, LinkBeforeAndAfterMoveWithinTheParent) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* a = child(top, 0, 0, 1, 1);
  auto* b = child(top, 0, 0, 1, 1);
  auto* c = child(top, 0, 0, 1, 1);
  c->linkBefore(a);
  EXPECT_EQ(numbers(top), (std::vector<int32_t>{3, 1, 2}));
  c->linkBefore(nullptr);
  EXPECT_EQ(numbers(top), (std::vector<int32_t>{1, 2, 3}));
  a->linkAfter(b);
  EXPECT_EQ(numbers(top), (std::vector<int32_t>{2, 1, 3}));
  a->linkAfter(a);
  EXPECT_EQ(numbers(top), (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(top->getFirst(), b);
  EXPECT_EQ(top->getLast(), c);
}

TEST_F(WindowTree, ReparentMovesTheWindowAndItsPlatformWindow) {
  auto* first = topLevel(0, 0, 200, 200);
  auto* second = topLevel(300, 100, 200, 200);
  auto* from = container(first, 10, 10, 100, 100);
  auto* to = container(second, 20, 20, 100, 100);
  auto* window = child(from, 5, 6, 10, 10);
  auto* sibling = child(to, 0, 0, 10, 10);
  first->create();
  second->create();
  window->reparent(from);  // the current parent: nothing
  EXPECT_EQ(window->getParent(), from);
  const int32_t number = window->getSiblingNumber();
  window->reparent(to);
  EXPECT_EQ(window->getParent(), to);
  EXPECT_EQ(window->getOwner(), to);
  EXPECT_EQ(from->getFirst(), nullptr);
  EXPECT_EQ(sibling->getNext(), window);
  EXPECT_EQ(window->getSiblingNumber(), number);
  EXPECT_TRUE(window->getFlags() & FXWindow::FlagNeedsLayout);
  EXPECT_TRUE(from->getFlags() & FXWindow::FlagNeedsLayout);
  EXPECT_EQ(window->platformWindow()->parent(), to->platformWindow());
  EXPECT_EQ(window->platformWindow()->rect().x1, 300 + 20 + 5);
  EXPECT_EQ(window->platformWindow()->rect().y1, 100 + 20 + 6);
}

// Each case breaks the check it names and every later one, so the order shows.
TEST_F(WindowTree, ReparentChecksInOrder) {
  // The headless screen runs threads of its own: the death tests start afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto* top = topLevel(0, 0, 200, 200);
  auto* other = topLevel(0, 0, 200, 200);
  auto* middle = container(top, 0, 0, 100, 100);
  auto* leaf = child(middle, 0, 0, 10, 10);
  auto* loose = container(other, 0, 0, 10, 10);
  top->create();
  auto* late = child(middle, 0, 0, 10, 10);  // not created, under a created parent
  struct Case {
    FXWindow* window;
    FXWindow* newParent;
    const char* report;
  };
  const Case cases[] = {
      {root(), nullptr, "NULL parent specified"},
      {root(), top, "cannot reparent root window"},
      {top, middle, "cannot reparent toplevel window"},
      {middle, root(), "cannot reparent toplevel window"},
      {middle, late, "new parent is child of window"},
      {leaf, loose, "new parent not created yet"},
      {loose, root(), "cannot reparent toplevel window"},
      {loose, middle, "window not created yet"},
  };
  for (const Case& c : cases) {
    const std::string report = std::string(c.window->getClassName()) + "::reparent: " + c.report;
    EXPECT_DEATH(c.window->reparent(c.newParent), report + "\\.") << report;
  }
}

TEST_F(WindowTree, WindowsMadeForLoadingCarryTheDeletedMarkAndDeleteCleanly) {
  auto* window = new FXWindow;
  EXPECT_EQ(window->getFlags(), 0x66u);
  EXPECT_EQ(window->getParent(), reinterpret_cast<FXWindow*>(~uintptr_t(0)));
  EXPECT_EQ(window->getFocus(), nullptr);
  EXPECT_EQ(window->getSiblingNumber(), 0);
  delete window;
  delete new FXComposite;
  delete new FXShell;
  delete new FXRootWindow;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
