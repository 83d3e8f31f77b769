// The explorer tool-bar panel: its row of tool bars and the arrows that scroll it, the context
// menu with the show/hide entries and the view mode, and "ViewMode" in the settings file.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "appframe/tests/shell/toolbar_fixture.h"
#include "core/message_catalogue.h"
#include "graphics/input_event.h"
#include "testing/temp_dir.h"
#include "toolkit/controls/arrow_button.h"
#include "toolkit/io/registry.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_separator.h"

namespace VELMORA_TEST_FILE {

using toolbartest::ToolbarTest;
using toolbartest::U;
using Panel = FXVExplorerToolbarPanel;
using Ints = std::vector<int32_t>;

struct RowCase {
  const char* name;
  int32_t panelWidth;
  std::vector<int32_t> barWidths;
  // The tool bar packed at the right (layout hint 4), -1 for none.
  int32_t rightPacked;
  Ints xs;
  Ints widths;
  bool leftArrow;
  bool rightArrow;
};

TEST_F(ToolbarTest, TheRowPlacesTheBarsAndShowsTheArrowsOnlyWhenTheyDoNotFit) {
  const RowCase cases[] = {
      // The last bar reaches the right edge; nothing to scroll.
      {"fit", 300, {100, 80}, -1, {0, 100}, {100, 200}, false, false},
      {"exact", 180, {100, 80}, -1, {0, 100}, {100, 80}, false, false},
      {"right packed", 300, {100, 80}, 1, {0, 100}, {100, 200}, false, false},
      {"too wide", 300, {200, 200}, -1, {0, 200}, {200, 200}, false, true},
  };
  for (const RowCase& row : cases) {
    SCOPED_TRACE(row.name);
    makePanel(row.panelWidth);
    for (size_t i = 0; i < row.barWidths.size(); ++i)
      addBar(row.barWidths[i], int32_t(i) == row.rightPacked ? LayoutAlignRight : 0u);
    showAll();
    EXPECT_EQ(panel->getScrollOffset(), 0);
    EXPECT_EQ(barXs(), row.xs);
    EXPECT_EQ(barWidths(), row.widths);
    EXPECT_EQ(panel->getLeftArrow()->isShown(), row.leftArrow);
    EXPECT_EQ(panel->getRightArrow()->isShown(), row.rightArrow);
    EXPECT_EQ(panel->getContentWidth(), row.barWidths[0] + row.barWidths[1]);
    delete panel;
    bars.clear();
  }
}

TEST_F(ToolbarTest, TheArrowsScrollByStepsAndStopAtBothEnds) {
  makePanel(300);
  addBar(200);
  addBar(200);
  showAll();
  FXArrowButton* right = panel->getRightArrow();
  FXArrowButton* left = panel->getLeftArrow();
  ASSERT_TRUE(right->isShown());
  EXPECT_EQ(right->getOptions(), Panel::RightArrowOptions);
  EXPECT_EQ(left->getOptions(), Panel::LeftArrowOptions);
  EXPECT_EQ(right->getSelector(), 67u);
  EXPECT_EQ(left->getSelector(), 68u);
  EXPECT_EQ(right->getTarget(), panel);
  EXPECT_EQ(right->getX(), 300 - right->getDefaultWidth()) << "at the right edge";
  EXPECT_EQ(left->getX(), 0);
  EXPECT_EQ(left->getHeight(), 40);
  Ints offsets;
  for (int click = 0; click < 7; ++click) {
    clickAt(right, GrEventLeftPress, 3, 3);
    offsets.push_back(panel->getScrollOffset());
  }
  // The end of the last bar stops at the right edge: 300 - 400.
  EXPECT_EQ(offsets, (Ints{-20, -40, -60, -80, -100, -100, -100}));
  EXPECT_EQ(barXs(), (Ints{-100, 100}));
  EXPECT_FALSE(right->isShown());
  EXPECT_TRUE(left->isShown());
  offsets.clear();
  for (int click = 0; click < 6; ++click) {
    panel->handle(left, fxsel(MsgCommand, Panel::IdScrollLeft), reinterpret_cast<void*>(1));
    offsets.push_back(panel->getScrollOffset());
  }
  EXPECT_EQ(offsets, (Ints{-80, -60, -40, -20, 0, 0}));
  EXPECT_EQ(barXs(), (Ints{0, 200}));
  EXPECT_FALSE(left->isShown());
  EXPECT_TRUE(right->isShown());
}

// A layout that finds the offset wrong sets it and places the bars again at once.
TEST_F(ToolbarTest, ALayoutThatMovesTheOffsetPlacesTheBarsAgain) {
  struct WidenCase {
    int32_t newWidth;
    int32_t offset;
    Ints xs;
    bool left;
  };
  const WidenCase cases[] = {
      // The end came into view: it stays at the right edge.
      {350, -50, {-50, 150}, true},
      // Everything fits: back to 0.
      {500, 0, {0, 200}, false},
  };
  for (const WidenCase& widen : cases) {
    SCOPED_TRACE(widen.newWidth);
    makePanel(300);
    addBar(200);
    addBar(200);
    showAll();
    panel->scrollTo(-100);
    EXPECT_EQ(barXs(), (Ints{-100, 100}));
    panel->position(0, 0, widen.newWidth, 40);
    panel->layout();
    EXPECT_EQ(panel->getScrollOffset(), widen.offset);
    EXPECT_EQ(barXs(), widen.xs);
    EXPECT_EQ(panel->getLeftArrow()->isShown(), widen.left);
    EXPECT_FALSE(panel->getRightArrow()->isShown());
    delete panel;
    bars.clear();
  }
}

TEST_F(ToolbarTest, TheDefaultWidthIsTheShownBarsOrNothing) {
  makePanel(300);
  EXPECT_EQ(panel->getDefaultWidth(), 0) << "the arrows do not count";
  addBar(70);
  addBar(50)->hide();
  addBar(30);
  EXPECT_EQ(panel->getDefaultWidth(), 100);
  for (FXVExplorerToolbar* bar : bars) bar->hide();
  EXPECT_EQ(panel->getDefaultWidth(), 0);
}

class ToolbarMenuTest : public ToolbarTest {
 protected:
  // The pane's entries as "id:text" or "-" for a separator, with "(hidden)" after hidden ones.
  std::vector<std::u16string> entries(FXMenuPane* pane) {
    std::vector<std::u16string> texts;
    for (FXWindow* child = pane->getFirst(); child != nullptr; child = child->getNext()) {
      std::u16string entry = u"-";
      if (auto* command = dynamic_cast<FXMenuCommand*>(child)) {
        entry = std::u16string(FXUnicodeString::fromInt(int32_t(command->getSelector()), 10).text());
        entry += u":";
        entry += command->getText().text();
      }
      if (!child->isShown()) entry += u"(hidden)";
      texts.push_back(entry);
    }
    return texts;
  }
  static std::u16string slot(int number) { return CatalogText(number); }
};

TEST_F(ToolbarMenuTest, ARightClickOnAButtonOpensTheMenuOfBarsAndViewModes) {
  makePanel(400);
  FXVExplorerToolbar* one = addBar(100);
  one->setTitle(U(u"Standard"));
  FXVExplorerButton* button = addButton(one, u"Back", 90);
  addBar(60, FXVExplorerToolbar::ToolbarNotInMenu)->setTitle(U(u"Hidden"));
  addBar(60)->disable();
  showAll();
  clickAt(button, GrEventRightPress, 2, 2);
  FXMenuPane* pane = panel->getPopupMenu();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->isShown());
  ASSERT_FALSE(slot(2394).empty());
  EXPECT_EQ(entries(pane), (std::vector<std::u16string>{
                               u"3:Standard", u"3:Hidden(hidden)", u"-", u"63:" + slot(2396),
                               u"64:" + slot(2395), u"65:" + slot(2394), u"-", u"66:" + slot(2397)}));
  auto* large = dynamic_cast<FXMenuCommand*>(pane->childAtIndex(5));
  auto* small = dynamic_cast<FXMenuCommand*>(pane->childAtIndex(3));
  auto* captions = dynamic_cast<FXMenuCommand*>(pane->childAtIndex(7));
  EXPECT_TRUE(large->isRadioChecked());
  EXPECT_FALSE(small->isRadioChecked());
  EXPECT_FALSE(captions->isChecked());
  pane->popdown();

  // The show/hide entry toggles its bar and follows it.
  auto* standard = dynamic_cast<FXMenuCommand*>(pane->childAtIndex(0));
  EXPECT_EQ(standard->getTarget(), one);
  one->handle(standard, fxsel(MsgCommand, FXWindow::IdToggleShown), nullptr);
  EXPECT_FALSE(one->isShown());
  one->handle(standard, fxsel(MsgUpdate, FXWindow::IdToggleShown), nullptr);
  EXPECT_FALSE(standard->isChecked());
}

TEST_F(ToolbarMenuTest, APanelWithoutMenuOpensNoneAndAddsNothing) {
  makePanel(400, Panel::PanelNoMenu);
  addBar(100);
  showAll();
  clickAt(bars[0], GrEventRightPress, 5, 5);
  FXMenuPane* pane = panel->getPopupMenu();
  EXPECT_TRUE(pane == nullptr || !pane->isShown());
  FXMenuPane other(top, 0);
  EXPECT_FALSE(panel->fillMenu(&other));
  EXPECT_EQ(other.getFirst(), nullptr);
}

TEST_F(ToolbarMenuTest, ChoosingTheActiveModeChangesNothingAnotherResetsTheScroll) {
  makePanel(300);
  FXVExplorerToolbar* one = addBar(200);
  FXVExplorerButton* button = addButton(one, u"Back", 90);
  addBar(200);
  showAll();
  panel->scrollTo(-40);
  FXIcon* before = button->getIcon();
  panel->handle(nullptr, fxsel(MsgCommand, Panel::IdIconModeLarge), nullptr);
  EXPECT_EQ(panel->getViewMode(), 3u);
  EXPECT_EQ(panel->getScrollOffset(), -40);
  EXPECT_EQ(button->getIcon(), before) << "no button was told";
  panel->handle(nullptr, fxsel(MsgCommand, Panel::IdIconModeSmall), nullptr);
  EXPECT_EQ(panel->getViewMode(), 1u);
  EXPECT_EQ(panel->getScrollOffset(), 0);
  EXPECT_EQ(button->getIcon(), iconsOf(0).small.get());
  panel->handle(nullptr, fxsel(MsgCommand, Panel::IdCaptions), nullptr);
  EXPECT_EQ(panel->getViewMode(), 0x11u);
  panel->handle(nullptr, fxsel(MsgCommand, Panel::IdIconModeMedium), nullptr);
  EXPECT_EQ(panel->getViewMode(), 0x12u) << "the captions bit is kept";
}

class ViewModeSettingsTest : public ToolbarTest {
 protected:
  // A panel named "ToolbarPanel" whose settings are read when it is created.
  void makeNamedPanel() {
    makePanel(300);
    panel->setSettingsName(u"ToolbarPanel");
    addBar(100);
  }
  // The settings file written, the registry emptied and read back from it.
  void writeAndReread() {
    FXRegistry* registry = application().getRegistry();
    registry->setModified(true);
    ASSERT_TRUE(registry->write());
    registry->clearAll();
    ASSERT_TRUE(registry->read());
  }
  std::string settingsText() { return vtest::ReadFileBytes(resources / "settings.ini"); }
};

TEST_F(ViewModeSettingsTest, TheModeIsWrittenAndReadBackThroughTheSettingsFile) {
  makeNamedPanel();
  showAll();
  panel->handle(nullptr, fxsel(MsgCommand, Panel::IdIconModeMedium), nullptr);
  panel->handle(nullptr, fxsel(MsgCommand, Panel::IdCaptions), nullptr);
  panel->destroy();
  writeAndReread();
  // The settings store keeps names upper-cased.
  EXPECT_NE(settingsText().find("[TOOLBARPANEL]\nVIEWMODE=18\n"), std::string::npos)
      << settingsText();
  EXPECT_EQ(settingsText().find("WIDTH"), std::string::npos) << "only the mode is written";
  delete panel;
  bars.clear();
  makeNamedPanel();
  EXPECT_EQ(panel->getViewMode(), 3u);
  showAll();
  EXPECT_EQ(panel->getViewMode(), 0x12u);
}

// The stored word is outside input: only icon modes 1 to 3, with or without captions, count.
TEST_F(ViewModeSettingsTest, AStoredWordThatIsNoViewModeLeavesTheDefault) {
  struct StoredCase {
    const char* text;
    uint32_t mode;
  };
  const StoredCase cases[] = {
      {"1", 1},   {"19", 0x13}, {"17", 0x11}, {"0", 3},    {"4", 3},  {"16", 3},
      {"35", 3},  {"-1", 3},    {"275", 3},   {"abc", 3},  {"15", 3}, {"2", 2},
  };
  FXRegistry* registry = application().getRegistry();
  for (const StoredCase& stored : cases) {
    SCOPED_TRACE(stored.text);
    registry->writeStringEntry(U(u"ToolbarPanel"), U(u"ViewMode"),
                               FXUnicodeString::fromCodepageN(stored.text,
                                                              int32_t(std::strlen(stored.text)),
                                                              "UTF-8"));
    makeNamedPanel();
    showAll();
    EXPECT_EQ(panel->getViewMode(), stored.mode);
    delete panel;
    bars.clear();
  }
}

}  // namespace VELMORA_TEST_FILE
