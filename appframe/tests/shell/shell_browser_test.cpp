// The shell browser over the window's records, with and without a delegate browser, and the
// category view's groups and items.

#include <gtest/gtest.h>

#include "appframe/shell/shell_browser.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/tests/shell/shell_fixture.h"
#include "widgets/elements/column_info.h"
#include "widgets/elements/icon_item.h"

namespace VELMORA_TEST_FILE {

using shelltest::NamedItem;
using shelltest::ShellTest;
using shelltest::Text;

TEST_F(ShellTest, ShellItemsAreEqualByVerbAndIdAlone) {
  struct Case {
    FXVShellBrowserItem a;
    FXVShellBrowserItem b;
    int32_t relation;
  } const cases[] = {
      {{"start", 1}, {"start", 1}, FXVBrowserItem::Same},
      {{"start", 1}, {"start", 2}, FXVBrowserItem::Unrelated},
      {{"start", 1}, {"Start", 1}, FXVBrowserItem::Unrelated},
      {{"", 0}, {"", 0}, FXVBrowserItem::Same},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.relation(&c.b), c.relation) << c.a.getVerb() << "/" << c.b.getVerb();
    std::unique_ptr<FXVBrowserItem> copy(c.a.clone());
    EXPECT_EQ(copy->relation(&c.a), FXVBrowserItem::Same);
  }
  NamedItem other(u"start");
  EXPECT_EQ(FXVShellBrowserItem("start", 1).relation(&other), FXVBrowserItem::Unrelated);
}

TEST_F(ShellTest, WithoutADelegateTextsAndIconsComeFromTheRecord) {
  makeWindow(0x00fe0000);
  window->insertVerbRecord(nullptr, record("start", 1,
                                           {{"title", "Back up"},
                                            {"help", "Saves a disk"},
                                            {"desc", "Into an archive"},
                                            {"icon_small", "icon_operation_show_properties_16.png"},
                                            {"icon_large", "missing.png"}}));
  FXVShellBrowser* browser = window->getShellBrowser();
  FXVShellBrowserItem item("start", 1);
  EXPECT_EQ(Text(browser->getItemText(&item)), u"Back up");
  EXPECT_EQ(Text(browser->getItemLongText(&item)), u"Saves a disk");
  EXPECT_EQ(Text(browser->getItemTipText(&item)), u"Saves a disk");
  EXPECT_EQ(Text(browser->getItemDescription(&item)), u"Into an archive");
  EXPECT_EQ(browser->getItemOverlayCount(&item), 1);
  FXIcon* small = browser->getItemIcon(&item, 0);
  EXPECT_NE(small, nullptr);
  EXPECT_EQ(browser->getItemIcon(&item, 0), small);  // cached
  EXPECT_EQ(browser->getItemOpenIcon(&item, 0), small);
  EXPECT_EQ(browser->getItemIcon(&item, 1), nullptr);  // size index 2: a name that does not load
  EXPECT_EQ(browser->getItemIcon(&item, 2), nullptr);  // size index 3: no property
  EXPECT_EQ(browser->getItemOverlayIcon(&item, 0, 0), nullptr);
  FXVShellBrowserItem unknown("start", 2);
  EXPECT_EQ(Text(browser->getItemText(&unknown)), u"Untitled");
  EXPECT_EQ(Text(browser->getItemLongText(&unknown)), u"");
}

TEST_F(ShellTest, LinkedRecordsAskTheDelegateBrowserAndMirrorState) {
  makeWindow(0x00fe0000);
  window->makesDelegate = true;
  window->insertVerbRecord(nullptr, record("plain", 1, {{"title", "Own title"}}));
  FXVVerbRecord* linked = record("linked", 2, {{"title", "Not shown"}});
  window->insertVerbRecord(nullptr, linked);
  window->setDelegateLink(linked, new NamedItem(u"disk"));
  FXVShellBrowser* browser = window->getShellBrowser();
  shelltest::DelegateBrowser* delegate = window->delegate;
  ASSERT_NE(delegate, nullptr);

  FXVShellBrowserItem plain("plain", 1);
  FXVShellBrowserItem item("linked", 2);
  EXPECT_EQ(Text(browser->getItemText(&plain)), u"Own title");
  EXPECT_EQ(Text(browser->getItemText(&item)), u"delegated disk");
  EXPECT_EQ(Text(browser->getItemLongText(&item)), u"delegated disk");
  EXPECT_EQ(browser->getItemOverlayCount(&item), 2);

  browser->setCurrentItem(&item, true);
  NamedItem disk(u"disk");
  ASSERT_NE(delegate->getCurrentItem(), nullptr);
  EXPECT_EQ(delegate->getCurrentItem()->relation(&disk), FXVBrowserItem::Same);
  browser->setItemState(FXVBrowser::SetChecked, &item, true, true);
  EXPECT_TRUE(delegate->isChecked(&disk));

  delegate->changes.clear();
  browser->changed(0x400);
  EXPECT_EQ(delegate->changes.front(), 0x400u);
  delegate->changes.clear();
  browser->changed(0x40);
  EXPECT_TRUE(delegate->changes.empty());

  EXPECT_EQ(window->findRecordForDelegateItem("linked", FXUnicodeString(), FXUnicodeString()),
            linked);
  std::vector<FXVVerbRecord*> found;
  window->collectLinkedRecords(found);
  EXPECT_EQ(found, std::vector<FXVVerbRecord*>{linked});
  window->removeVerbRecord(linked);
  EXPECT_FALSE(window->hasDelegateLink(linked));
}

class CategoryViewTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    makeWindow();
    view = static_cast<FXVShellCategoryView*>(window->makeCategoryView());
    show(window);
    tasks = view->addGroup("tasks");
    tools = view->addGroup("tools");
    for (int32_t id = 1; id <= 3; ++id)
      window->insertVerbRecord(tasks, record("task" + std::to_string(id), id,
                                             {{"title", ("Task " + std::to_string(id)).c_str()}}));
    window->insertVerbRecord(tools, record("tool", 4, {{"title", "Tool"}}));
    turn();
  }
  std::vector<std::u16string> titles(FXVShellCategoryGroup* group) {
    std::vector<std::u16string> found;
    for (FXVTerminal* element : group->getElements())
      found.push_back(Text(fxviconitemof(element)->getCellText(ColumnName)));
    return found;
  }

  FXVShellCategoryView* view = nullptr;
  FXVShellCategoryGroup* tasks = nullptr;
  FXVShellCategoryGroup* tools = nullptr;
};

TEST_F(CategoryViewTest, GroupsAndItemsAreFoundByName) {
  EXPECT_EQ(view->addGroup("tasks"), tasks);
  EXPECT_EQ(view->findGroup("tools"), tools);
  EXPECT_EQ(view->findGroup("tool"), nullptr);
  EXPECT_EQ(tasks->getName(), "tasks");
  EXPECT_NE(view->findItemInGroup(tasks, "task2", 2), nullptr);
  EXPECT_EQ(view->findItemInGroup(tools, "task2", 2), nullptr);
  EXPECT_EQ(view->findItem("task2", 3), nullptr);
  EXPECT_EQ(view->findItem("tool", 4), view->findItemInGroup(tools, "tool", 4));
  // Inserting a shown record again returns its item rather than adding one.
  FXObject* again = window->insertVerbRecord(tasks, record("task2", 2, {{"title", "Task 2"}}));
  EXPECT_EQ(again, view->findItemInGroup(tasks, "task2", 2));
  EXPECT_EQ(tasks->count(), 3);
}

TEST_F(CategoryViewTest, AChangeOfItemsRefreshesTextsWithoutReordering) {
  EXPECT_EQ(titles(tasks), (std::vector<std::u16string>{u"Task 1", u"Task 2", u"Task 3"}));
  window->getVerbRecord("task1", 1)->setProperty("title", std::string("Z first"));
  window->getVerbRecord("task3", 3)->setProperty("title", std::string("A last"));
  view->update(0x11);
  EXPECT_EQ(titles(tasks), (std::vector<std::u16string>{u"Z first", u"Task 2", u"A last"}));
  EXPECT_EQ(tools->count(), 1);
}

TEST_F(CategoryViewTest, ClearingTheFocusGroupLeavesNoFocusAndEmptyGroupsGo) {
  FXVShellBrowserItem item("task2", 2);
  view->setFocusItem(&item);
  ASSERT_NE(view->getFocusElement(), nullptr);
  view->clearGroup(tasks);
  EXPECT_EQ(view->getFocusElement(), nullptr);
  EXPECT_EQ(tasks->count(), 0);
  window->refreshCategoryView();
  EXPECT_EQ(view->findGroup("tasks"), nullptr);
  EXPECT_EQ(view->findGroup("tools"), tools);
  FXVShellBrowserItem tool("tool", 4);
  view->setFocusItem(&tool);
  window->removeVerbRecord(window->getVerbRecord("tool", 4));
  EXPECT_EQ(view->getFocusElement(), nullptr);
  EXPECT_EQ(tools->count(), 0);
  turn();
}

}  // namespace VELMORA_TEST_FILE
