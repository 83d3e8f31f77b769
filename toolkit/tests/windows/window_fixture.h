#pragma once
// The shared fixture of the window tests: an application opened with its defaults over the
// headless memory screen (640x480 at 8 bpp unless a test picks another mode), created, with its
// root window over the screen; helpers that build window trees, run the update walk that the
// event loop will run, paint the exposes the graphics layer queues and read the screen back.
//
//   class MyTest : public wintest::WindowTest {};
//   TEST_F(MyTest, ...) { auto* top = topLevel(10, 10, 100, 50); auto* a = child(top, ...);
//                         top->create(); walk(); EXPECT_EQ(screenColour(15, 15), ...); }
//
// One application per process at a time; GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/input_event.h"
#include "graphics/testing/headless_screen.h"
#include "toolkit/app/app.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/window.h"

class GrWindow;

namespace wintest {

inline constexpr grtest::HeadlessMode kScreen640x8{"640x480x8", 640, 480, 8};
inline constexpr grtest::HeadlessMode kScreen640x32{"640x480x32", 640, 480, 32};
inline constexpr grtest::HeadlessMode kScreen1024x8{"1024x768x8", 1024, 768, 8};
inline constexpr grtest::HeadlessMode kScreen1024x32{"1024x768x32", 1024, 768, 32};
inline constexpr grtest::HeadlessMode kScreenModes[] = {kScreen640x8, kScreen640x32, kScreen1024x8,
                                                        kScreen1024x32};

// A plain composite: a window that owns, creates, destroys and lays out its children.
class TestContainer : public FXComposite {
 public:
  using FXComposite::FXComposite;
};

// The records a test target keeps of the messages it was sent.
struct Received {
  FXObject* sender;
  uint32_t type;
  uint32_t identifier;
  void* data;
};

// A target that records every message and answers `answer` (per type when set in `answers`).
class RecordingTarget : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  // Messages of one type.
  std::vector<Received> ofType(uint32_t type) const;
  int32_t answer = 1;
  std::vector<Received> received;
};

// Asks tip and help queries and keeps a copy of the text answered: the answer is a string that
// lives only during the reply.
class TextAsker : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (selector == fxsel(MsgCommand, FXWindow::IdSetStringValue))
      answer = *static_cast<const FXUnicodeString*>(data);
    return 1;
  }
  FXUnicodeString answer;
};

// The graphics-layer windows of the shells under the screen's root, top of the stacking first;
// the root MDI client's window, always there while the root is created, is left out.
std::vector<GrWindow*> shellPlatformWindows();

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { open(kScreen640x8); }
  void TearDown() override { close(); }
  // Runs once the screen is prepared, before the application opens its display: a fixture puts
  // its own resources in place here.
  virtual void beforeDisplay() {}
  // The "-theme" number the next open passes, none for the choice by depth ("2": the plain look
  // at every depth).
  const char* themeOption = nullptr;

  // Opens the application over the mode and creates it; a test may call it again for another
  // mode (the previous application is closed first).
  void open(const grtest::HeadlessMode& mode);
  void close();

  FXApp& application() { return *app; }
  FXRootWindow* root() const;

  // A top-level window (a shell under the root) and a child of a window, not created.
  TestContainer* topLevel(int32_t x, int32_t y, int32_t width, int32_t height,
                          uint32_t options = 0);
  TestContainer* container(FXWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                           uint32_t options = 0);
  FXWindow* child(FXWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t options = 0);

  // The update walk of the event loop as it will run it: each window from `from` (the root when
  // none) in tree order is sent MsgUpdate; one that is shown, laid out and whose platform window
  // is not yet visible is shown again; then the exposes are painted.
  void walk(FXWindow* from = nullptr);
  // Paints every pending expose through the window's paint pass.
  void paintExposes();
  // From here on every report of the graphics layer goes to the application's dispatcher, as in
  // the program: a shell then also follows the geometry reported for its platform window.
  static void dispatchReportsToApplication();
  // Posts a record to the graphics layer's input queue as the mouse and keyboard readers would
  // (a pointer record goes to the window under its point), lets the application's loop take
  // everything queued, then walks.
  void postInput(GrInputEvent record);
  // The colour on the screen at a point, as a colour word without alpha.
  uint32_t screenColour(int32_t x, int32_t y);

  std::optional<FXApp> app;
};

// The same for every mode of kScreenModes.
class WindowModeTest : public WindowTest,
                       public ::testing::WithParamInterface<grtest::HeadlessMode> {
 protected:
  void SetUp() override { open(GetParam()); }
};

}  // namespace wintest
