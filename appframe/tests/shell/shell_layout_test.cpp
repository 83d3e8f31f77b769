// The default part factory's panels, the window's placing of them, and the layout modes with
// their settings.

#include <gtest/gtest.h>

#include "appframe/shell/explorer_toolbar.h"
#include "appframe/shell/explorer_toolbar_panel.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/tests/shell/shell_fixture.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/button.h"
#include "toolkit/io/registry.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/layout/toolbar.h"
#include "toolkit/layout/toolbar_tab.h"
#include "toolkit/menus/menubar.h"
#include "widgets/controls/explorer_packer.h"

namespace VELMORA_TEST_FILE {

using shelltest::CountingLayout;
using shelltest::ShellTest;
using shelltest::Text;

std::u16string SettingsName(const FXWindow* window) {
  return window->getSettingsName() != nullptr ? window->getSettingsName() : u"(none)";
}

TEST_F(ShellTest, TheMenuRowComesAfterATabBeforeTheTopPanelsFirstChild) {
  makeWindow();
  FXComposite* panel = window->makeToolbarPanel();
  ASSERT_NE(panel, nullptr);
  FXComposite* top = window->getTopPanel();
  ASSERT_TRUE(top->isMemberOf(&FXVExplorerPacker::classSlot));
  EXPECT_EQ(top->getOptions() & 0xffff, 0x400u);
  FXWindow* firstBefore = top->getFirst();  // the tool-bar panel's tab

  FXWindow* menubar = window->getMenubar();
  ASSERT_NE(menubar, nullptr);
  auto* tab = dynamic_cast<FXToolbarTab*>(top->getFirst());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->getSelector(), 62u);
  EXPECT_EQ(tab->getTarget(), top);
  EXPECT_EQ(tab->getOptions() & 0x2002, 0x2002u);
  FXWindow* row = tab->getNext();
  EXPECT_EQ(menubar->getParent(), row);
  EXPECT_EQ(row->getNext(), firstBefore);
  EXPECT_EQ(SettingsName(menubar), u"MenubarPanel");
  EXPECT_EQ(SettingsName(panel), u"ToolbarPanel");

  // The maker link: its own cell in the row, id 67, white back colour in a cell of its own.
  FXWindow* cell = menubar->getNext();
  ASSERT_NE(cell, nullptr);
  auto* link = dynamic_cast<FXButton*>(cell->getFirst());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->getSelector(), 67u);
  EXPECT_EQ(link->getTarget(), window);
  EXPECT_NE(link->getIcon(), nullptr);
  EXPECT_EQ(link->getBackColor().getColor(), 0xffffffffu);
  EXPECT_EQ(window->handle(link, fxsel(33, 67), nullptr), 1);
}

// Tool bars: browser-bound ones in the explorer panel, plain ones anywhere else.
TEST_F(ShellTest, ToolbarsFitThePanelTheyGoInto) {
  makeWindow();
  FXComposite* panel = window->makeToolbarPanel();
  ASSERT_TRUE(panel->isMemberOf(&FXVExplorerToolbarPanel::classSlot));
  EXPECT_EQ(panel->getOptions() & 0xffff, 0x8c00u);
  FXVShellLayout* factory = window->getCurrentLayout();
  FXComposite* bar = factory->createToolbar(panel, window->getShellBrowser());
  ASSERT_TRUE(bar->isMemberOf(&FXVExplorerToolbar::classSlot));
  EXPECT_EQ(bar->getOptions() & 0xffff, 0xc800u);
  auto* plainPanel = new FXHorizontalFrame(window, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FXComposite* plain = factory->createToolbar(plainPanel, window->getShellBrowser());
  EXPECT_FALSE(plain->isMemberOf(&FXVExplorerToolbar::classSlot));
  EXPECT_TRUE(plain->isMemberOf(&FXToolbar::classSlot));
  EXPECT_EQ(plain->getOptions() & 0xffff, 0x400u);
  // A plain top panel gets no tab.
  EXPECT_EQ(factory->createToolbarPanel(plainPanel)->getPrev(), plain);
}

TEST_F(ShellTest, WithoutItsIconTheMakerLinkIsLeftOut) {
  std::remove((resources / "velmora_link_16.png").c_str());
  makeWindow();
  FXWindow* menubar = window->getMenubar();
  ASSERT_NE(menubar, nullptr);
  EXPECT_EQ(menubar->getNext(), nullptr);
  EXPECT_EQ(menubar->getParent()->numChildren(), 1);
}

TEST_F(ShellTest, TheCategoryViewLooksInModeFiveAsInModeSix) {
  makeWindow();
  auto* view = dynamic_cast<FXVShellCategoryView*>(window->makeCategoryView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getShellWindow(), window);
  EXPECT_EQ(view->getOptions() & 0x10000c00, 0x10000c00u);
  EXPECT_TRUE(view->isInitial());
  EXPECT_EQ(view->getTarget(), window);
  EXPECT_EQ(view->getSelector(), 20070u);
  EXPECT_NE(view->getBackgroundImage(), nullptr);
  EXPECT_EQ(view->getViewMode(), FXVIconList::ModeTiles);
  EXPECT_EQ(view->getStyle(5).tileWidthChars, view->getStyle(6).tileWidthChars);
  EXPECT_EQ(view->getStyle(5).font, view->getStyle(6).font);
  EXPECT_EQ(SettingsName(view), u"IconlistList");
  EXPECT_EQ(SettingsName(window->getMainFrame()), u"HFRAME");
}

// A factory that asks for other view options gets them: the factory's own query is used.
class NarrowOptionsLayout : public FXVShellLayoutBase {
 public:
  using FXVShellLayoutBase::FXVShellLayoutBase;
  uint32_t getCategoryViewOptions() override { return 0x400; }
};

TEST_F(ShellTest, TheCategoryViewTakesTheFactorysOptions) {
  makeWindow();
  window->addLayout("", new NarrowOptionsLayout(window, 0));
  FXVIconList* view = window->makeCategoryView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getOptions() & 0x10000c00, 0x400u);
  // The layout registered under the empty name: no prefix.
  EXPECT_EQ(SettingsName(view), u"IconlistList");
}

TEST_F(ShellTest, PanelsFollowTheWindowOptions) {
  struct Case {
    uint32_t options;
    bool top;
    bool column;
    bool frame;
    uint32_t statusOptions;  // 0: no status bar
  } const cases[] = {
      {0x00fe0000, false, false, false, 0},
      {0xe0fe0000, false, true, true, 0x20410},
      {0xf0be0000, true, true, true, 0x410},
  };
  for (const Case& c : cases) {
    makeWindow(c.options);
    window->create();
    EXPECT_EQ(window->getTopPanel() != nullptr, c.top) << std::hex << c.options;
    EXPECT_EQ(window->getExplorerColumn() != nullptr, c.column) << std::hex << c.options;
    EXPECT_EQ(window->getMainFrame() != nullptr || !c.frame, true);
    FXWindow* statusbar = window->getStatusbar();
    EXPECT_EQ(statusbar != nullptr, c.statusOptions != 0) << std::hex << c.options;
    if (statusbar != nullptr) {
      EXPECT_EQ(statusbar->getOptions() & 0x20410, c.statusOptions);
      EXPECT_EQ(SettingsName(statusbar), u"StatusBar");
    }
    EXPECT_EQ(window->populated, 1);
  }
}

// Bands on top and at the bottom, then the column and the main frame side by side.
TEST_F(ShellTest, LayoutPlacesBandsThenColumnThenFrame) {
  makeWindow(0xe0fe0000);
  window->getMenubar();
  window->create();
  window->position(0, 0, 600, 400);
  window->layout();
  FXWindow* top = window->getTopPanel();
  FXWindow* bottom = window->getBottomPanel();
  FXWindow* column = window->getExplorerColumn();
  FXWindow* frame = window->getMainFrame();
  EXPECT_EQ(top->getY(), 0);
  EXPECT_EQ(top->getWidth(), 600);
  EXPECT_EQ(bottom->getY() + bottom->getHeight(), 400);
  EXPECT_EQ(column->getY(), top->getHeight());
  EXPECT_EQ(column->getHeight(), 400 - top->getHeight() - bottom->getHeight());
  EXPECT_EQ(frame->getX(), column->getWidth());
  EXPECT_EQ(frame->getWidth(), 600 - column->getWidth());

  // A hidden column is skipped: the frame takes the whole width from the left.
  column->hide();
  window->layout();
  EXPECT_EQ(frame->getX(), 0);
  EXPECT_EQ(frame->getWidth(), 600);
  EXPECT_EQ(window->getFlags() & FXWindow::FlagNeedsLayout, 0u);
  EXPECT_GE(window->getDefaultWidth(), top->getDefaultWidth());
  EXPECT_GE(window->getDefaultHeight(600), top->getDefaultHeight(600) + bottom->getDefaultHeight(600));
}

TEST_F(ShellTest, LayoutModesSwitchRebuildAndPrefixTheirPanels) {
  int firstActivations = 0;
  int secondActivations = 0;
  makeWindow(0xe0fe0000);
  window->create();
  EXPECT_EQ(window->getLayoutName(), "");
  auto* first = new CountingLayout(window, firstActivations);
  auto* second = new CountingLayout(window, secondActivations);
  // The first named layout replaces the default factory and rebuilds at once; later ones wait.
  EXPECT_EQ(window->addLayout("Classic", first), 0);
  EXPECT_EQ(window->getCurrentLayout(), first);
  EXPECT_EQ(firstActivations, 1);
  EXPECT_EQ(window->populated, 2);
  EXPECT_EQ(window->addLayout("Wide", second), 1);
  EXPECT_EQ(window->getCurrentLayout(), first);
  EXPECT_EQ(SettingsName(window->getMainFrame()), u"ClassicHFRAME");
  EXPECT_EQ(SettingsName(window->getStatusbar()), u"ClassicStatusBar");

  window->selectLayoutByIndex(2);
  EXPECT_EQ(window->getCurrentLayout(), first);
  window->selectLayoutByIndex(1);
  EXPECT_EQ(window->getCurrentLayout(), second);
  EXPECT_EQ(window->getLayoutIndex(), 1);
  EXPECT_EQ(window->populated, 3);
  EXPECT_EQ(SettingsName(window->getMainFrame()), u"WideHFRAME");
  window->selectLayoutByName("Nope");
  EXPECT_EQ(window->getLayoutName(), "Wide");
}

TEST_F(ShellTest, TheLayoutModeIsKeptInTheMainSection) {
  int activations = 0;
  makeWindow(0xe0fe0000);
  window->addLayout("Classic", new CountingLayout(window, activations));
  window->addLayout("Wide", new CountingLayout(window, activations));
  window->selectLayoutByName("Wide");
  window->writeSettings();
  FXRegistry* registry = application().getRegistry();
  const auto read = [registry] {
    return Text(registry->readStringEntry(FXUnicodeString::fromUtf16(u"MAIN"),
                                          FXUnicodeString::fromUtf16(u"LAYOUTMODE")));
  };
  EXPECT_EQ(read(), u"Wide");

  struct Case {
    const char16_t* stored;
    const char* expected;
  } const cases[] = {
      {u"Wide", "Wide"},
      {u"Classic", "Classic"},
      {u"Missing", "Classic"},       // not a layout: the current one stays
      {u"Wi\u0164de", "Classic"},     // not plain text
      {u"", "Classic"},
  };
  for (const Case& c : cases) {
    makeWindow(0xe0fe0000);
    window->addLayout("Classic", new CountingLayout(window, activations));
    window->addLayout("Wide", new CountingLayout(window, activations));
    registry->writeStringEntry(FXUnicodeString::fromUtf16(u"MAIN"),
                               FXUnicodeString::fromUtf16(u"LAYOUTMODE"),
                               FXUnicodeString::fromUtf16(c.stored));
    EXPECT_TRUE(window->readSettings());
    EXPECT_EQ(window->getLayoutName(), c.expected) << Text(FXUnicodeString::fromUtf16(c.stored)).size();
  }
  // No named layouts: the name is written empty.
  makeWindow(0xe0fe0000);
  window->writeSettings();
  EXPECT_EQ(read(), u"");
}

}  // namespace VELMORA_TEST_FILE
