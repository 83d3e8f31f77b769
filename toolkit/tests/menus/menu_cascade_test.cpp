// The cascade in an open pane on the fake clock: its sub-pane opens after the menu pause at its
// right edge one pixel up, stays open while the pointer moves into it and closes when the pointer
// moves to another entry; clicks, keys and a release after a drag.

#include <gtest/gtest.h>

#include <cstdint>

#include "toolkit/core/key_codes.h"
#include "toolkit/menus/menu_cascade.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/tests/menus/menu_command_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

constexpr uint32_t KeyLeft = 0xFF51;
constexpr uint32_t KeyRight = 0xFF53;

// The pane holds Open, the cascade More (its sub-pane: First, Second) and Close.
class MenuCascadeTest : public menutest::MenuEntriesTest {
 protected:
  void SetUp() override {
    MenuEntriesTest::SetUp();
    open = new FXMenuCommand(pane, text(u"Open"));
    subPane = new FXMenuPane(shell, 0);
    first = new FXMenuCommand(subPane, text(u"First"));
    new FXMenuCommand(subPane, text(u"Second"));
    cascade = new FXMenuCascade(pane, text(u"More"), nullptr, subPane, MenuOwnsPane);
    close = new FXMenuCommand(pane, text(u"Close"));
    createAll();
    openPane();
  }
  int32_t press(uint32_t type, uint32_t code, uint8_t moved = 0) {
    FXEvent event;
    event.code = code;
    event.moved = moved;
    return cascade->handle(&application(), fxsel(type, 0), &event);
  }

  FXMenuCommand* open = nullptr;
  FXMenuPane* subPane = nullptr;
  FXMenuCommand* first = nullptr;
  FXMenuCascade* cascade = nullptr;
  FXMenuCommand* close = nullptr;
};

TEST_F(MenuCascadeTest, OpensAfterThePauseAtTheRightEdgeOnePixelUpAndClosesForASibling) {
  pointAtMiddle(cascade);
  EXPECT_TRUE(cascade->isActive());
  EXPECT_TRUE(cascade->timerPending());
  pass(399);
  EXPECT_FALSE(subPane->isShown());
  pass(1);
  ASSERT_TRUE(subPane->isShown());
  EXPECT_FALSE(cascade->timerPending());
  int16_t x = int16_t(cascade->getWidth());
  int16_t y = 0;
  cascade->translateToScreen(x, y);
  EXPECT_EQ(subPane->getX(), x);
  EXPECT_EQ(subPane->getY(), y - 1);
  EXPECT_EQ(subPane->getWidth(), subPane->getDefaultWidth());

  // Into the sub-pane: the cascade keeps its highlight and its pane.
  pointAtMiddle(first);
  EXPECT_TRUE(cascade->isActive());
  EXPECT_TRUE(first->isActive());
  EXPECT_TRUE(subPane->isShown());

  // Onto another entry of the pane: the sub-pane closes.
  pointAtMiddle(close);
  EXPECT_FALSE(subPane->isShown());
  EXPECT_FALSE(cascade->isActive());
  EXPECT_TRUE(close->isActive());
}

TEST_F(MenuCascadeTest, LeavingBeforeThePauseCancelsIt) {
  pointAtMiddle(cascade);
  pass(200);
  pointAtMiddle(open);
  EXPECT_FALSE(cascade->timerPending());
  EXPECT_FALSE(cascade->isActive());
  pass(1000);
  EXPECT_FALSE(subPane->isShown());
}

TEST_F(MenuCascadeTest, ClicksKeysAndReleasesPostOrCloseAsTheyShould) {
  struct Case {
    const char* name;
    bool enabled;
    bool postedBefore;
    uint32_t type;
    uint32_t code;
    uint8_t moved;
    int32_t answer;
    bool postedAfter;
    bool paneOpenAfter;
  };
  const Case cases[] = {
      {"left press posts at once", true, false, MsgLeftButtonPress, 0, 0, 1, true, true},
      {"right press posts too", true, false, MsgRightButtonPress, 0, 0, 1, true, true},
      {"press while disabled", false, false, MsgLeftButtonPress, 0, 0, 0, false, true},
      {"release without a drag", true, true, MsgLeftButtonRelease, 0, 0, 1, true, true},
      {"release after a drag closes the menu", true, true, MsgLeftButtonRelease, 0, 1, 1, false,
       false},
      {"Right opens", true, false, MsgKeyPress, KeyRight, 0, 1, true, true},
      {"Right on an open cascade: not taken", true, true, MsgKeyPress, KeyRight, 0, 0, true,
       true},
      {"Return opens", true, false, MsgKeyPress, KeyReturn, 0, 1, true, true},
      {"Left closes", true, true, MsgKeyPress, KeyLeft, 0, 1, false, true},
      {"Left on a closed cascade: not taken", true, false, MsgKeyPress, KeyLeft, 0, 0, false,
       true},
      {"Right while disabled", false, false, MsgKeyPress, KeyRight, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    if (!pane->isShown()) openPane();
    cascade->enable();
    cascade->handle(pane, fxsel(MsgActivate, 0), nullptr);
    if (c.postedBefore) cascade->handle(pane, fxsel(MsgCommand, FXWindow::IdPost), nullptr);
    if (!c.enabled) cascade->disable();
    ASSERT_EQ(subPane->isShown(), c.postedBefore) << c.name;
    EXPECT_EQ(press(c.type, c.code, c.moved), c.answer) << c.name;
    EXPECT_EQ(subPane->isShown(), c.postedAfter) << c.name;
    EXPECT_EQ(pane->isShown(), c.paneOpenAfter) << c.name;
    // Opened by a key, the sub-pane highlights its first entry.
    if (c.type == MsgKeyPress && c.postedAfter && !c.postedBefore) {
      EXPECT_TRUE(first->isActive()) << c.name;
    }
    cascade->handle(pane, fxsel(MsgDeactivate, 0), nullptr);
    EXPECT_FALSE(subPane->isShown()) << c.name;
    releaseGrabs();
  }
}

TEST_F(MenuCascadeTest, ADisabledCascadeNeverStartsThePause) {
  cascade->disable();
  pointAtMiddle(cascade);
  EXPECT_FALSE(cascade->timerPending());
  pass(1000);
  EXPECT_FALSE(subPane->isShown());
}

TEST_F(MenuCascadeTest, ClosingThePaneClosesANestedSubPaneToo) {
  auto* deepPane = new FXMenuPane(shell, 0);
  new FXMenuCommand(deepPane, text(u"Deep"));
  auto* inner = new FXMenuCascade(subPane, text(u"Inner"), nullptr, deepPane, MenuOwnsPane);
  inner->create();
  cascade->handle(pane, fxsel(MsgActivate, 0), nullptr);
  cascade->handle(pane, fxsel(MsgCommand, FXWindow::IdPost), nullptr);
  inner->handle(subPane, fxsel(MsgActivate, 0), nullptr);
  inner->handle(subPane, fxsel(MsgCommand, FXWindow::IdPost), nullptr);
  ASSERT_TRUE(deepPane->isShown());
  cascade->handle(pane, fxsel(MsgDeactivate, 0), nullptr);
  EXPECT_FALSE(subPane->isShown());
  EXPECT_FALSE(deepPane->isShown());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
