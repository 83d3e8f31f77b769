// The toolkit demo that the rescue-medium harness boots: the desktop with the demo's main window.
// It reports on standard output (the serial line) in "@@" lines: "ready WxHxD" once the first
// picture stands, "dialog N" with the code each run of the dialog ended with, "bye" when the
// application's loop has ended; besides, where its windows stand ("main X Y W H"; "placed X Y W H"
// and "ok X Y" each time the dialog shows; "help X Y", the centre of the button with a help text;
// "corner X Y", the drag corner's centre), so that the harness can point at them, and "size W
// H" each time the main window's content size changes. Toolkit options ("-theme 2") come from the
// command line.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/system_root.h"
#include "graphics/screen.h"
#include "toolkit/app/app.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/windows/drag_corner.h"
#include "toolkit/tests/screen_demo/demo_windows.h"

namespace {

void say(const char* format, int a = 0, int b = 0, int c = 0, int d = 0) {
  std::printf("@@ ");
  std::printf(format, a, b, c, d);
  std::printf("\n");
  std::fflush(stdout);
}

// Says "ready" the first time the loop runs out of work: by then every expose is painted. The
// frame buffer is flushed first, as DRM drivers show deferred updates only then.
class DemoApp : public FXApp {
 public:
  bool beforeWait() override {
    if (!readySaid) {
      readySaid = true;
      const int frameBuffer = open(Processor::SystemPath("/dev/fb0").c_str(), O_RDWR | O_CLOEXEC);
      if (frameBuffer >= 0) {
        fsync(frameBuffer);
        close(frameBuffer);
      }
      say("ready %dx%dx%d", grScreen.width, grScreen.height, grScreen.depth);
    }
    return FXApp::beforeWait();
  }

 private:
  bool readySaid = false;
};

// Where the harness points at `window`: its centre on the screen.
void sayWhere(const char* what, const FXWindow* window) {
  int16_t x = int16_t(window->getWidth() / 2);
  int16_t y = int16_t(window->getHeight() / 2);
  window->translateToScreen(x, y);
  std::printf("@@ %s %d %d\n", what, x, y);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  DemoApp app;
  int32_t count = argc;
  app.init(count, argv);
  if (!app.isInitialized()) {
    say("FAIL the display did not open");
    return 1;
  }
  ScreenDemo::Reports reports;
  reports.finished = [](int32_t code) { say("dialog %d", code); };
  reports.shown = [](const FXRectangle& placed, int32_t okX, int32_t okY) {
    say("placed %d %d %d %d", placed.x, placed.y, placed.w, placed.h);
    say("ok %d %d", okX, okY);
  };
  reports.resized = [](int32_t width, int32_t height) { say("size %d %d", width, height); };
  // The windows are made once the application is created, as in the headless tests: each one is
  // created when it first shows, so the dialog takes its initial focus at its first run.
  app.create();
  ScreenDemo demo(app, reports);
  demo.show();
  FXMainWindow* window = demo.getMainWindow();
  say("main %d %d %d %d", window->getX(), window->getY(), window->getWidth(), window->getHeight());
  sayWhere("help", demo.getHelpButton());
  sayWhere("corner", demo.getStatusbar()->getDragCorner());
  const int32_t code = app.run();
  say("bye");
  return code;
}
