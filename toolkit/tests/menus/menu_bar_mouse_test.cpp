// The menu bar under the mouse: a click opens a title's pane, sliding along the bar carries an
// open menu from title to title (and only the highlight while none is open), a second press on
// the open title closes it, a press elsewhere closes it and still reaches the window there, and a
// drag from the title ends on an entry. The bar takes the mouse grab only while the pointer is
// away from it and its pane.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/menus/menu_cascade.h"
#include "toolkit/tests/menus/menu_bar_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace menutest;

class MenuBarMouse : public MenuBarTest {
 protected:
  void SetUp() override {
    MenuBarTest::SetUp();
    recent = paneOf({"One", "Two"});
    cascade = new FXMenuCascade(file->getPane(), textOf("Recent"), nullptr, recent, 0);
  }
  FXWindow* fileEntry(int index) const { return file->getPane()->childAtIndex(index); }
  std::vector<uint32_t> receiverTypes() const {
    std::vector<uint32_t> types;
    for (const auto& message : receiverTarget.received) types.push_back(message.type);
    return types;
  }
  // A point of a shown pane in the coordinates of the bar's parent.
  void paneCentre(const FXWindow* pane, int32_t& x, int32_t& y) const {
    x = pane->getX() + pane->getWidth() / 2 - shell->getX();
    y = pane->getY() + pane->getHeight() / 2 - shell->getY();
  }

  FXMenuPane* recent = nullptr;
  FXMenuCascade* cascade = nullptr;
};

TEST_F(MenuBarMouse, SlidingAlongTheBarCarriesAnOpenMenuAndOtherwiseOnlyTheHighlight) {
  realise(Pointer::OverBar);
  struct Step {
    const char* name;
    std::function<void()> act;
    const char* bar;
  };
  const Step steps[] = {
      {"click on File", [&] { click(file); }, "File open"},
      {"onto the disabled Edit", [&] { moveTo(edit, 5, 5); }, "File open"},
      {"onto View", [&] { moveTo(view, 5, 5); }, "View open"},
      {"back onto File", [&] { moveTo(file, 5, 5); }, "File open"},
      {"a second click on File", [&] { click(file, 6, 5); }, "none"},
      {"onto View, nothing open", [&] { moveTo(view, 5, 5); }, "View"},
      {"onto File, nothing open", [&] { moveTo(file, 5, 5); }, "File"},
      {"onto the bar's empty end", [&] { moveTo(bar, 250, 5); }, "none"},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(barState(), step.bar) << step.name;
    int open = 0;
    int highlighted = 0;
    for (const FXMenuTitle* title : titles) {
      open += title->getPane()->isShown() ? 1 : 0;
      highlighted += title->isActive() ? 1 : 0;
    }
    // One motion: the old pane is gone before the step ends.
    EXPECT_LE(open, 1) << step.name;
    EXPECT_LE(highlighted, 1) << step.name;
    EXPECT_EQ(mouseGrab(), nullptr) << step.name;
  }
}

TEST_F(MenuBarMouse, APressAwayFromTheMenuClosesItAndReachesTheWindowThereAsEnterAndLeftPress) {
  realise(Pointer::OverReceiver);
  struct Case {
    const char* name;
    int press;
    int release;
    std::function<const FXWindow*()> where;
    std::vector<uint32_t> delivered;
  };
  const std::vector<uint32_t> enterAndPress{MsgEnter, MsgLeftButtonPress};
  const Case cases[] = {
      {"left press on the window", GrEventLeftPress, GrEventLeftRelease,
       [&] { return receiver; }, enterAndPress},
      {"middle press on the window", GrEventMiddlePress, GrEventMiddleRelease,
       [&] { return receiver; }, enterAndPress},
      {"right press on the window", GrEventRightPress, GrEventRightRelease,
       [&] { return receiver; }, enterAndPress},
      {"press on the open title", GrEventLeftPress, GrEventLeftRelease, [&] { return file; }, {}},
      {"press on the bar's empty end", GrEventLeftPress, GrEventLeftRelease,
       [&] { return bar; }, {}},
  };
  for (const Case& c : cases) {
    click(file);
    ASSERT_EQ(barState(), "File open") << c.name;
    // The pointer is away from the bar and its pane: the bar holds the grab.
    EXPECT_EQ(mouseGrab(), bar) << c.name;
    receiverTarget.received.clear();
    const FXWindow* window = c.where();
    const int x = window == bar ? 250 : 30;
    pointer(c.press, window, x, 5);
    EXPECT_EQ(barState(), "none") << c.name;
    EXPECT_FALSE(file->getPane()->isShown()) << c.name;
    EXPECT_EQ(receiverTypes(), c.delivered) << c.name;
    // The window that took the press holds the grab until the release; the bar lets its grab
    // go at the next motion, nothing being highlighted.
    pointer(c.release, window, x, 5);
    moveTo(receiver, 40, 40);
    EXPECT_EQ(mouseGrab(), nullptr) << c.name;
  }
}

TEST_F(MenuBarMouse, ADragFromTheTitleChoosesTheCommandItEndsOnAndEndingOnACascadeClosesAll) {
  realise(Pointer::OverBar);
  struct Case {
    const char* name;
    int entry;
    std::vector<std::string> fired;
  };
  const Case cases[] = {{"Open", 1, {"2:101"}}, {"Recent", 4, {}}};
  for (const Case& c : cases) {
    commands.received.clear();
    pointer(GrEventLeftPress, file, 5, 5);
    ASSERT_EQ(barState(), "File open") << c.name;
    FXWindow* entry = fileEntry(c.entry);
    moveTo(entry, 20, 5);
    EXPECT_TRUE(entry->isActive()) << c.name;
    pointer(GrEventLeftRelease, entry, 20, 5);
    EXPECT_EQ(fired(), c.fired) << c.name;
    EXPECT_EQ(barState(), "none") << c.name;
    EXPECT_FALSE(file->getPane()->isShown()) << c.name;
    EXPECT_FALSE(recent->isShown()) << c.name;
    moveTo(bar, 250, 5);
  }
}

TEST_F(MenuBarMouse, TheBarGrabsTheMouseOnlyWhileThePointerIsAwayFromItAndItsPane) {
  for (const Pointer where : {Pointer::OverBar, Pointer::OverReceiver}) {
    realise(where);
    const bool away = where == Pointer::OverReceiver;
    // Entering the menu mode from the keyboard.
    press(KeyF10);
    release(KeyF10);
    ASSERT_EQ(barState(), "File");
    EXPECT_EQ(mouseGrab(), away ? bar : nullptr);
    tap(KeyDown);
    ASSERT_EQ(barState(), "File open");
    // Motion over the bar or the pane lets the grab go, motion elsewhere takes it back.
    moveTo(bar, 250, 5);
    EXPECT_EQ(mouseGrab(), nullptr);
    FXEvent outside;
    outside.winX = 100;
    outside.winY = 150;
    EXPECT_EQ(bar->handle(&application(), fxsel(MsgMotion, 0), &outside), 0);
    EXPECT_EQ(mouseGrab(), bar);
    int32_t x = 0;
    int32_t y = 0;
    paneCentre(file->getPane(), x, y);
    FXEvent overPane;
    overPane.winX = int16_t(x - bar->getX());
    overPane.winY = int16_t(y - bar->getY());
    bar->handle(&application(), fxsel(MsgMotion, 0), &overPane);
    EXPECT_EQ(mouseGrab(), nullptr);
    tap(KeyF10);
    EXPECT_EQ(barState(), "none");
    core().mouseGrabWindow = nullptr;
  }
}

TEST_F(MenuBarMouse, TheBarTheTitleAndThePaneContainWhatTheyHaveOpen) {
  realise(Pointer::OverBar);
  FXMenuPane* pane = static_cast<FXMenuPane*>(file->getPane());
  click(file);
  int32_t x = 0;
  int32_t y = 0;
  paneCentre(pane, x, y);
  EXPECT_TRUE(bar->contains(x, y));
  EXPECT_TRUE(file->contains(x - bar->getX(), y - bar->getY()));
  EXPECT_FALSE(view->contains(x - bar->getX(), y - bar->getY()));
  // The cascade's open sub-pane counts as part of the pane, and so of the bar.
  cascade->handle(pane, fxsel(MsgActivate, 0), nullptr);
  cascade->handle(pane, fxsel(MsgCommand, FXWindow::IdPost), nullptr);
  ASSERT_TRUE(recent->isShown());
  int32_t subX = 0;
  int32_t subY = 0;
  paneCentre(recent, subX, subY);
  const int32_t screenX = subX + shell->getX();
  const int32_t screenY = subY + shell->getY();
  EXPECT_FALSE(pane->getX() <= screenX && screenX < pane->getX() + pane->getWidth() &&
               pane->getY() <= screenY && screenY < pane->getY() + pane->getHeight());
  EXPECT_TRUE(pane->contains(screenX, screenY));
  EXPECT_TRUE(bar->contains(subX, subY));
  click(file);
  EXPECT_FALSE(bar->contains(x, y));
  EXPECT_FALSE(bar->contains(subX, subY));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
