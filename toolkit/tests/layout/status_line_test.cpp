// The status line following the pointer and the focus through the help query on each update
// pass, its frame in the plain and the skinned look, and the status bar's corner and background.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/input_event.h"
#include "toolkit/controls/button.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/theme.h"
#include "toolkit/layout/frame.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/layout/pointer_input.h"
#include "toolkit/tests/layout/status_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

std::string ascii(const FXUnicodeString& text) {
  std::string out;
  for (int32_t at = 0; at < text.length(); ++at) out += char(text.unitAt(at));
  return out;
}

// Sets the paint choice for one scope.
class PaintChoiceScope {
 public:
  explicit PaintChoiceScope(FXPaintChoice choice) : previous(fxpaintchoice()) {
    fxsetpaintchoice(choice);
  }
  ~PaintChoiceScope() { fxsetpaintchoice(previous); }
  PaintChoiceScope(const PaintChoiceScope&) = delete;
  PaintChoiceScope& operator=(const PaintChoiceScope&) = delete;

 private:
  FXPaintChoice previous;
};

// A main window holding two buttons with help texts and a label without one above its bar.
class StatusLineTest : public statustest::StatusTest {
 protected:
  void SetUp() override {
    StatusTest::SetUp();
    buildMainWindow();
    save = addButton(u"Save\tSave\tWrites the file");
    open = addButton(u"Open\tOpen\tReads a file");
    plain = new FXLabel(window, FXUnicodeString::fromUtf16(u"Plain"), nullptr, 0, 0, 0, 0, 0, 2,
                        2, 2, 2);
    line = bar->getStatusLine();
    showMainWindow();
    // Showing gave the first button the focus; these tests choose the focus themselves.
    if (FXWindow* focused = window->getFocusWindow(); focused != nullptr) focused->killFocus();
    walk();
  }
  FXButton* addButton(const char16_t* text) {
    return new FXButton(window, FXUnicodeString::fromUtf16(text), nullptr, nullptr, 0, 0, 0, 0, 0,
                        0, 2, 2, 2, 2);
  }
  // Moves the pointer onto the middle of `widget`, then runs one update pass.
  void pointTo(FXWindow* widget) {
    int16_t x = int16_t(widget->getWidth() / 2);
    int16_t y = int16_t(widget->getHeight() / 2);
    widget->translateToScreen(x, y);
    layouttest::postPointer(application(), GrEventMotion, x, y);
    walk();
  }
  std::string shown() const { return ascii(line->getText()); }

  FXButton* save = nullptr;
  FXButton* open = nullptr;
  FXLabel* plain = nullptr;
  FXStatusline* line = nullptr;
};

TEST_F(StatusLineTest, ShowsTheHelpOfTheWindowUnderThePointerElseTheNormalText) {
  EXPECT_EQ(shown(), "Ready");
  pointTo(save);
  EXPECT_EQ(shown(), "Writes the file");
  pointTo(plain);
  EXPECT_EQ(shown(), "Ready");
  line->setNormalText(FXUnicodeString::fromUtf16(u"Idle"));
  pointTo(open);
  EXPECT_EQ(shown(), "Reads a file");
  pointTo(plain);
  EXPECT_EQ(shown(), "Idle");
}

TEST_F(StatusLineTest, TheFocusWindowAnswersWhenThePointersWindowHasNoHelp) {
  window->setFocus();
  open->setFocus();
  pointTo(plain);
  EXPECT_EQ(shown(), "Reads a file");
  pointTo(save);
  EXPECT_EQ(shown(), "Writes the file");
}

TEST_F(StatusLineTest, TheTargetIsAskedOnlyWhenNoWindowAnswers) {
  constexpr uint32_t kLineMessage = 77;
  wintest::RecordingTarget target;
  line->setTarget(&target);
  line->setSelector(kLineMessage);
  auto asked = [&] {
    size_t count = 0;
    for (const wintest::Received& record : target.ofType(MsgUpdate))
      if (record.identifier == kLineMessage && record.sender == line) ++count;
    target.received.clear();
    return count;
  };
  pointTo(save);
  EXPECT_EQ(asked(), 0u);
  // The target answers, so the shown text stays as the target left it.
  pointTo(plain);
  EXPECT_EQ(asked(), 1u);
  EXPECT_EQ(shown(), "Writes the file");
  target.answer = 0;
  walk();
  EXPECT_EQ(asked(), 1u);
  EXPECT_EQ(shown(), "Ready");
  line->setTarget(nullptr);
}

TEST_F(StatusLineTest, AStringCommandWithoutAStringIsFatal) {
  EXPECT_DEATH(line->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetStringValue), nullptr),
               "FXStatusline::onCmdSetStringValue: NULL pointer.");
  EXPECT_DEATH(line->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetStringValue), nullptr),
               "FXStatusline::onCmdGetStringValue: NULL pointer.");
  FXUnicodeString text;
  line->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetStringValue), &text);
  EXPECT_EQ(ascii(text), "Ready");
}

TEST_F(StatusLineTest, TheCornerShowsOnlyWhenAskedForAndNotMaximised) {
  FXDragCorner* corner = bar->getDragCorner();
  EXPECT_EQ(window->getFirst(), bar);
  EXPECT_EQ(bar->getFirst(), corner);
  EXPECT_EQ(corner->getNext(), line);
  EXPECT_TRUE(corner->isShown());
  window->maximize();
  settle();
  EXPECT_FALSE(corner->isShown());
  window->restore();
  settle();
  EXPECT_TRUE(corner->isShown());
  bar->setCornerStyle(false);
  settle();
  EXPECT_FALSE(corner->isShown());
}

// Made under each look: the plain one outlines the line in the shadow colour, the skinned one has
// no frame; a screen change into the skinned look takes the frame away.
class StatusLookTest : public statustest::StatusTest {};

TEST_F(StatusLookTest, TheLineHasAShadowOutlineInThePlainLookAndNoFrameWhenSkinned) {
  buildMainWindow();
  FXStatusline* line = bar->getStatusLine();
  EXPECT_EQ(line->getBorderWidth(), 1);
  EXPECT_EQ(line->getOptions() & FrameStyleMask, FrameOutline);
  EXPECT_EQ(line->getBorderColor(), application().getColor(3).getColor());
  {
    PaintChoiceScope skinned(FXPaintChoice::PaintEvent);
    FXStatusbar* skinnedBar =
        new FXStatusbar(window, StatusbarWithCorner, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(skinnedBar->getStatusLine()->getBorderWidth(), 0);
    EXPECT_EQ(skinnedBar->getStatusLine()->getOptions() & FrameStyleMask, 0u);
    EXPECT_NE(skinnedBar->getFlags() & FXWindow::FlagWindowlessSubtree, 0u);
    line->handle(nullptr, fxsel(MsgScreenChange, 0), nullptr);
    EXPECT_EQ(line->getBorderWidth(), 0);
    EXPECT_EQ(line->getOptions() & FrameStyleMask, 0u);
  }
}

TEST_F(StatusLookTest, ResizingTheBarRebuildsItsBackgroundAtTheNewSize) {
  PaintChoiceScope skinned(FXPaintChoice::PaintEvent);
  buildMainWindow();
  showMainWindow();
  ASSERT_NE(bar->getSkinCache(), nullptr);
  EXPECT_EQ(bar->getSkinCache()->getWidth(), bar->getWidth());
  EXPECT_EQ(bar->getSkinCache()->getHeight(), bar->getHeight());
  window->resize(statustest::kWindowWidth + 60, statustest::kWindowHeight);
  window->layout();
  bar->layout();
  EXPECT_EQ(bar->getWidth(), statustest::kWindowWidth + 60);
  EXPECT_EQ(bar->getSkinCache(), nullptr);
  settle();
  ASSERT_NE(bar->getSkinCache(), nullptr);
  EXPECT_EQ(bar->getSkinCache()->getWidth(), statustest::kWindowWidth + 60);
  // A screen change drops it too and makes the bar's children windowless.
  bar->handle(nullptr, fxsel(MsgScreenChange, 0), nullptr);
  EXPECT_EQ(bar->getSkinCache(), nullptr);
  for (FXWindow* child = bar->getFirst(); child != nullptr; child = child->getNext())
    EXPECT_NE(child->getFlags() & FXWindow::FlagWindowless, 0u) << child->getClassName();
  settle();
  ASSERT_NE(bar->getSkinCache(), nullptr);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
