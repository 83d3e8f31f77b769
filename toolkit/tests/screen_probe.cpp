// The toolkit test program that the rescue-medium harness boots: an application opens the display,
// draws the test card over the whole screen through its drawing context on every expose and shows
// the standard arrow. Mouse events are reported as "@@" lines on standard output; Escape
// ends it. After each repaint it flushes its own descriptor of the frame buffer (DRM drivers show
// deferred updates then) and says "ready". The key "d" replaces the card by the XP desktop of the
// headless tests (toolkit/tests/xp/xp_desktop.h), painted by its windows, and says "desktop".

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/system_root.h"
#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/screen.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/tests/screen_drawable.h"
#include "toolkit/tests/xp/xp_desktop.h"

namespace {

constexpr int kEscape = 0xFF1B;
// Colours as the drawing context takes them: alpha, blue, green, red from the top byte. Every
// channel is a multiple of 0x33, so the 8-bit screen's palette holds them exactly.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
  return 0xFF000000u | b << 16 | g << 8 | r;
}
constexpr uint32_t kBackground = rgb(0x33, 0x66, 0x99);
constexpr uint32_t kRed = rgb(0xFF, 0, 0);
constexpr uint32_t kGreen = rgb(0, 0xFF, 0);
constexpr uint32_t kYellow = rgb(0xFF, 0xFF, 0);
constexpr uint32_t kWhite = rgb(0xFF, 0xFF, 0xFF);
constexpr uint32_t kBlack = rgb(0, 0, 0);
constexpr int kImageSize = 32;
constexpr int kChecker = 8;

void say(const char* format, int a = 0, int b = 0, int c = 0) {
  std::printf("@@ ");
  std::printf(format, a, b, c);
  std::printf("\n");
  std::fflush(stdout);
}

// A 32 x 32 checkerboard of 8-pixel black and white squares, white at the top left.
std::unique_ptr<FXImage> makeChecker(FXApp& app) {
  auto image =
      std::make_unique<FXImage>(&app, nullptr, ImageOwned | ImageKeep, kImageSize, kImageSize);
  uint8_t* pixels = image->getData();
  for (int y = 0; y < kImageSize; ++y)
    for (int x = 0; x < kImageSize; ++x) {
      const uint8_t level = ((x / kChecker + y / kChecker) % 2) == 0 ? 0xFF : 0;
      for (int channel = 0; channel < 3; ++channel)
        pixels[(y * kImageSize + x) * 3 + channel] = level;
    }
  image->create();
  return image;
}

// The card the harness reads back: the places are fixed in testing/medium/tests/test_toolkit.py.
void drawCard(FXApp& app, FXDrawable& screen, const FXImage& checker) {
  auto dc = FXPaintDevice::forWindow(&screen);
  dc->setForeColor(kBackground);
  dc->paintRect(0, 0, grScreen.width, grScreen.height);
  dc->setForeColor(kRed);
  dc->paintRect(20, 20, 80, 60);
  dc->setForeColor(kGreen);
  dc->paintRect(110, 20, 80, 60);
  dc->setForeColor(kYellow);
  dc->strokeRect(200, 20, 80, 60);
  dc->setForeColor(kWhite);
  dc->strokeLine(20, 100, 299, 100);
  dc->strokeLine(20, 110, 99, 189);
  dc->setForeColor(kBlack);
  dc->setTextFont(app.getFont(0));
  const std::u16string text = u"Velmora toolkit";
  dc->drawString(120, 165, text.data(), uint32_t(text.size()));
  dc->drawImage(&checker, 200, 110);
}

void flushFrameBuffer(int frameBuffer) {
  if (frameBuffer >= 0) fsync(frameBuffer);
}

}  // namespace

int main() {
  // The logo is in place before the display opens, where the XP theme takes it.
  xptest::installLogo();
  FXApp app;
  openDisplayWithDefaults(app);
  app.create();
  FXScreenTestDrawable screen(&app, app.getDefaultVisual());
  const auto checker = makeChecker(app);
  app.getCursor(0)->showAsPointer();
  const int frameBuffer = open(Processor::SystemPath("/dev/fb0").c_str(), O_RDWR | O_CLOEXEC);
  say("screen %dx%dx%d", grScreen.width, grScreen.height, grScreen.depth);
  say(dynamic_cast<FXThemeXP*>(app.getTheme()) != nullptr ? "theme xp" : "theme plain");
  std::optional<xptest::XPDesktop> desktop;
  GrInputEvent event;
  for (;;) {
    if (!GrWaitEvent(&event, nullptr)) continue;
    if (event.code == GrEventExpose && desktop) {
      xptest::paintExpose(&event);
      flushFrameBuffer(frameBuffer);
    } else if (event.code == GrEventExpose) {
      drawCard(app, screen, *checker);
      if (GrTakeExpose(nullptr)) continue;
      flushFrameBuffer(frameBuffer);
      say("ready %dx%dx%d", grScreen.width, grScreen.height, grScreen.depth);
    } else if (event.code == GrEventKeyPress) {
      if (event.keysym == kEscape) break;
      if (event.keysym == 'd' && !desktop) {
        desktop.emplace(app);
        desktop->show();
        xptest::paintScreen(app);
        flushFrameBuffer(frameBuffer);
        say("desktop %dx%dx%d", grScreen.width, grScreen.height, grScreen.depth);
      }
    } else if (event.code != GrEventKeyRelease) {
      say("mouse %d %d %d", event.code, event.x, event.y);
    }
  }
  if (frameBuffer >= 0) close(frameBuffer);
  desktop.reset();
  say("bye");
  return 0;
}
