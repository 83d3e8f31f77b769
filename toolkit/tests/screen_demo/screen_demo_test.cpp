// The toolkit demo on the headless screen, in the plain look at 8 and 32 bits a pixel: its three
// pictures (the main window alone, with the File menu open, with the dialog over it) are the
// goldens that the rescue-medium boots compare the real screens with, and the dialog stands
// centred over the main window.

#include "toolkit/tests/screen_demo/demo_windows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/app/event.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int kEscape = 0xFF1B;

class ScreenDemoTest : public wintest::WindowTest,
                       public ::testing::WithParamInterface<grtest::HeadlessMode> {
 protected:
  void SetUp() override {
    themeOption = "2";
    open(GetParam());
    ScreenDemo::Reports reports;
    reports.shown = [this](const FXRectangle& where, int32_t, int32_t) { placed = where; };
    demo.emplace(application(), reports);
    demo->show();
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

INSTANTIATE_TEST_SUITE_P(Depths, ScreenDemoTest,
                         ::testing::Values(wintest::kScreen640x8, wintest::kScreen640x32),
                         [](const auto& info) { return std::to_string(info.param.bitsPerPixel); });

}  // namespace

}  // namespace VELMORA_TEST_FILE
