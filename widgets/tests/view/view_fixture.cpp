#include "widgets/tests/view/view_fixture.h"

#include <algorithm>
#include <memory>

#include "graphics/input_event.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/app/app_core.h"
#include "toolkit/tests/loop_fixture.h"

namespace viewtest {

void ViewTest::SetUp() {
  previousClock = Processor::SetMonotonicSource(&looptest::FakeClock);
  looptest::fakeMicroseconds = 1'000'000;
  RichTextTest::SetUp();
}

void ViewTest::TearDown() {
  RichTextTest::TearDown();
  Processor::SetMonotonicSource(previousClock);
}

FXShell* ViewTest::makeTop(int32_t width, int32_t height) {
  top = new FXShell(&application(), 0, 10, 10, width, height);
  top->setAccelTable(&accelerators);
  return top;
}

namespace {

// Lays out and shows a window and its subtree, so that the platform windows appear.
void showTree(FXWindow* window) {
  window->layout();
  window->show();
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
    showTree(child);
}

}  // namespace

void ViewTest::showTop() {
  top->create();
  showTree(top);
  application().getCore()->focusWindow = top;
  top->handle(top, fxsel(MsgFocusIn, 0), nullptr);
  walk();
}

void ViewTest::advanceMs(uint64_t milliseconds) {
  looptest::fakeMicroseconds += milliseconds * 1000;
  app->handleTimeouts();
}

void ViewTest::post(int code, int x, int y, int keysym, int modifiers) {
  GrInputEvent record;
  record.code = code;
  record.x = x;
  record.y = y;
  record.keysym = keysym;
  record.modifiers = modifiers;
  postInput(record);
}

namespace {

void toScreen(const FXWindow* window, int32_t& x, int32_t& y) {
  int16_t screenX = int16_t(x);
  int16_t screenY = int16_t(y);
  window->translateToScreen(screenX, screenY);
  x = screenX;
  y = screenY;
}

}  // namespace

void ViewTest::moveTo(const FXWindow* window, int32_t x, int32_t y) {
  toScreen(window, x, y);
  post(GrEventMotion, x, y, 0, 0);
}

void ViewTest::pressAt(const FXWindow* window, int32_t x, int32_t y) {
  moveTo(window, x, y);
  toScreen(window, x, y);
  post(GrEventLeftPress, x, y, 0, 0);
}

void ViewTest::releaseAt(const FXWindow* window, int32_t x, int32_t y) {
  toScreen(window, x, y);
  post(GrEventLeftRelease, x, y, 0, 0);
}

void ViewTest::keyPress(int keysym, int modifiers) {
  post(GrEventKeyPress, 0, 0, keysym, modifiers);
}

void ViewTest::keyRelease(int keysym, int modifiers) {
  post(GrEventKeyRelease, 0, 0, keysym, modifiers);
}

::testing::AssertionResult ViewTest::windowMatches(const FXWindow* window,
                                                   const std::string& name) {
  int32_t x = 0;
  int32_t y = 0;
  toScreen(window, x, y);
  const int32_t width = window->getWidth();
  const int32_t height = window->getHeight();
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  grtest::OwnedImage crop(grtest::HeadlessFormat(wintest::kScreen640x32), width, height);
  const size_t pixel = crop.image.bytesPerPixel;
  for (int32_t row = 0; row < height; ++row)
    std::copy_n(shown->image.pixels + (size_t(y + row) * shown->image.width + size_t(x)) * pixel,
                size_t(width) * pixel, crop.image.pixels + size_t(row) * width * pixel);
  return grtest::MatchesGolden(crop.image, name, "widgets/tests/golden");
}

}  // namespace viewtest
