#include "widgets/tests/dialogs/message_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "graphics/window.h"
#include "testing/temp_dir.h"
#include "toolkit/controls/label.h"
#include "toolkit/io/registry.h"
#include "toolkit/tests/loop_fixture.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/main_window.h"
#include "toolkit/windows/top_mdi_child.h"

namespace msgtest {

namespace {

Processor::MonotonicSource previousClock = nullptr;

FXWindow* shownBox(FXApp* application) {
  FXWindow* found = nullptr;
  for (FXWindow* child = application->getRootWindow()->getFirst(); child != nullptr;
       child = child->getNext())
    if (child->isShown() && dynamic_cast<FXDialogBox*>(child) != nullptr) found = child;
  return found;
}

void postEvent(int code, int x, int y, int keysym) {
  GrInputEvent record;
  record.code = code;
  if (keysym > 0 && keysym < 0x7F) {
    record.characterCount = 1;
    record.firstCharacter = keysym;
  }
  record.x = x;
  record.y = y;
  record.keysym = keysym;
  // A mouse event names the window under the pointer, as the mouse reader does.
  if (code < GrEventKeyPress) record.window = GrWindowAt(x, y, false);
  GrPostInputEvent(record);
}

}  // namespace

int32_t BoxScript::handleUnmapped(FXObject*, uint32_t selector, void*) {
  if (fxseltype(selector) != MsgChore) return 0;
  FXWindow* box = shownBox(application);
  if (box == nullptr || done >= steps.size()) return done >= steps.size() ? 1 : 0;
  // A box gets one turn to be placed and painted before the user acts on it.
  if (box != lastBox) {
    lastBox = box;
    return 0;
  }
  steps[done](*box);
  ++done;
  return done >= steps.size() ? 1 : 0;
}

void MessageTest::SetUp() {
  previousClock = Processor::SetMonotonicSource(&looptest::FakeClock);
  looptest::fakeMicroseconds = 1'000'000;
  AppTest::SetUp();
  createApplication();
  // A top window, stacked among the boxes as the program's main window is.
  auto* window = new FXMainWindow(&*app, FXUnicodeString::fromUtf16(u"Velmora"), nullptr, nullptr,
                                  0, 20, 20, 300, 200, 0, 0, 0, 0, 0, 0);
  window->create();
  window->show();
  owner = window;
}

void MessageTest::TearDown() {
  delete owner;
  AppTest::TearDown();
  Processor::SetMonotonicSource(previousClock);
}

void MessageTest::script(std::vector<Step> steps) {
  boxScript.application = &*app;
  boxScript.steps = std::move(steps);
  boxScript.done = 0;
  boxScript.lastBox = nullptr;
  app->addChore(&boxScript, 0, nullptr, nullptr, true);
}

uint32_t MessageTest::ask(FXVMessageBoxParams& request, std::vector<Step> steps) {
  script(std::move(steps));
  return showMessageBox(request);
}

FXVMessageBoxParams MessageTest::request(uint32_t kind, uint32_t buttons) {
  FXVMessageBoxParams made;
  made.parent = owner;
  made.kind = kind;
  made.buttons = buttons;
  made.text = FXUnicodeString::fromUtf16(u"Go on?");
  return made;
}

// The caption's underlined letter, as the user types it.
void MessageTest::click(const FXWindow* window) {
  const auto* label = static_cast<const FXLabel*>(window);
  const int32_t offset = label->getHotKeyOffset();
  if (offset < 0) {
    ADD_FAILURE() << "no hot key in the caption";
    return;
  }
  key(std::tolower(int(label->getText().unitAt(offset))));
}

void MessageTest::mouseClick(const FXWindow* window) {
  int16_t x = int16_t(window->getWidth() / 2);
  int16_t y = int16_t(window->getHeight() / 2);
  window->translateToScreen(x, y);
  postEvent(GrEventMotion, x, y, 0);
  postEvent(GrEventLeftPress, x, y, 0);
  postEvent(GrEventLeftRelease, x, y, 0);
}

void MessageTest::key(int keysym) {
  postEvent(GrEventKeyPress, 0, 0, keysym);
  postEvent(GrEventKeyRelease, 0, 0, keysym);
}

void MessageTest::advanceSeconds(uint32_t seconds) {
  looptest::fakeMicroseconds += uint64_t(seconds) * 1'000'000;
}

std::string MessageTest::settingsText() {
  app->getRegistry()->write();
  return vtest::ReadFileBytes(resources / "settings.ini");
}

::testing::AssertionResult boxMatchesGolden(const FXWindow& content, const std::string& name) {
  // The frame with the title bar, as the user sees the box.
  const auto* topWindow = dynamic_cast<const FXTopWindow*>(&content);
  const FXWindow* frame = topWindow != nullptr ? topWindow->getFrame() : nullptr;
  const FXWindow& box = frame != nullptr ? *frame : content;
  int16_t left = 0;
  int16_t top = 0;
  box.translateToScreen(left, top);
  const int32_t width = box.getWidth();
  const int32_t height = box.getHeight();
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  const grtest::Format format{"screen", shown->image.depth, shown->image.bytesPerPixel,
                             shown->image.flags, nullptr, nullptr, false};
  grtest::OwnedImage crop(format, width, height);
  const size_t pixel = crop.image.bytesPerPixel;
  for (int32_t row = 0; row < height; ++row)
    std::copy_n(shown->image.pixels +
                    (size_t(top + row) * shown->image.width + size_t(left)) * pixel,
                size_t(width) * pixel, crop.image.pixels + size_t(row) * width * pixel);
  return grtest::MatchesGolden(crop.image, name, "widgets/tests/golden");
}

FXVMessageBoxImpl& messageBox(FXWindow& box) { return dynamic_cast<FXVMessageBoxImpl&>(box); }

FXWindow* findChild(FXWindow* window, const char* className) {
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext()) {
    if (std::strcmp(child->getClassName(), className) == 0) return child;
    if (FXWindow* found = findChild(child, className)) return found;
  }
  return nullptr;
}

std::u16string text16(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

}  // namespace msgtest
