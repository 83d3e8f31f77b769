// The toolkit demo on the headless screen, in the plain look at 8 bits a pixel and in the XP look,
// which the depth chooses, at 32: its pictures (the main window alone, with the File menu open,
// with the dialog over it; the status line showing the help text of the button under the pointer,
// and the main window grown by a drag of its corner) are the goldens that the rescue-medium boots
// compare the real screens with, and the dialog stands centred over the main window.

#include "toolkit/tests/screen_demo/demo_windows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/app/event.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/tests/layout/pointer_input.h"
#include "toolkit/windows/drag_corner.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int kEscape = 0xFF1B;
// How far the drag corner is dragged from its centre; the medium's boots drag by the same amount.
constexpr int32_t kGrowX = 40;
constexpr int32_t kGrowY = 24;

class ScreenDemoTest : public wintest::WindowTest,
                       public ::testing::WithParamInterface<grtest::HeadlessMode> {
 protected:
  void SetUp() override {
    // The plain look where the depth allows no other, else the depth's own choice, as the medium
    // boots the demo.
    themeOption = GetParam().bitsPerPixel <= 8 ? "2" : nullptr;
    open(GetParam());
    ScreenDemo::Reports reports;
    reports.shown = [this](const FXRectangle& where, int32_t, int32_t) { placed = where; };
    demo.emplace(application(), reports);
    demo->show();
    // The status line takes its text in the first pass and lays it out in the second.
    walk();
    walk();
  }
  void TearDown() override {
    demo.reset();
    close();
  }

  // A key typed through the graphics layer's queue, as the keyboard delivers it.
  void type(int keysym, int modifiers = 0) {
    for (int code : {GrEventKeyPress, GrEventKeyRelease}) {
      GrInputEvent record;
      record.code = code;
      record.keysym = keysym;
      record.modifiers = modifiers;
      if (keysym < 0x7F) {
        record.characterCount = 1;
        record.firstCharacter = keysym;
      }
      GrPostInputEvent(record);
    }
    while (GrEventPending()) application().runOneEvent();
    walk();
  }

  void pointer(int code, int32_t x, int32_t y) {
    layouttest::postPointer(application(), code, x, y);
    walk();
  }

  static void screenPoint(const FXWindow* window, int32_t dx, int32_t dy, int32_t& x, int32_t& y) {
    int16_t sx = int16_t(dx);
    int16_t sy = int16_t(dy);
    window->translateToScreen(sx, sy);
    x = sx;
    y = sy;
  }

  ::testing::AssertionResult looksLike(const char* picture) {
    return grtest::MatchesGolden(grtest::HeadlessScreenImage()->image,
                                 std::string("screen_demo_") + picture + "_" + GetParam().name,
                                 "toolkit/tests/golden");
  }

  std::optional<ScreenDemo> demo;
  std::optional<FXRectangle> placed;
};

TEST_P(ScreenDemoTest, MainWindowMenuAndDialog) {
  EXPECT_TRUE(looksLike("main"));
  type('f', FXStateAlt);
  EXPECT_TRUE(looksLike("menu"));
  type(kEscape);
  type(kEscape);
  EXPECT_TRUE(looksLike("main"));

  // Shown as execute shows it, without the modal loop the picture does not need.
  FXDialogBox* dialog = demo->getDialog();
  dialog->create();
  dialog->showPlaced(FXTopWindow::PlaceOverOwner);
  walk();
  EXPECT_TRUE(looksLike("dialog"));
  ASSERT_TRUE(placed.has_value());
  const FXMainWindow* main = demo->getMainWindow();
  EXPECT_EQ(placed->x, main->getX() + (main->getWidth() - placed->w) / 2);
  EXPECT_EQ(placed->y, main->getY() + (main->getHeight() - placed->h) / 2);
  dialog->destroy();
}

TEST_P(ScreenDemoTest, TheStatusLineFollowsThePointerAndTheCornerGrowsTheWindow) {
  FXMainWindow* main = demo->getMainWindow();
  const FXWindow* help = demo->getHelpButton();
  int32_t x = 0;
  int32_t y = 0;
  screenPoint(help, help->getWidth() / 2, help->getHeight() / 2, x, y);
  pointer(GrEventMotion, x, y);
  EXPECT_TRUE(looksLike("help"));

  const int32_t width = main->getWidth();
  const int32_t height = main->getHeight();
  const FXWindow* corner = demo->getStatusbar()->getDragCorner();
  screenPoint(corner, corner->getWidth() / 2, corner->getHeight() / 2, x, y);
  pointer(GrEventMotion, x, y);
  pointer(GrEventLeftPress, x, y);
  pointer(GrEventMotion, x + kGrowX / 2, y + kGrowY / 2);
  pointer(GrEventMotion, x + kGrowX, y + kGrowY);
  pointer(GrEventLeftRelease, x + kGrowX, y + kGrowY);
  EXPECT_EQ(main->getWidth(), width + kGrowX);
  EXPECT_EQ(main->getHeight(), height + kGrowY);
  EXPECT_TRUE(looksLike("grown"));
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenDemoTest,
                         ::testing::Values(wintest::kScreen640x8, wintest::kScreen640x32),
                         [](const auto& info) { return std::to_string(info.param.bitsPerPixel); });

}  // namespace

}  // namespace VELMORA_TEST_FILE
