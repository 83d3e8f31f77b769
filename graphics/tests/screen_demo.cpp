// The graphics test program: opens the console's screen, draws the reference scene in the top
// left corner on black, repaints on exposes, and reports every event as an "@@" line on standard
// output for the rescue-medium harness. Escape ends it. After each repaint it flushes its own
// descriptor of the frame buffer (DRM drivers show deferred updates then) and says "ready".

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "core/system_root.h"
#include "graphics/event_wait.h"
#include "graphics/fonts.h"
#include "graphics/screen.h"
#include "graphics/tests/golden_scene.h"
#include "graphics/window.h"

namespace {

constexpr int kEscape = 0xFF1B;

struct Demo {
  std::unique_ptr<GrFont> regular;
  std::unique_ptr<GrFont> bold;
  int frameBuffer = -1;
  bool active = true;
};

Demo demo;

void say(const char* format, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0) {
  std::printf("@@ ");
  std::printf(format, a, b, c, d, e);
  std::printf("\n");
  std::fflush(stdout);
}

void reportWindowEvent(GrInputEvent* event) {
  if (event->code == GrEventLayoutChanged) {
    char name[9] = {};
    for (int i = 0; i < 8 && event->layoutName && event->layoutName[i]; ++i)
      name[i] = char(event->layoutName[i]);
    std::printf("@@ layout %s\n", name);
    std::fflush(stdout);
    return;
  }
  say("window %d %d %d %d %d", event->code, event->x1, event->y1, event->x2, event->y2);
}

void repaint(const GrInputEvent& expose) {
  GrContext& context = *grScreen.screenContext;
  GrRegion area;
  area.setRect(expose.x1, expose.y1, expose.x2, expose.y2);
  context.setClipRegion(area);
  context.setForeground(0);
  context.fillRegion(area);
  context.resetClip();
  grtest::DrawGoldenScene(context, demo.regular.get(), demo.bold.get(), grScreen.depth != 4);
  say("expose %d %d %d %d", expose.x1, expose.y1, expose.x2, expose.y2);
}

void ready() {
  if (demo.frameBuffer >= 0) fsync(demo.frameBuffer);
  say("ready %dx%dx%d", grScreen.width, grScreen.height, grScreen.depth);
}

void reportConsole() {
  if (grScreen.consoleActive == demo.active) return;
  demo.active = grScreen.consoleActive;
  say(demo.active ? "console back" : "console away");
}

// True when the program should end.
bool handle(const GrInputEvent& event) {
  switch (event.code) {
    case GrEventExpose:
      repaint(event);
      if (!GrTakeExpose(nullptr)) ready();
      return false;
    case GrEventKeyPress:
    case GrEventKeyRelease:
      say("key %d %#x %d %#x %#x", event.code, event.keysym, event.characterCount,
          event.firstCharacter, event.secondCharacter);
      return event.code == GrEventKeyPress && event.keysym == kEscape;
    default:
      say("mouse %d %d %d", event.code, event.x, event.y);
      return false;
  }
}

}  // namespace

int main() {
  int width = 640;
  int height = 480;
  int depth = 8;
  if (!GrOpenScreen(&width, &height, &depth, 0)) {
    say("FAIL the screen did not open");
    return 2;
  }
  GrSetEventCallback(reportWindowEvent);
  demo.regular = GrCreateFont("helvetica", 140, 0, 400, 1, 1);
  demo.bold = GrCreateFont("helvetica", 140, 0, 700, 1, 1);
  if (!demo.regular || !demo.regular->isLoaded()) say("FAIL the font file did not load");
  demo.frameBuffer = open(Processor::SystemPath("/dev/fb0").c_str(), O_RDWR | O_CLOEXEC);
  say("screen %dx%dx%d", width, height, depth);
  GrInputEvent event;
  // Woken now and then to tell when the console went away: the wait serves the switch itself.
  const GrTimeout now_and_then{0, 200000};
  for (;;) {
    const bool got = GrWaitEvent(&event, &now_and_then);
    reportConsole();
    if (got && handle(event)) break;
  }
  demo.regular.reset();
  demo.bold.reset();
  if (demo.frameBuffer >= 0) close(demo.frameBuffer);
  GrCloseScreen();
  say("bye");
  return 0;
}
