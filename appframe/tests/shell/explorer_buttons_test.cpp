// The browser-bound explorer tool bar (its listening, row, caption and show/hide answers) and the
// explorer buttons that follow the panel's view mode: icons, captions, paddings and tips.

#include <gtest/gtest.h>

#include "appframe/tests/shell/toolbar_fixture.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/separator.h"

namespace VELMORA_TEST_FILE {

using toolbartest::Block;
using toolbartest::ToolbarTest;
using toolbartest::U;
using Panel = FXVExplorerToolbarPanel;

std::u16string textOf(const FXUnicodeString& text) { return std::u16string(text.text()); }

TEST_F(ToolbarTest, TheBarListensToItsBrowserWhileCreated) {
  makePanel(300);
  FXVExplorerToolbar* bar = addBar(40);
  addButton(bar, u"Back", 90);
  EXPECT_EQ(browser->getListeners().count(bar), 0u);
  showAll();
  EXPECT_EQ(browser->getListeners().count(bar), 1u);
  EXPECT_TRUE(bar->getFlags() & FXWindow::FlagUpdateOnDemand);
  // A change notice makes the buttons ask their targets at the next update pass.
  target.received.clear();
  browser->notifyListeners(MsgChanged, reinterpret_cast<void*>(1));
  EXPECT_EQ(bar->getPendingUpdate(), 1u);
  application().forceRefresh();
  EXPECT_EQ(target.count(MsgUpdate, 90), 1);
  EXPECT_EQ(bar->getPendingUpdate(), 0u);
  bar->destroy();
  EXPECT_EQ(browser->getListeners().count(bar), 0u);
}

TEST_F(ToolbarTest, TheBarGivesEveryButtonTheWidestWidthAndSeparatorsTheirOwn) {
  makePanel(400);
  auto* bar = new FXVExplorerToolbar(panel, browser, 0, 0, 0, 0, 0, 3, 4, 2, 1, 5, 0);
  bars.push_back(bar);
  new Block(bar, 30, 20);
  auto* separator = new FXVerticalSeparator(bar, 0x20000, 0, 0, 0, 0, 0, 0, 0, 0);
  new Block(bar, 50, 26);
  (new Block(bar, 90, 40))->hide();
  const int32_t line = separator->getDefaultWidth();
  // Two blocks of 50 and the separator, a spacing after each, and the paddings.
  EXPECT_EQ(bar->getDefaultWidth(), 3 * 5 + 50 + line + 50 + 3 + 4);
  EXPECT_EQ(bar->getDefaultHeight(-1), 26 + 2 + 1);
  bar->position(0, 0, 200, 33);
  bar->layout();
  std::vector<int32_t> xs, widths;
  for (FXWindow* child = bar->getFirst(); child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    xs.push_back(child->getX());
    widths.push_back(child->getWidth());
    EXPECT_EQ(child->getY(), 2);
    EXPECT_EQ(child->getHeight(), 30);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{3, 3 + 50 + 5, 3 + 50 + 5 + line + 5}));
  EXPECT_EQ(widths, (std::vector<int32_t>{50, line, 50}));
  for (FXWindow* child = bar->getFirst(); child != nullptr; child = child->getNext())
    child->hide();
  EXPECT_EQ(bar->getDefaultWidth(), 0);
}

TEST_F(ToolbarTest, TheBarAnswersItsTitleAndHidesItsMenuEntryWhenAskedTo) {
  makePanel(300);
  FXVExplorerToolbar* listed = addBar(40);
  FXVExplorerToolbar* unlisted = addBar(40, FXVExplorerToolbar::ToolbarNotInMenu);
  listed->setTitle(U(u"Links"));
  FXUnicodeString caption;
  EXPECT_EQ(listed->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetStringValue), &caption), 1);
  EXPECT_EQ(textOf(caption), u"Links");
  toolbartest::Hands entry;
  unlisted->handle(&entry, fxsel(MsgUpdate, FXWindow::IdToggleShown), nullptr);
  EXPECT_EQ(entry.received, (std::vector<toolbartest::Hands::Message>{{MsgCommand, FXWindow::IdHide}}));
  entry.received.clear();
  listed->handle(&entry, fxsel(MsgUpdate, FXWindow::IdToggleShown), nullptr);
  EXPECT_EQ(entry.count(MsgCommand, FXWindow::IdEnable), 1);
  EXPECT_EQ(entry.count(MsgCommand, FXWindow::IdSetValue), 1);
}

// The colours of the top, left and right edges and of the inside, as the bar's paint event
// leaves them in an image of its size.
struct EdgePixels {
  uint32_t top, left, right, inside;
};
EdgePixels paintedEdges(FXApp* application, FXVExplorerToolbar* bar) {
  FXImage image(application, nullptr, 0, bar->getWidth(), bar->getHeight());
  image.create();
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(&image);
  bar->paintEvent(device.get(), FXRectangle(0, 0, int16_t(bar->getWidth()),
                                            int16_t(bar->getHeight())));
  return {device->pixelAt(10, 0), device->pixelAt(0, 10), device->pixelAt(bar->getWidth() - 1, 10),
          device->pixelAt(10, 10)};
}

TEST_F(ToolbarTest, TheEdgesOptionDrawsALightTopAndLeftAndADarkRightEdge) {
  makePanel(300);
  FXVExplorerToolbar* edged = addBar(40, FXVExplorerToolbar::ToolbarEdges);
  FXVExplorerToolbar* plain = addBar(40);
  for (FXVExplorerToolbar* bar : {edged, plain}) {
    bar->setHiliteColor(0xffffffff);
    bar->setShadowColor(0xff000000);
    bar->setBackColor(FXColorValue(0xff808080));
    bar->position(0, 0, 40, 30);
  }
  const EdgePixels edges = paintedEdges(&application(), edged);
  EXPECT_EQ(edges.top, edges.left);
  EXPECT_NE(edges.top, edges.inside);
  EXPECT_NE(edges.right, edges.inside);
  EXPECT_NE(edges.right, edges.top);
  const EdgePixels flat = paintedEdges(&application(), plain);
  EXPECT_EQ(flat.top, flat.inside) << "the window's own painting";
  EXPECT_EQ(flat.right, flat.inside);
  EXPECT_EQ(flat.inside, edges.inside);
}

TEST_F(ToolbarTest, AButtonStartsWithTheMediumIconNoTextAndTheTipOfItsCaption) {
  makePanel(300);
  FXVExplorerToolbar* bar = addBar(40);
  struct StartCase {
    const char16_t* caption;
    const char16_t* tip;
  };
  const StartCase cases[] = {{u"&Back\tGo back", u"Go back"}, {u"&Back", u"Back"}, {u"", u""}};
  for (const StartCase& start : cases) {
    FXVExplorerButton* button = addButton(bar, start.caption, 90);
    EXPECT_TRUE(button->getText().empty());
    EXPECT_EQ(textOf(button->getTipText()), start.tip);
    EXPECT_EQ(button->getIcon(), iconsOf(icons.size() - 1).medium.get());
    EXPECT_TRUE(button->getLabelStyle() & FXVExplorerButton::StyleNarrow);
    EXPECT_TRUE(button->getFlags() & FXWindow::FlagUpdateOnDemand);
  }
}

// Every button of every bar follows a mode chosen from the menu.
TEST_F(ToolbarTest, AModeChangeReachesEveryButtonOfEveryBar) {
  makePanel(600);
  FXVExplorerButton* first = addButton(addBar(40), u"Back\tGo back", 90);
  FXVExplorerToolbar* second = addBar(40);
  FXVExplorerButton* nested = addButton(second, u"Up", 91);
  FXVExplorerComboButton* combo = addComboButton(second, u"Views\tChange the view", 92);
  showAll();
  const int32_t bare = first->getFont()->getFontHeight() / 4;
  struct ModeCase {
    uint32_t command;
    uint32_t mode;
    bool captions;
  };
  const ModeCase cases[] = {
      {Panel::IdIconModeSmall, 1, false},
      {Panel::IdCaptions, 0x11, true},
      {Panel::IdIconModeMedium, 0x12, true},
      {Panel::IdCaptions, 0x02, false},
      {Panel::IdIconModeLarge, 0x03, false},
  };
  for (const ModeCase& change : cases) {
    SCOPED_TRACE(change.mode);
    panel->handle(nullptr, fxsel(MsgCommand, change.command), nullptr);
    ASSERT_EQ(panel->getViewMode(), change.mode);
    const size_t icon = change.mode & 3;
    const auto wanted = [&](size_t button) {
      const toolbartest::IconSet& set = iconsOf(button);
      return icon == 1 ? set.small.get() : icon == 2 ? set.medium.get() : set.large.get();
    };
    EXPECT_EQ(first->getIcon(), wanted(0));
    EXPECT_EQ(nested->getIcon(), wanted(1));
    EXPECT_EQ(combo->getIcon(), wanted(2));
    EXPECT_EQ(textOf(first->getText()), change.captions ? u"Back" : u"");
    EXPECT_EQ(textOf(nested->getText()), change.captions ? u"Up" : u"");
    EXPECT_EQ(textOf(combo->getText()), change.captions ? u"Views" : u"");
    const int32_t padding = change.captions ? 2 : bare;
    EXPECT_EQ(first->getPadLeft(), padding);
    EXPECT_EQ(first->getPadBottom(), padding);
    // The combo's setter adds its skin border and arrow part.
    EXPECT_EQ(combo->getPadLeft(), padding + 1);
    EXPECT_EQ(combo->getPadRight(), padding + FXVComboButton::ArrowPart);
    EXPECT_EQ(textOf(first->getTipText()), u"Go back");
    EXPECT_EQ(textOf(combo->getTipText()), u"Change the view");
  }
}

TEST_F(ToolbarTest, AButtonWithTheCaptionStyleKeepsItsCaptionInEveryMode) {
  makePanel(300);
  FXVExplorerButton* button =
      addButton(addBar(40), u"Start", 90, FXVExplorerButton::StyleCaptionAlways);
  EXPECT_EQ(button->getAlignment(), JustifyLeft);
  EXPECT_EQ(button->getIconPlacement(), IconBeforeText);
  EXPECT_FALSE(button->getLabelStyle() & FXVExplorerButton::StyleNarrow);
  showAll();
  for (uint32_t command : {Panel::IdIconModeSmall, Panel::IdIconModeMedium,
                           Panel::IdIconModeLarge, Panel::IdCaptions, Panel::IdCaptions}) {
    panel->handle(nullptr, fxsel(MsgCommand, command), nullptr);
    EXPECT_EQ(textOf(button->getText()), u"Start") << command;
    EXPECT_EQ(button->getPadLeft(), 2);
  }
}

TEST_F(ToolbarTest, ANewCaptionShowsOnlyAfterTheNextUpdatePass) {
  makePanel(300);
  FXVExplorerButton* button = addButton(addBar(40), u"Back\tGo back", 90);
  showAll();
  panel->handle(nullptr, fxsel(MsgCommand, Panel::IdCaptions), nullptr);
  ASSERT_EQ(textOf(button->getText()), u"Back");
  FXUnicodeString caption = U(u"Previous\tTo the previous place");
  EXPECT_EQ(button->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetStringValue), &caption), 1);
  EXPECT_EQ(textOf(button->getText()), u"Back");
  EXPECT_TRUE(button->getTipText().empty());
  application().forceRefresh();
  EXPECT_EQ(textOf(button->getText()), u"Previous");
  EXPECT_EQ(textOf(button->getTipText()), u"To the previous place");
  // Without a tip section the visible text is the tip.
  caption = U(u"Next");
  button->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetStringValue), &caption);
  application().forceRefresh();
  EXPECT_EQ(textOf(button->getTipText()), u"Next");
}

TEST_F(ToolbarTest, TheStyleDecidesWhetherAButtonAsksItsTargetAndHowWideItGets) {
  makePanel(300);
  FXVExplorerToolbar* bar = addBar(40);
  FXVExplorerButton* quiet = addButton(bar, u"Quiet", 90, FXVExplorerButton::StyleNoTargetUpdate);
  EXPECT_FALSE(quiet->getFlags() & FXWindow::FlagUpdateOnDemand);
  quiet->setLabelStyle(FXVExplorerButton::StyleNarrow);
  EXPECT_TRUE(quiet->getFlags() & FXWindow::FlagUpdateOnDemand);
  const char16_t* longCaption = u"A caption far wider than any tool-bar button should be";
  FXVExplorerButton* wide = addButton(bar, longCaption, 91, FXVExplorerButton::StyleCaptionAlways);
  FXVExplorerButton* narrow = addButton(bar, longCaption, 92);
  FXVExplorerComboButton* combo = addComboButton(bar, longCaption, 93);
  showAll();
  panel->handle(nullptr, fxsel(MsgCommand, Panel::IdCaptions), nullptr);
  EXPECT_GT(wide->getDefaultWidth(), FXVExplorerButton::MaxWidth);
  EXPECT_EQ(narrow->getDefaultWidth(), FXVExplorerButton::MaxWidth);
  // The menu button measures its icon only: a wide one shows the bound.
  FXIcon wideIcon(&application(), nullptr, 0, 0, 150, 16);
  EXPECT_LT(combo->getDefaultWidth(), FXVExplorerComboButton::MaxWidth);
  combo->setIcon(&wideIcon);
  EXPECT_EQ(combo->getDefaultWidth(), FXVExplorerComboButton::MaxWidth);
  combo->setIcon(nullptr);
}

TEST_F(ToolbarTest, AComboButtonStartsWithItsPaddingsAndItsTextAsTip) {
  makePanel(300);
  FXVExplorerComboButton* combo = addComboButton(addBar(40), u"Views\tChange the view", 92);
  EXPECT_EQ(combo->getPadTop(), FXVExplorerComboButton::InitialPadding + 1);
  EXPECT_EQ(combo->getPadRight(),
            FXVExplorerComboButton::InitialPadding + FXVComboButton::ArrowPart);
  EXPECT_TRUE(combo->getText().empty());
  EXPECT_EQ(textOf(combo->getTipText()), u"Views");
  EXPECT_EQ(combo->getIcon(), iconsOf(0).medium.get());
  EXPECT_TRUE(combo->getFlags() & FXWindow::FlagUpdateOnDemand);
}

}  // namespace VELMORA_TEST_FILE
