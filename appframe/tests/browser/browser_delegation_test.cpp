// Subtrees handed to other browsers: what the iterator yields for each flag form, key numbering,
// look-ups by name, and unlistable parents.

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "appframe/tests/browser/browser_fixture.h"

namespace VELMORA_TEST_FILE {

using browsertest::BrowserTest;
using browsertest::PathItem;
using browsertest::PathOf;
using browsertest::Tree;
using browsertest::TreeBrowser;

struct Child {
  std::u16string path;
  uint32_t key;
  bool operator==(const Child&) const = default;
};

class DelegationTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    tree.add(u"/a");
    tree.add(u"/e", true);
    sub = makeBrowser(subTree, u"/sub");
  }
  std::vector<Child> childrenOf(const FXVBrowserItem* parent, FXVBrowser* from = nullptr) {
    std::vector<Child> found;
    if (from == nullptr) from = browser;
    std::unique_ptr<FXVBrowserIterator> children(from->createIterator(parent, 1));
    for (; children && children->isValid(); children->next())
      found.push_back({PathOf(children->current()), children->current()->key});
    return found;
  }

  Tree subTree;
  std::deque<Tree> trees;
  TreeBrowser* sub = nullptr;
  PathItem rootItem{u"/", true};
  PathItem subRoot{u"/sub", true};
};

TEST_F(DelegationTest, EachFlagFormShowsTheDelegatedRootOrItsChildren) {
  struct Case {
    uint32_t flags;
    bool subHasChildren;
    std::vector<Child> expected;
  };
  const Case cases[] = {
      {3, false, {{u"/a", 0}, {u"/e", 0}, {u"/sub", 1}}},
      {1, false, {{u"/a", 0}, {u"/e", 0}}},
      {1, true, {{u"/a", 0}, {u"/e", 0}, {u"/sub/x", 1}, {u"/sub/y", 1}}},
      {3, true, {{u"/a", 0}, {u"/e", 0}, {u"/sub/x", 1}, {u"/sub/y", 1}}},
      {0, true, {{u"/a", 0}, {u"/e", 0}, {u"/sub", 1}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.flags << " " << test.subHasChildren);
    Tree& own = trees.emplace_back(tree);
    Tree& delegated = trees.emplace_back();
    if (test.subHasChildren) {
      delegated.add(u"/sub/x");
      delegated.add(u"/sub/y");
    }
    TreeBrowser* parent = makeBrowser(own);
    EXPECT_EQ(parent->attachBrowser(&rootItem, &subRoot, makeBrowser(delegated, u"/sub"),
                                    test.flags),
              1u);
    EXPECT_EQ(childrenOf(nullptr, parent), test.expected);
  }
}

TEST_F(DelegationTest, PlainEntriesFollowTheOwnChildrenInKeyOrder) {
  PathItem first(u"/d1"), second(u"/d2"), empty(u"/e", true);
  EXPECT_EQ(browser->attachBrowser(&empty, &first, sub, 0), 1u);
  EXPECT_EQ(browser->attachBrowser(&empty, &second, nullptr, 0), 2u);
  EXPECT_EQ(childrenOf(&empty), (std::vector<Child>{{u"/d1", 1}, {u"/d2", 2}}));

  std::unique_ptr<FXVBrowserIterator> children(browser->createIterator(&empty, 1));
  EXPECT_EQ(children->current(), children->current()) << "one object until next";

  PathItem keyed(u"/elsewhere");
  keyed.key = 2;
  EXPECT_EQ(browser->findDelegate(&keyed)->browser, browser);
  PathItem below(u"/d1/deeper");
  EXPECT_EQ(browser->findDelegate(&below)->browser, sub) << "key 0: found by relation";
  EXPECT_TRUE(browser->isDelegated(&below));
  EXPECT_FALSE(browser->isDelegated(&empty));
}

TEST_F(DelegationTest, FindByNameBelowAnEmptyParentSearchesAgainFromTheRoot) {
  PathItem empty(u"/e", true);
  FXVBrowserItem* found = browser->findItemByName(&empty, FXUnicodeString::fromUtf16(u"a"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(PathOf(found), u"/a");
  delete found;
  EXPECT_EQ(browser->itemsFromName, (std::vector<std::u16string>{u"/e|a", u"/|a"}));

  subTree.add(u"/sub/x");
  browser->attachBrowser(&rootItem, &subRoot, sub, 0);
  found = browser->findItemByName(&subRoot, FXUnicodeString::fromUtf16(u"x"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(PathOf(found), u"/sub/x");
  EXPECT_EQ(found->key, 1u) << "a delegated find carries the entry's key";
  delete found;
}

TEST_F(DelegationTest, AParentWithoutAnIteratorIsUnlistableUntilItemsChange) {
  tree.unlistable.push_back(u"/e");
  PathItem empty(u"/e", true);
  EXPECT_EQ(browser->createIterator(&empty, 1), nullptr);
  EXPECT_FALSE(browser->isListable(&empty));
  tree.unlistable.clear();
  EXPECT_EQ(browser->createIterator(&empty, 1), nullptr) << "not asked again";
  browser->changed(FXVBrowser::ChangeItems);
  turn();
  EXPECT_TRUE(browser->isListable(&empty));
  delete browser->createIterator(&empty, 1);
}

TEST_F(DelegationTest, ASubBrowsersNoticeBecomesAChangeOfTheParent) {
  sub->handle(browser, fxsel(MsgCreated, 0), nullptr);
  sub->changed(0x80);
  turn();
  EXPECT_EQ(recorder.notices(MsgChanged).back().mask, 0x80u);
}

}  // namespace VELMORA_TEST_FILE
