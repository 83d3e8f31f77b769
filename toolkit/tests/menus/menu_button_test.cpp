// The menu button on the headless 640x480 screen: where its pane opens for every direction and
// attachment (edges included), its default sizes, and the sessions of mouse, keys, grabs and
// focus that post and unpost it, with what its target hears.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/input_event.h"
#include "toolkit/app/event.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/draw/theme.h"
#include "toolkit/menus/menu_button.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/popup.h"
#include "toolkit/tests/stream_test_support.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::SizedChild;
using wintest::RecordingTarget;

// Offsets come only from a stream or a derived class.
class OffsetMenuButton : public FXMenuButton {
 public:
  using FXMenuButton::FXMenuButton;
  void setOffsets(int32_t x, int32_t y) {
    offsetX = x;
    offsetY = y;
  }
};

constexpr uint32_t Down = 0;
constexpr uint32_t Up = MenuButtonUp;
constexpr uint32_t Left = MenuButtonLeft;
constexpr uint32_t Right = MenuButtonRight;
constexpr uint32_t Start = 0;
constexpr uint32_t End = MenuButtonAttachEnd;
constexpr uint32_t Centre = MenuButtonAttachCenter;
constexpr uint32_t Both = MenuButtonAttachBoth;

// A top-level window over the whole screen holds the button; its pane belongs to that window,
// 90 x 50 now and 80 x 40 by default (one entry of that size).
class MenuButtonTest : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    WindowEventsTest::SetUp();
    shell->position(0, 0, 640, 480);
    pane = new FXPopup(shell, 0, 0, 0, 90, 50);
    new SizedChild(pane, 0, 80, 40);
    button = new OffsetMenuButton(shell, FXUnicodeString(), nullptr, pane, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    button->setTarget(&target);
    // The target leaves the button's own input to the button.
    target.answer = 0;
    shell->create();
    showTree(shell);
  }
  void place(int32_t x, int32_t y, uint32_t options) {
    button->setPopupStyle(options);
    button->setAttachment(options);
    button->position(x, y, 40, 20);
  }
  void post() { button->handle(button, fxsel(MsgCommand, FXWindow::IdPost), nullptr); }
  void unpost() { button->handle(button, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr); }
  // At a screen point, over the window there.
  void pressAt(int x, int y) { dispatchPointer(GrEventLeftPress, windowAt(x, y), x, y); }
  void releaseAt(int x, int y) { dispatchPointer(GrEventLeftRelease, windowAt(x, y), x, y); }
  const FXWindow* windowAt(int x, int y) const {
    if (pane->isShown() && pane->contains(x, y)) return pane;
    return button->contains(x, y) ? static_cast<const FXWindow*>(button) : shell;
  }
  std::vector<uint32_t> postsAndUnposts() const {
    std::vector<uint32_t> identifiers;
    for (const auto& message : target.ofType(MsgCommand)) identifiers.push_back(message.identifier);
    return identifiers;
  }

  FXPopup* pane = nullptr;
  OffsetMenuButton* button = nullptr;
  RecordingTarget target;
};

struct PlacementCase {
  const char* name;
  uint32_t options;
  int32_t x, y;  // the button's corner (40 x 20)
  int32_t offsetX, offsetY;
  Rect expected;
};

TEST_F(MenuButtonTest, ThePaneOpensByDirectionAndAttachmentAndStaysOnTheScreen) {
  // The button at 300, 200 (40 x 20); the pane is 90 x 50 now, 80 x 40 by default.
  const PlacementCase cases[] = {
      {"down", Down | Start, 300, 200, 0, 0, {300, 220, 90, 40}},
      {"down, end", Down | End, 300, 200, 0, 0, {250, 220, 90, 40}},
      {"down, centre", Down | Centre, 300, 200, 0, 0, {275, 220, 90, 40}},
      {"down, both: the button's width", Down | Both, 300, 200, 0, 0, {300, 220, 40, 40}},
      {"down with offsets", Down | Start, 300, 200, 3, 4, {303, 224, 90, 40}},
      {"up", Up | Start, 300, 200, 0, 0, {300, 150, 90, 50}},
      {"up, end", Up | End, 300, 200, 0, 0, {250, 150, 90, 50}},
      {"up, centre", Up | Centre, 300, 200, 0, 0, {275, 150, 90, 50}},
      {"up, both", Up | Both, 300, 200, 0, 0, {300, 150, 40, 50}},
      {"up with offsets", Up | Start, 300, 200, 3, 4, {303, 146, 90, 50}},
      {"right", Right | Start, 300, 200, 0, 0, {340, 200, 90, 50}},
      {"right, end", Right | End, 300, 200, 0, 0, {340, 170, 90, 50}},
      {"right, centre", Right | Centre, 300, 200, 0, 0, {340, 185, 90, 50}},
      {"right, both: the button's height", Right | Both, 300, 200, 0, 0, {340, 200, 90, 20}},
      {"right with offsets", Right | Start, 300, 200, 3, 4, {343, 204, 90, 50}},
      {"left", Left | Start, 300, 200, 0, 0, {210, 200, 90, 50}},
      {"left, end", Left | End, 300, 200, 0, 0, {210, 170, 90, 50}},
      {"left, centre", Left | Centre, 300, 200, 0, 0, {210, 185, 90, 50}},
      {"left, both", Left | Both, 300, 200, 0, 0, {210, 200, 90, 20}},
      {"left with offsets", Left | Start, 300, 200, 3, 4, {207, 204, 90, 50}},
      // At the edges: down flips above the button; the others are kept on the screen.
      {"down at the bottom opens above", Down | Start, 300, 450, 0, 0, {300, 410, 90, 40}},
      {"down at the bottom, offset, above", Down | Start, 300, 450, 0, 4, {300, 406, 90, 40}},
      {"down with no room either way", Down | Start, 300, 20, 0, 445, {300, 0, 90, 40}},
      {"down at the right edge", Down | Start, 600, 200, 0, 0, {550, 220, 90, 40}},
      {"up at the top", Up | Start, 300, 10, 0, 0, {300, 0, 90, 50}},
      {"up, end at the left edge", Up | End, 10, 200, 0, 0, {0, 150, 90, 50}},
      {"right at the right edge", Right | Start, 580, 200, 0, 0, {550, 200, 90, 50}},
      {"right at the bottom", Right | Start, 300, 450, 0, 0, {340, 430, 90, 50}},
      {"left at the left edge", Left | Start, 30, 200, 0, 0, {0, 200, 90, 50}},
      {"left, centre at the top", Left | Centre, 300, 0, 0, 0, {210, 0, 90, 50}},
  };
  for (const PlacementCase& c : cases) {
    place(c.x, c.y, c.options);
    button->setOffsets(c.offsetX, c.offsetY);
    pane->resize(90, 50);
    const FXRectangle computed = button->panePlacement();
    post();
    EXPECT_EQ(layouttest::rectOf(pane), c.expected) << c.name;
    EXPECT_EQ((Rect{computed.x, computed.y, computed.w, computed.h}), c.expected) << c.name;
    EXPECT_EQ(button->getState(), 1u) << c.name;
    // Posting again while posted moves the pane to the same place.
    pane->position(0, 0, 90, 50);
    post();
    EXPECT_EQ(layouttest::rectOf(pane), c.expected) << c.name << " (again)";
    unpost();
    EXPECT_FALSE(pane->isShown()) << c.name;
  }
}

TEST_F(MenuButtonTest, AShrinkWrappedPaneIsSetOffByTheSizeItOpensWith) {
  // Left from its last size of 10 x 10 the pane would open over the button.
  pane->setShrinkWrap(true);
  const PlacementCase cases[] = {
      {"up", Up, 300, 200, 0, 0, {300, 160, 80, 40}},
      {"left", Left, 300, 200, 0, 0, {220, 200, 80, 40}},
  };
  for (const PlacementCase& c : cases) {
    place(c.x, c.y, c.options);
    pane->resize(10, 10);
    post();
    EXPECT_EQ(layouttest::rectOf(pane), c.expected) << c.name;
    unpost();
  }
}

TEST_F(MenuButtonTest, DefaultSizesFollowTheArrowAndBothAttachBitsTakeThePanesSize) {
  struct Case {
    const char* name;
    uint32_t options;
    int32_t width, height;
  };
  // No text, no pads, no border: the triangle alone, 11 x 5 or 5 x 11.
  const Case cases[] = {
      {"down", Down, 11, 5},
      {"up", Up, 11, 5},
      {"left", Left, 5, 11},
      {"right", Right, 5, 11},
      {"no arrow", Down | MenuButtonNoArrow, 0, 0},
      {"down, both: the pane's width", Down | Both, 80, 5},
      {"up, both", Up | Both, 80, 5},
      {"right, both: the pane's height", Right | Both, 5, 40},
      {"left, both", Left | Both, 5, 40},
      {"down, end only", Down | End, 11, 5},
      {"themed", Down | Both | MenuButtonThemed, 15, 15},
      {"raised frame and pads", Down | FrameOutset, 11 + 2 + 4, 5 + 2 + 6},
  };
  for (const Case& c : cases) {
    auto* sized = new FXMenuButton(shell, FXUnicodeString::fromUtf16(u"Tools"), nullptr, pane, c.options, 0, 0, 0, 0,
                                   (c.options & FrameOutset) ? 1 : 0,
                                   (c.options & FrameOutset) ? 3 : 0,
                                   (c.options & FrameOutset) ? 2 : 0,
                                   (c.options & FrameOutset) ? 4 : 0);
    EXPECT_EQ(sized->getDefaultWidth(), c.width) << c.name;
    EXPECT_EQ(sized->getDefaultHeight(-1), c.height) << c.name;
    delete sized;
  }
}

TEST_F(MenuButtonTest, TheSettersReplaceTheirBitsOnlyAndRepaintWithoutALayout) {
  walk();
  const uint32_t layoutBefore = button->getFlags() & FXWindow::FlagNeedsLayout;
  button->setButtonStyle(MenuButtonToolbar | MenuButtonNoArrow | FrameOutset);
  button->setPopupStyle(Right | MenuButtonToolbar);
  button->setAttachment(Centre | Up);
  EXPECT_EQ(button->getButtonStyle(), MenuButtonToolbar | MenuButtonNoArrow);
  EXPECT_EQ(button->getPopupStyle(), Right);
  EXPECT_EQ(button->getAttachment(), Centre);
  EXPECT_EQ(button->getOptions() & FrameStyleMask, 0u);
  EXPECT_EQ(button->getFlags() & FXWindow::FlagNeedsLayout, layoutBefore);
  button->setState(1);
  EXPECT_EQ(button->getState(), 1u);
  button->setState(0);
}

TEST_F(MenuButtonTest, AClickPostsAndASecondClickUnpostsEvenWhenDisabled) {
  // The headless pointer rests at the screen's centre, 320, 240: over the button.
  place(300, 230, Down);
  pressAt(320, 240);
  EXPECT_EQ(button->getState(), 1u);
  EXPECT_TRUE(pane->isShown());
  EXPECT_TRUE(button->getFlags() & FXWindow::FlagPressed);
  EXPECT_EQ(core().keyboardGrabWindow, button);
  // The pointer is over the button: the mouse stays free for the pane's entries.
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
  releaseAt(320, 240);
  EXPECT_EQ(button->getState(), 1u) << "a click without moving keeps the pane open";
  EXPECT_FALSE(button->getFlags() & FXWindow::FlagPressed);

  button->disable();
  pressAt(320, 240);
  EXPECT_EQ(button->getState(), 0u);
  EXPECT_FALSE(pane->isShown());
  EXPECT_EQ(core().keyboardGrabWindow, nullptr);
  pressAt(320, 240);
  EXPECT_EQ(button->getState(), 0u) << "a disabled button does not post";
  EXPECT_EQ(postsAndUnposts(), (std::vector<uint32_t>{FXWindow::IdPost, FXWindow::IdUnpost}));
}

TEST_F(MenuButtonTest, AReleaseAfterDraggingOffClosesAndTheGrabFollowsThePointer) {
  // Away from the pointer the button takes the mouse grab as it posts.
  place(100, 100, Down);
  post();
  EXPECT_EQ(core().mouseGrabWindow, button);
  // Into the pane: the pointer belongs to its entries.
  FXEvent event;
  event.rootX = 120;
  event.rootY = 130;
  EXPECT_EQ(button->handle(button, fxsel(MsgMotion, 0), &event), 1);
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
  // Out of both: the button takes the grab back.
  event.rootX = 400;
  EXPECT_EQ(button->handle(button, fxsel(MsgMotion, 0), &event), 1);
  EXPECT_EQ(core().mouseGrabWindow, button);
  // Released out there after moving: closed.
  event.moved = 1;
  EXPECT_EQ(button->handle(button, fxsel(MsgLeftButtonRelease, 0), &event), 1);
  EXPECT_EQ(button->getState(), 0u);
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
  // Not posted: motion is not the button's.
  EXPECT_EQ(button->handle(button, fxsel(MsgMotion, 0), &event), 0);
}

TEST_F(MenuButtonTest, DraggingFromTheButtonAndReleasingOnACommandChoosesIt) {
  auto* menu = new FXMenuPane(shell, 0);
  RecordingTarget chosen;
  auto* command =
      new FXMenuCommand(menu, FXUnicodeString::fromUtf16(u"Open"), nullptr, &chosen, 5, 0);
  auto* dragged = new FXMenuButton(shell, FXUnicodeString(), nullptr, menu, 0, 300, 230, 40, 20,
                                   0, 0, 0, 0);
  dragged->create();
  menu->create();
  showTree(shell);
  // Pressed under the pointer at 320, 240; the pane opens below, from 300, 250.
  dispatchPointer(GrEventLeftPress, dragged, 320, 240);
  ASSERT_TRUE(menu->isShown());
  int16_t x = 5;
  int16_t y = 5;
  command->translateToScreen(x, y);
  dispatchPointer(GrEventMotion, command, x, y);
  dispatchPointer(GrEventLeftRelease, command, x, y);
  ASSERT_EQ(chosen.ofType(MsgCommand).size(), 1u);
  EXPECT_EQ(chosen.ofType(MsgCommand)[0].identifier, 5u);
  EXPECT_EQ(dragged->getState(), 0u);
  EXPECT_FALSE(menu->isShown());
  EXPECT_EQ(core().keyboardGrabWindow, nullptr);
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
}

TEST_F(MenuButtonTest, LeavingForNeitherButtonNorPaneTakesTheMouseGrab) {
  place(100, 100, Down);
  post();
  core().mouseGrabWindow = nullptr;
  FXEvent crossing;
  crossing.code = 1;  // a crossing a grab caused: nothing to follow
  button->handle(button, fxsel(MsgLeave, 0), &crossing);
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
  // A plain one, with the pointer at 320, 240, away from both.
  crossing.code = 0;
  button->handle(button, fxsel(MsgLeave, 0), &crossing);
  EXPECT_EQ(core().mouseGrabWindow, button);
  unpost();
}

TEST_F(MenuButtonTest, ATargetThatTakesThePressOrReleaseKeepsTheButtonAsItIs) {
  place(300, 230, Down);
  target.answer = 1;
  pressAt(320, 240);
  EXPECT_EQ(button->getState(), 0u);
  target.answer = 0;
  pressAt(320, 240);
  EXPECT_EQ(button->getState(), 1u);
  target.answer = 1;
  FXEvent dragged;
  dragged.moved = 1;
  button->handle(button, fxsel(MsgLeftButtonRelease, 0), &dragged);
  EXPECT_EQ(button->getState(), 1u);
  EXPECT_EQ(target.ofType(MsgLeftButtonRelease).size(), 1u);
}

TEST_F(MenuButtonTest, ReturnTogglesOtherKeysAreSwallowedAndThePaneSeesKeysFirst) {
  place(100, 100, Down);
  FXEvent key;
  auto press = [&](uint32_t code) {
    key.code = code;
    return button->handle(button, fxsel(MsgKeyPress, 0), &key);
  };
  auto release = [&](uint32_t code) {
    key.code = code;
    return button->handle(button, fxsel(MsgKeyRelease, 0), &key);
  };
  EXPECT_EQ(press(0xFF0D), 1);
  EXPECT_EQ(button->getState(), 1u);
  EXPECT_EQ(press(0xFF0D), 1);
  EXPECT_EQ(button->getState(), 0u);
  EXPECT_EQ(press('a'), 1);
  EXPECT_EQ(press(0xFF1B), 1);
  EXPECT_EQ(button->getState(), 0u);
  EXPECT_EQ(release('a'), 0);
  EXPECT_EQ(release(0x20), 1);
  EXPECT_EQ(release(0x7F80), 1);
  // Escape reaches the open pane, which asks its grab owner, the button, to close.
  press(0xFF0D);
  EXPECT_EQ(release(0xFF1B), 1);
  EXPECT_EQ(button->getState(), 0u);
  // Disabled: Return no longer posts, and releases are not taken.
  button->disable();
  EXPECT_EQ(press(0xFF0D), 1);
  EXPECT_EQ(button->getState(), 0u);
  EXPECT_EQ(release(0x20), 0);
}

TEST_F(MenuButtonTest, TheHotKeyTogglesAndLosingTheGrabOrTheFocusUnposts) {
  FXAccelTable table;
  shell->setAccelTable(&table);
  auto* tools = new FXMenuButton(shell, FXUnicodeString::fromUtf16(u"&Tools"), nullptr, pane, 0,
                                 100, 100, 40, 20, 0, 0, 0, 0);
  tools->create();
  showTree(shell);
  shell->setFocus();
  // Alt+T through the shell's table posts; posted, the button holds the keyboard and swallows
  // it; Return closes.
  struct Step {
    int key;
    int modifiers;
    int character;
    uint32_t state;
  };
  const Step steps[] = {{'t', FXStateAlt, 't', 1}, {'t', FXStateAlt, 't', 1}, {0xFF0D, 0, 0, 0}};
  for (const Step& step : steps) {
    dispatchKey(GrEventKeyPress, step.key, 0, step.modifiers, step.character);
    dispatchKey(GrEventKeyRelease, step.key, 0, step.modifiers, step.character);
    EXPECT_EQ(tools->getState(), step.state) << std::hex << step.key;
  }
  shell->setAccelTable(nullptr);

  // The hot key's own messages toggle.

  place(100, 100, Down);
  FXEvent event;

  post();
  button->setFlagBits(FXWindow::FlagPressed, true);
  button->handle(button, fxsel(MsgUngrabbed, 0), &event);
  EXPECT_EQ(button->getState(), 0u);
  EXPECT_FALSE(button->getFlags() & FXWindow::FlagPressed);
  EXPECT_TRUE(button->getFlags() & FXWindow::FlagUpdate);

  post();
  button->killFocus();
  EXPECT_EQ(button->getState(), 0u);
  EXPECT_FALSE(pane->isShown());
  EXPECT_FALSE(button->canFocus());
}

TEST_F(MenuButtonTest, ContainsCoversTheOpenPaneAndAButtonWithoutAPaneOnlyTellsItsTarget) {
  place(100, 100, Down);
  EXPECT_TRUE(button->contains(110, 110));
  EXPECT_FALSE(button->contains(120, 130));
  post();
  EXPECT_TRUE(button->contains(120, 130));
  EXPECT_FALSE(button->contains(300, 300));
  unpost();

  auto* bare = new FXMenuButton(shell, FXUnicodeString(), nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  RecordingTarget bareTarget;
  bare->setTarget(&bareTarget);
  bare->handle(bare, fxsel(MsgCommand, FXWindow::IdPost), nullptr);
  EXPECT_EQ(bare->getState(), 0u);
  bare->handle(bare, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
  ASSERT_EQ(bareTarget.ofType(MsgCommand).size(), 2u);
  EXPECT_EQ(bareTarget.ofType(MsgCommand)[0].identifier, uint32_t(FXWindow::IdPost));
  EXPECT_EQ(bareTarget.ofType(MsgCommand)[1].identifier, uint32_t(FXWindow::IdUnpost));
  delete bare;
}

TEST_F(MenuButtonTest, TheStreamFormFollowsTheLabelWithThePaneAndBothOffsets) {
  button->setOffsets(3, -4);
  // The pane is the stream's container: a reference to it is object 0.
  const fxtest::Bytes all = fxtest::savedBytes([&](FXStream& s) { button->save(s); }, pane);
  const fxtest::Bytes labelPart =
      fxtest::savedBytes([&](FXStream& s) { button->FXLabel::save(s); }, pane);
  ASSERT_GE(all.size(), labelPart.size());
  const fxtest::Bytes expected = {0, 0, 0, 0x80, 3, 0, 0, 0, 0xfc, 0xff, 0xff, 0xff};
  EXPECT_EQ(fxtest::hexText(fxtest::Bytes(all.begin() + long(labelPart.size()), all.end())),
            fxtest::hexText(expected));
}

TEST_F(MenuButtonTest, WithoutAnAnswerToItsUpdateItGraysOrHides) {
  target.answer = 0;
  auto* gray = new FXMenuButton(shell, FXUnicodeString(), nullptr, pane, MenuButtonAutoGray, 0, 0, 0, 0, 0, 0,
                                0, 0);
  auto* hide = new FXMenuButton(shell, FXUnicodeString(), nullptr, pane, MenuButtonAutoHide, 0, 0, 0, 0, 0, 0,
                                0, 0);
  for (FXMenuButton* each : {gray, hide}) {
    each->setTarget(&target);
    each->create();
    each->show();
    each->handle(each, fxsel(MsgUpdate, 0), nullptr);
  }
  EXPECT_FALSE(gray->getFlags() & FXWindow::FlagEnabled);
  EXPECT_TRUE(gray->isShown());
  EXPECT_FALSE(hide->isShown());
  EXPECT_TRUE(hide->getFlags() & FXWindow::FlagEnabled);
}

// A theme that paints every menu button itself.
class ClaimingTheme : public FXTheme {
 public:
  bool paintMenuButton(FXPaintDevice*, FXMenuButton* button) override {
    painted.push_back(button);
    return true;
  }
  std::vector<FXMenuButton*> painted;
};

TEST_F(MenuButtonTest, AThemedButtonLeavesItsPaintingToATheme) {
  auto* themed = new FXMenuButton(shell, FXUnicodeString(), nullptr, pane, MenuButtonThemed, 0, 0, 0, 0, 0, 0,
                                  0, 0);
  themed->create();
  themed->position(10, 10, 15, 15);
  themed->show();
  place(30, 10, Down);
  walk();
  ClaimingTheme theme;
  FXTheme* kept = core().swapTheme(&theme);
  const FXPaintChoice choice = fxpaintchoice();
  fxsetpaintchoice(FXPaintChoice::PaintEvent);
  themed->update();
  button->update();
  paintExposes();
  fxsetpaintchoice(choice);
  core().swapTheme(kept);
  EXPECT_EQ(theme.painted, (std::vector<FXMenuButton*>{themed}));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
