#include "toolkit/tests/mdi/mdi_fixture.h"

#include "graphics/testing/headless_screen.h"

namespace mditest {

void MdiTest::SetUp() {
  WindowEventsTest::SetUp();
  if (screenMode().bitsPerPixel != wintest::kScreen640x8.bitsPerPixel) {
    // The frames' own look at every depth; the XP look's frames are tested in tests/xp.
    themeOption = "2";
    open(screenMode());
    shell = topLevel(0, 0, kClientWidth, kClientHeight);
  }
  shell->position(0, 0, kClientWidth, kClientHeight);
  client = new FXMDIClient(shell, 0, 0, 0, kClientWidth, kClientHeight);
  core().setAnimSpeed(0);
}

FXMDIChild* MdiTest::frame(const char16_t* title, int32_t x, int32_t y, int32_t w, int32_t h,
                           uint32_t options) {
  auto* made = new FXMDIChild(client, FXUnicodeString::fromUtf16(title), nullptr, nullptr,
                              options, x, y, w, h);
  new ContentWindow(made, 0, 0, 0, 10, 10);
  return made;
}

void MdiTest::showAll() {
  // Shown from the top only: the frames decide which of their caption buttons show.
  if (!(shell->getFlags() & FXWindow::FlagCreated)) shell->create();
  shell->show();
  shell->layout();
  // The shell holds the keyboard focus, as the application's active window does.
  if (!shell->hasFocus()) shell->handle(nullptr, fxsel(MsgFocusIn, 0), nullptr);
  walk();
}

FXEvent MdiTest::pointer(int32_t x, int32_t y, int32_t clicks, bool moved) {
  FXEvent event;
  event.winX = int16_t(x);
  event.winY = int16_t(y);
  event.clickCount = clicks;
  event.moved = moved ? 1 : 0;
  return event;
}

int32_t MdiTest::send(FXWindow* window, uint32_t type, const FXEvent& event) {
  return window->handle(nullptr, fxsel(type, 0), const_cast<FXEvent*>(&event));
}

int32_t MdiTest::command(FXWindow* window, uint32_t identifier, void* data) {
  return window->handle(nullptr, fxsel(MsgCommand, identifier), data);
}

uint64_t MdiTest::screenChecksum() {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t byte : grtest::HeadlessScreenDevices()->frameBuffer.memory)
    hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

}  // namespace mditest

namespace mditest {

uint32_t MdiTest::colourIn(const FXWindow* window, int32_t x, int32_t y) {
  int16_t sx = int16_t(x);
  int16_t sy = int16_t(y);
  window->translateToScreen(sx, sy);
  return screenColour(sx, sy);
}

}  // namespace mditest
