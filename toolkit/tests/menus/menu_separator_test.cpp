// The menu separator hides itself where it would be redundant as its pane opens: first, doubled,
// or after only hidden entries; it shows between shown entries. Its size and its two lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/tests/menus/menu_command_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class MenuSeparatorTest : public menutest::MenuEntriesTest {};

// A pane spelled as letters: 'c' a command, 'h' a command its target hides, 's' a separator.
// The answer spells what is shown after the pane opened.
std::string shownAfterOpening(FXMenuPane* pane, const std::string& entries,
                              menutest::UpdatingTarget* hider) {
  for (const char entry : entries) {
    if (entry == 's')
      new FXMenuSeparator(pane);
    else if (entry == 'h')
      new FXMenuCommand(pane, FXUnicodeString::fromUtf16(u"Hidden"), nullptr, hider, 1,
                        MenuAutoHide);
    else
      new FXMenuCommand(pane, FXUnicodeString::fromUtf16(u"Shown"));
  }
  pane->create();
  pane->popup(nullptr, 100, 100, 0, 0);
  std::string shown;
  int32_t height = 0;
  for (FXWindow* child = pane->getFirst(); child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    shown += dynamic_cast<FXMenuSeparator*>(child) != nullptr ? 's' : 'c';
    height += child->getDefaultHeight(-1);
  }
  // The pane is measured without the hidden ones.
  EXPECT_EQ(pane->getHeight(), height + 2) << entries;
  pane->popdown();
  return shown;
}

TEST_F(MenuSeparatorTest, RedundantSeparatorsHideWhenThePaneOpens) {
  struct Case {
    const char* entries;
    const char* shown;
  };
  const Case cases[] = {
      {"cscc", "cscc"},  // between shown entries
      {"scc", "cc"},     // first
      {"cssc", "csc"},   // doubled
      {"hsc", "c"},      // after only hidden entries
      {"chsc", "csc"},   // a hidden entry between is passed over
      {"cshsc", "csc"},  // doubled across a hidden entry
      {"cs", "cs"},      // last: only what comes before decides
  };
  menutest::UpdatingTarget hider;
  hider.answer = menutest::UpdatingTarget::Answer::Silent;
  createAll();
  for (const Case& c : cases) {
    auto* testPane = new FXMenuPane(shell, 0);
    EXPECT_EQ(shownAfterOpening(testPane, c.entries, &hider), c.shown) << c.entries;
    delete testPane;
  }
}

TEST_F(MenuSeparatorTest, ASeparatorShowsAgainOnceAnEntryBeforeItIsShown) {
  menutest::UpdatingTarget target;
  target.answer = menutest::UpdatingTarget::Answer::Silent;
  auto* first = new FXMenuCommand(pane, FXUnicodeString::fromUtf16(u"Open"), nullptr, &target, 1,
                                  MenuAutoHide);
  auto* separator = new FXMenuSeparator(pane);
  new FXMenuCommand(pane, FXUnicodeString::fromUtf16(u"Close"));
  createAll();
  openPane();
  EXPECT_FALSE(separator->isShown());
  pane->popdown();
  target.answer = menutest::UpdatingTarget::Answer::Enable;
  first->show();
  openPane();
  EXPECT_TRUE(separator->isShown());
}

TEST_F(MenuSeparatorTest, Is38By2WithAShadowLineOverAHiliteLine) {
  new FXMenuCommand(pane, FXUnicodeString::fromUtf16(u"Open"));
  auto* separator = new FXMenuSeparator(pane);
  EXPECT_EQ(separator->getDefaultWidth(), 38);
  EXPECT_EQ(separator->getDefaultHeight(0), 2);
  separator->setShadowColor(0xFF0000FFu);
  separator->setHiliteColor(0xFF00FF00u);
  createAll();
  openPane();
  walk();
  int16_t x = 0;
  int16_t y = 0;
  separator->translateToScreen(x, y);
  EXPECT_EQ(screenColour(x + 5, y), 0x0000FFu);
  EXPECT_EQ(screenColour(x + 5, y + 1), 0x00FF00u);
  // The lines start one pixel in.
  EXPECT_NE(screenColour(x, y), 0x0000FFu);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
