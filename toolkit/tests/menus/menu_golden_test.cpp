// The menus' pictures in the plain look at both depths, each against a golden picture per depth:
// a menu bar with File open (a highlighted command, a greyed one, check and radio marks, a
// separator, a cascade's arrow and accelerator texts), and menu buttons flat, under the pointer,
// posted with their pane open, and disabled.

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/input_event.h"
#include "graphics/testing/headless_screen.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/menus/menu_button.h"
#include "toolkit/menus/menu_cascade.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/menus/menu_title.h"
#include "toolkit/menus/menubar.h"
#include "toolkit/controls/label.h"
#include "toolkit/menus/popup.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

class MenuGolden : public wintest::WindowEventsTest,
                   public ::testing::WithParamInterface<grtest::HeadlessMode> {
 protected:
  void SetUp() override {
    themeOption = "2";
    open(GetParam());
  }
  // A shell over the card's corner of the screen.
  void makeCard(int32_t width, int32_t height) { shell = topLevel(0, 0, width, height); }
  // A plain outlined pop-up of labels: the button's own look is what these pictures show.
  FXPopup* paneOf(std::initializer_list<const char16_t*> labels) {
    auto* pane = new FXPopup(shell, FrameOutline, 0, 0, 0, 0);
    for (const char16_t* label : labels)
      new FXLabel(pane, text(label), nullptr, JustifyLeft, 0, 0, 0, 0, 4, 4, 2, 2);
    return pane;
  }
};

// A text at the left and the triangle at the right, as a drop-down tool-bar button.
constexpr uint32_t DropDown = MenuButtonToolbar | FrameOutset | JustifyLeft | JustifyRight |
                              IconAfterText;

TEST_P(MenuGolden, MenuButtonsFlatRaisedPostedDisabledAndTheirArrows) {
  constexpr int32_t CardWidth = 200;
  constexpr int32_t CardHeight = 90;
  makeCard(CardWidth, CardHeight);
  new FXMenuButton(shell, text(u"&View"), nullptr, paneOf({u"Large"}), DropDown, 4,
                                4, 56, 20, 4, 4, 2, 2);
  auto* raised = new FXMenuButton(shell, text(u"&Sort"), nullptr, paneOf({u"Name"}), DropDown, 4,
                                  28, 56, 20, 4, 4, 2, 2);
  auto* posted = new FXMenuButton(shell, text(u"&Go"), nullptr, paneOf({u"Back", u"Forward"}),
                                  DropDown, 70, 4, 56, 20, 4, 4, 2, 2);
  auto* disabled = new FXMenuButton(shell, FXUnicodeString(), nullptr, paneOf({u"Next"}),
                                    MenuButtonRight | FrameOutset, 4, 56, 20, 20, 4, 4, 4, 4);
  disabled->disable();
  new FXMenuButton(shell, FXUnicodeString(), nullptr, paneOf({u"Up"}), MenuButtonUp | FrameOutset,
                   28, 56, 20, 20, 4, 4, 4, 4);
  new FXMenuButton(shell, FXUnicodeString(), nullptr, paneOf({u"Left"}),
                   MenuButtonLeft | FrameOutset, 52, 56, 20, 20, 4, 4, 4, 4);
  shell->create();
  showTree(shell);
  // The pointer over one, another posted below itself.
  core().cursorWindow = raised;
  posted->handle(posted, fxsel(MsgCommand, FXWindow::IdPost), nullptr);
  walk();
  EXPECT_TRUE(layouttest::cardMatchesGolden(GetParam(), CardWidth, CardHeight, "menu_buttons"));
  posted->handle(posted, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
  core().cursorWindow = nullptr;
}

TEST_P(MenuGolden, MenuBarWithFileOpen) {
  constexpr int32_t CardWidth = 150;
  constexpr int32_t CardHeight = 140;
  makeCard(CardWidth, CardHeight);
  FXAccelTable table;
  shell->setAccelTable(&table);
  auto* bar = new FXMenubar(shell, 0, 0, 0, CardWidth, 20, 3, 3, 2, 2, 0, 0);
  auto* pane = new FXMenuPane(shell, 0);
  new FXMenuCommand(pane, text(u"&Open...\tCtrl+O"));
  (new FXMenuCommand(pane, text(u"&Save\tCtrl+S")))->disable();
  (new FXMenuCommand(pane, text(u"&Toolbar")))->check();
  (new FXMenuCommand(pane, text(u"&Icons")))->checkRadio();
  new FXMenuSeparator(pane);
  auto* recent = new FXMenuPane(shell, 0);
  new FXMenuCommand(recent, text(u"disk.img"));
  new FXMenuCascade(pane, text(u"&Recent"), nullptr, recent);
  new FXMenuCommand(pane, text(u"E&xit\tAlt+F4"));
  auto* file = new FXMenuTitle(bar, text(u"&File"), nullptr, pane);
  auto* other = new FXMenuPane(shell, 0);
  new FXMenuCommand(other, text(u"Cut"));
  new FXMenuTitle(bar, text(u"&Edit"), nullptr, other);
  new FXMenuTitle(bar, text(u"&View"), nullptr, other);
  shell->create();
  showTree(shell);
  shell->setFocus();
  // Alt+F opens File with its first command highlighted.
  dispatchKey(GrEventKeyPress, 'f', 0, FXStateAlt, 'f');
  dispatchKey(GrEventKeyRelease, 'f', 0, FXStateAlt, 'f');
  ASSERT_TRUE(pane->isShown());
  walk();
  EXPECT_TRUE(layouttest::cardMatchesGolden(GetParam(), CardWidth, CardHeight, "menu_bar"));
  file->handle(file, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
  shell->setAccelTable(nullptr);
}

INSTANTIATE_TEST_SUITE_P(TwoDepths, MenuGolden,
                         ::testing::Values(wintest::kScreen640x8, wintest::kScreen640x32),
                         grtest::HeadlessModeName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
