// The tool tip on the fake clock: the pointer is moved onto windows through the input
// dispatcher, the event loop's update walk asks the window under it for a tip, and the show and
// hide timers fall due as the clock is moved on. Its size from the text's lines and its place
// beside the pointer, kept on the screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "graphics/input_event.h"
#include "graphics/mouse.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/window.h"
#include "toolkit/app/app_core.h"
#include "toolkit/draw/font.h"
#include "toolkit/menus/tooltip.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/loop_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// A window with a tip text, which it sends to the asking tool tip while its tip flag is set.
class TippedWindow : public FXWindow {
  FX_CLASS(TippedWindow)

 public:
  TippedWindow(FXWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height)
      : FXWindow(parent, 0, x, y, width, height) {}
  int32_t onQueryTip(FXObject* sender, uint32_t, void*) {
    if (!(flags & FlagTip)) return 0;
    sender->handle(this, fxsel(MsgCommand, IdSetStringValue), &tip);
    return 1;
  }

  FXUnicodeString tip;
};

const FXMapEntry kTippedMap[] = {
    fxmapentry<&TippedWindow::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
};

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(TippedWindow, FXWindow, kTippedMap);

namespace {

using layouttest::Rect;

// The shell of the window tests at 10, 10 holds a window with the tip "Save" at screen 30, 30,
// a plain window at screen 160, 30 and a window with a longer tip at screen 30, 110, each
// 100 x 50; the tool tip is created and hidden.
class TooltipSession : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    previousClock = Processor::SetMonotonicSource(&looptest::FakeClock);
    looptest::fakeMicroseconds = 1'000'000'000;
    WindowEventsTest::SetUp();
    tipped = new TippedWindow(shell, 20, 20, 100, 50);
    tipped->tip = text(u"Save");
    plain = child(shell, 150, 20, 100, 50);
    other = new TippedWindow(shell, 20, 100, 100, 50);
    other->tip = text(u"Check the image: every block read back and compared");
    shell->create();
    showTree(shell);
    tooltip = makeTooltip(0);
  }
  void TearDown() override {
    WindowEventsTest::TearDown();
    Processor::SetMonotonicSource(previousClock);
  }

  FXTooltip* makeTooltip(uint32_t options) {
    auto* made = new FXTooltip(&application(), options, 0, 0, 0, 0);
    made->create();
    return made;
  }
  // The pointer moves onto the window, at a screen point inside it.
  void pointAt(FXWindow* window, int x, int y) { dispatchPointer(GrEventMotion, window, x, y); }
  // The event loop's whole update walk, then the paints it caused.
  void updateWalk() {
    app->refresh(nullptr);
    while (core().updateStep()) {
    }
    paintExposes();
  }
  void pass(uint32_t milliseconds) {
    looptest::fakeMicroseconds += uint64_t(milliseconds) * 1000;
    app->handleTimeouts();
  }

  Processor::MonotonicSource previousClock = nullptr;
  TippedWindow* tipped = nullptr;
  FXWindow* plain = nullptr;
  TippedWindow* other = nullptr;
  FXTooltip* tooltip = nullptr;
};

TEST_F(TooltipSession, ShownBesideThePointerAfterThePauseAndHiddenAfterTheTipTime) {
  pointAt(tipped, 50, 50);
  updateWalk();
  EXPECT_EQ(tooltip->getText(), text(u"Save"));
  pass(799);
  updateWalk();
  EXPECT_FALSE(tooltip->isShown());
  pass(1);
  ASSERT_TRUE(tooltip->isShown());
  int pointerX = 0;
  int pointerY = 0;
  GrQueryPointer(&pointerX, &pointerY, nullptr);
  const int32_t width = tooltip->getDefaultWidth();
  EXPECT_EQ(layouttest::rectOf(tooltip),
            (Rect{pointerX - width / 3 + 16, pointerY + 20, width, tooltip->getDefaultHeight(0)}));
  pass(2999);
  EXPECT_TRUE(tooltip->isShown());
  pass(1);
  EXPECT_FALSE(tooltip->isShown());
  // The pointer still rests on the same tip: it does not come back.
  updateWalk();
  pass(10000);
  EXPECT_FALSE(tooltip->isShown());
}

TEST_F(TooltipSession, AChangedTipWhileShownIsPlacedAgainAtOnceWithItsNewSize) {
  pointAt(tipped, 50, 50);
  updateWalk();
  pass(800);
  ASSERT_TRUE(tooltip->isShown());
  const int32_t before = tooltip->getWidth();
  tipped->tip = text(u"Save the image as it is now");
  updateWalk();
  EXPECT_TRUE(tooltip->isShown());
  EXPECT_GT(tooltip->getWidth(), before);
  EXPECT_EQ(tooltip->getWidth(), tooltip->getDefaultWidth());
}

TEST_F(TooltipSession, PauseAndHideTimesFromTheSettingsTheTextLengthAndTheOptions) {
  struct Case {
    const char* name;
    uint32_t options;
    uint32_t pause;
    uint32_t tipTime;
    const char16_t* tip;
    // 0: never hidden.
    uint32_t shownFor;
  };
  const Case cases[] = {
      {"the settings' defaults", 0, 800, 3000, u"Save", 3000},
      {"a shorter pause", 0, 500, 3000, u"Save", 3000},
      {"8 characters: 750 + 375", TooltipVariableTime, 800, 3000, u"8 chars!", 1125},
      {"64 characters: 750 + 3000", TooltipVariableTime, 800, 3000,
       u"0123456789012345678901234567890123456789012345678901234567890123", 3750},
      {"each division truncates: 250 + 46", TooltipVariableTime, 800, 1001, u"abc", 296},
      {"staying", TooltipStay, 800, 3000, u"Save", 0},
  };
  pointAt(tipped, 50, 50);
  for (const Case& c : cases) {
    delete tooltip;
    tooltip = makeTooltip(c.options);
    core().setTooltipPause(c.pause);
    core().setTooltipTime(c.tipTime);
    tipped->tip = text(c.tip);
    updateWalk();
    pass(c.pause - 1);
    EXPECT_FALSE(tooltip->isShown()) << c.name;
    pass(1);
    EXPECT_TRUE(tooltip->isShown()) << c.name;
    if (c.shownFor == 0) {
      pass(1000000);
      EXPECT_TRUE(tooltip->isShown()) << c.name;
      continue;
    }
    pass(c.shownFor - 1);
    EXPECT_TRUE(tooltip->isShown()) << c.name;
    pass(1);
    EXPECT_FALSE(tooltip->isShown()) << c.name;
  }
}

TEST_F(TooltipSession, AWindowWithoutATipCancelsTheShowTimerAndHidesAShownTip) {
  pointAt(tipped, 50, 50);
  updateWalk();
  pass(400);
  pointAt(plain, 180, 50);
  updateWalk();
  pass(1000);
  EXPECT_FALSE(tooltip->isShown());

  pointAt(tipped, 50, 50);
  updateWalk();
  pass(800);
  ASSERT_TRUE(tooltip->isShown());
  pointAt(plain, 180, 50);
  updateWalk();
  EXPECT_FALSE(tooltip->isShown());
  // Back on the tipped window, the tip waits for the pause again.
  pointAt(tipped, 50, 50);
  updateWalk();
  pass(799);
  EXPECT_FALSE(tooltip->isShown());
  pass(1);
  EXPECT_TRUE(tooltip->isShown());
}

TEST_F(TooltipSession, AnEmptyTipShowsNothing) {
  tipped->tip = FXUnicodeString();
  pointAt(tipped, 50, 50);
  updateWalk();
  pass(800);
  EXPECT_FALSE(tooltip->isShown());
  pass(10000);
  EXPECT_FALSE(tooltip->isShown());
}

TEST_F(TooltipSession, ItsSizeComesFromTheWidestLineAndTheNumberOfLines) {
  const FXFont* font = tooltip->getFont();
  const auto widthOf = [font](const char16_t* line) { return font->getTextWidth(text(line)); };
  const int32_t lineHeight = font->getFontHeight();
  struct Case {
    const char16_t* tip;
    int32_t width;
    int32_t height;
  };
  const Case cases[] = {
      {u"", 10, 6},
      {u"Save", widthOf(u"Save") + 10, lineHeight + 6},
      {u"short\nthe longer line", widthOf(u"the longer line") + 10, 2 * lineHeight + 6},
      {u"the longer line\nshort", widthOf(u"the longer line") + 10, 2 * lineHeight + 6},
  };
  for (const Case& c : cases) {
    tooltip->setText(text(c.tip));
    EXPECT_EQ(tooltip->getDefaultWidth(), c.width) << std::u16string(c.tip).size();
    EXPECT_EQ(tooltip->getDefaultHeight(0), c.height) << std::u16string(c.tip).size();
  }
}

TEST_F(TooltipSession, PlacedBelowAndRightOfThePointAndMovedInsideNearTheRightAndBottomEdges) {
  tooltip->setText(text(u"Save"));
  const int32_t w = tooltip->getDefaultWidth();
  const int32_t h = tooltip->getDefaultHeight(0);
  struct Case {
    int32_t x, y;
    Rect expected;
  };
  const Case cases[] = {
      {100, 100, {100 - w / 3 + 16, 120, w, h}},
      {639, 100, {640 - w, 120, w, h}},
      {100, 479, {100 - w / 3 + 16, 480 - h, w, h}},
      {639, 479, {640 - w, 480 - h, w, h}},
  };
  for (const Case& c : cases) {
    tooltip->place(c.x, c.y);
    EXPECT_EQ(layouttest::rectOf(tooltip), c.expected) << c.x << ", " << c.y;
  }
}

TEST_F(TooltipSession, TheTextGoesInAndOutAsAStringValue) {
  FXUnicodeString value = text(u"Open");
  EXPECT_EQ(tooltip->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetStringValue), &value), 1);
  FXUnicodeString out;
  EXPECT_EQ(tooltip->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetStringValue), &out), 1);
  EXPECT_EQ(out, value);
}

// Every report of the graphics layer goes to the application's dispatcher, as in the program:
// a shell follows the geometry reported for its platform window.
class TooltipOnTheScreen : public TooltipSession {
 protected:
  void SetUp() override {
    TooltipSession::SetUp();
    dispatchReportsToApplication();
    walk();
  }
  // Pointer motion through the graphics layer's input queue, taken by the event loop.
  void moveOnto(const FXWindow* window) {
    int16_t x = 5;
    int16_t y = 5;
    window->translateToScreen(x, y);
    GrInputEvent record;
    record.code = GrEventMotion;
    record.x = x;
    record.y = y;
    postInput(record);
  }
  // Where the tip belongs while shown: beside the pointer, in its default size.
  Rect besideThePointer() {
    int pointerX = 0;
    int pointerY = 0;
    GrQueryPointer(&pointerX, &pointerY, nullptr);
    const int32_t width = tooltip->getDefaultWidth();
    return Rect{pointerX - width / 3 + 16, pointerY + 20, width, tooltip->getDefaultHeight(0)};
  }
};

// The first point where the screen differs from `before`, outside `spared` and the shadow
// below and right of it; none as -1, -1.
std::pair<int, int> firstChangeOutside(const grtest::OwnedImage& before, const Rect& spared) {
  const std::unique_ptr<grtest::OwnedImage> now = grtest::HeadlessScreenImage();
  const int reach = GrWindow::kShadowOffset;
  for (int y = 0; y < before.image.height; ++y) {
    for (int x = 0; x < before.image.width; ++x) {
      const bool inSpared = x >= spared.x && x < spared.x + spared.w + reach && y >= spared.y &&
                            y < spared.y + spared.h + reach;
      if (!inSpared && now->pixel(x, y) != before.pixel(x, y)) return {x, y};
    }
  }
  return {-1, -1};
}

TEST_F(TooltipOnTheScreen, TheTipShowsBesideThePointerAndLeavesTheRestOfTheScreenAsDrawn) {
  struct Step {
    const char* name;
    const FXWindow* under;
    uint32_t rest;
    bool shown;
  };
  // Each tip takes another size, so each showing reshapes and moves the hidden tool tip.
  const Step steps[] = {
      {"resting on a tip", tipped, 800, true},
      {"onto another tip while shown", other, 0, true},
      {"onto a window without a tip", plain, 0, false},
      {"resting on the first tip again", tipped, 800, true},
      {"the tip time over", tipped, 3000, false},
      {"onto another tip while hidden", other, 800, true},
      {"away again", plain, 0, false},
  };
  const std::unique_ptr<grtest::OwnedImage> drawn = grtest::HeadlessScreenImage();
  for (const Step& step : steps) {
    moveOnto(step.under);
    pass(step.rest);
    paintExposes();
    ASSERT_EQ(tooltip->isShown(), step.shown) << step.name;
    const Rect tip = step.shown ? besideThePointer() : Rect{0, 0, 0, 0};
    if (step.shown) {
      EXPECT_EQ(layouttest::rectOf(tooltip), tip) << step.name;
      const GrRect& platform = tooltip->platformWindow()->rect();
      EXPECT_EQ((Rect{platform.x1, platform.y1, platform.x2 - platform.x1,
                      platform.y2 - platform.y1}),
                tip)
          << step.name;
    }
    EXPECT_EQ(firstChangeOutside(*drawn, tip), std::make_pair(-1, -1)) << step.name;
  }
}

using TooltipDeathTest = TooltipSession;

TEST_F(TooltipDeathTest, NullStringsAndANullFontStopTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(tooltip->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetStringValue), nullptr),
               "FXTooltip::onCmdGetStringValue: NULL pointer\\.");
  EXPECT_DEATH(tooltip->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetStringValue), nullptr),
               "FXTooltip::onCmdSetStringValue: NULL pointer\\.");
  EXPECT_DEATH(tooltip->setFont(nullptr), "FXTooltip::setFont: NULL font specified\\.");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
