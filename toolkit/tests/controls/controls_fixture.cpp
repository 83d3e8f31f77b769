#include "toolkit/tests/controls/controls_fixture.h"

#include <algorithm>

#include "graphics/input_event.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/app/app_core.h"

namespace controlstest {

void ControlTest::reopenWithShippedFont() {
  testFont = false;
  open(kControlsScreen);
  makeTop();
}

void ControlTest::makeTop() {
  top = new FXShell(&application(), 0, 10, 10, 300, 200);
  top->setAccelTable(&accelerators);
}

void ControlTest::showShell() {
  top->create();
  showTree(top);
  core().focusWindow = top;
  top->handle(top, fxsel(MsgFocusIn, 0), nullptr);
  walk();
}

void ControlTest::post(int code, int x, int y, int keysym, int modifiers) {
  GrInputEvent record;
  record.code = code;
  record.x = x;
  record.y = y;
  record.keysym = keysym;
  record.modifiers = modifiers;
  postInput(record);
}

void ControlTest::pointerTo(int x, int y) { post(GrEventMotion, x, y, 0, 0); }
void ControlTest::leftPress(int x, int y) { post(GrEventLeftPress, x, y, 0, 0); }
void ControlTest::leftRelease(int x, int y) { post(GrEventLeftRelease, x, y, 0, 0); }
void ControlTest::keyPress(int keysym, int modifiers) {
  post(GrEventKeyPress, 0, 0, keysym, modifiers);
}
void ControlTest::keyRelease(int keysym, int modifiers) {
  post(GrEventKeyRelease, 0, 0, keysym, modifiers);
}

void ControlTest::centreOf(const FXWindow* window, int& x, int& y) {
  int16_t sx = int16_t(window->getWidth() / 2);
  int16_t sy = int16_t(window->getHeight() / 2);
  window->translateToScreen(sx, sy);
  x = sx;
  y = sy;
}

::testing::AssertionResult ControlTest::screenMatches(const std::string& name, int x, int y,
                                                      int width, int height) {
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  grtest::OwnedImage crop(grtest::HeadlessFormat(kControlsScreen), width, height);
  const size_t pixel = crop.image.bytesPerPixel;
  for (int row = 0; row < height; ++row)
    std::copy_n(shown->image.pixels + (size_t(y + row) * shown->image.width + size_t(x)) * pixel,
                size_t(width) * pixel, crop.image.pixels + size_t(row) * width * pixel);
  return grtest::MatchesGolden(crop.image, name + "_" + kControlsScreen.name,
                               "toolkit/tests/golden");
}

::testing::AssertionResult ControlTest::windowMatches(const FXWindow* window,
                                                      const std::string& name) {
  int16_t x = 0;
  int16_t y = 0;
  window->translateToScreen(x, y);
  return screenMatches(name, x, y, window->getWidth(), window->getHeight());
}

}  // namespace controlstest
