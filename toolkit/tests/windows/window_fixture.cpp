#include "toolkit/tests/windows/window_fixture.h"

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/app/app_core.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/tests/screen_drawable.h"
#include "toolkit/windows/root_mdi_client.h"

namespace wintest {

int32_t RecordingTarget::handleUnmapped(FXObject* sender, uint32_t selector, void* data) {
  received.push_back({sender, fxseltype(selector), fxselid(selector), data});
  return answer;
}

std::vector<Received> RecordingTarget::ofType(uint32_t type) const {
  std::vector<Received> result;
  for (const Received& record : received)
    if (record.type == type) result.push_back(record);
  return result;
}

namespace {

// Exposes go to the window's paint pass; everything else is the event loop's and is dropped.
void paintExpose(GrInputEvent* event) {
  if (event->code != GrEventExpose || event->window == nullptr) return;
  auto* window = static_cast<FXWindow*>(event->window->owner());
  if (window == nullptr) return;
  FXRectangle area{int16_t(event->x1), int16_t(event->y1), int16_t(event->x2 - event->x1),
                   int16_t(event->y2 - event->y1)};
  window->paintTree(area, nullptr);
}

void dispatchToApplication(GrInputEvent* event) {
  if (FXAppCore* core = FXAppCore::current()) core->getApp()->dispatchEvent(event);
}

void walkTree(FXWindow* window) {
  window->handle(window, fxsel(MsgUpdate, 0), nullptr);
  window->showAfterLayout();
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
    walkTree(child);
}

}  // namespace

void WindowTest::open(const grtest::HeadlessMode& mode) {
  close();
  grtest::PrepareHeadlessScreen(mode);
  beforeDisplay();
  app.emplace();
  openDisplayWithDefaults(*app, themeOption);
  app->create();
  GrSetEventCallback(paintExpose);
  paintExposes();
}

void WindowTest::close() {
  // Deleting the application deletes the root window and with it every window left.
  app.reset();
  grtest::CloseHeadlessScreen();
}

FXRootWindow* WindowTest::root() const { return app->getRootWindow(); }

TestContainer* WindowTest::topLevel(int32_t x, int32_t y, int32_t width, int32_t height,
                                    uint32_t options) {
  return new TestContainer(&*app, nullptr, options, x, y, width, height);
}

TestContainer* WindowTest::container(FXWindow* parent, int32_t x, int32_t y, int32_t width,
                                     int32_t height, uint32_t options) {
  return new TestContainer(parent, options, x, y, width, height);
}

FXWindow* WindowTest::child(FXWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                            uint32_t options) {
  return new FXWindow(parent, options, x, y, width, height);
}

void WindowTest::walk(FXWindow* from) {
  walkTree(from != nullptr ? from : root());
  paintExposes();
}

void WindowTest::paintExposes() { GrFlushExposes(nullptr, nullptr); }

void WindowTest::dispatchReportsToApplication() { GrSetEventCallback(dispatchToApplication); }

void WindowTest::postInput(GrInputEvent record) {
  if (record.code < GrEventKeyPress) record.window = GrWindowAt(record.x, record.y, false);
  GrPostInputEvent(record);
  while (GrEventPending()) app->runOneEvent();
  walk();
}

uint32_t WindowTest::screenColour(int32_t x, int32_t y) {
  FXScreenTestDrawable screen(&*app);
  return FXPaintDevice::forDrawable(&screen)->pixelAt(x, y) & 0x00ffffffu;
}

std::vector<GrWindow*> shellPlatformWindows() {
  std::vector<GrWindow*> windows;
  for (GrWindow* node = GrRootWindow()->firstChild(); node; node = node->nextSibling()) {
    if (dynamic_cast<FXRootMDIClient*>(static_cast<FXWindow*>(node->owner())) == nullptr)
      windows.push_back(node);
  }
  return windows;
}

}  // namespace wintest
