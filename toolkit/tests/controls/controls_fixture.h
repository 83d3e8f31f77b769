#pragma once
// The controls tests' fixture: the window fixture on this program's screen (8 bits per pixel and
// the plain theme, or 32 bits and the XP theme, fixed when the program is linked) with the
// fixed-metric test font, unless a test asks for the shipped font. Input goes in as the mouse and
// keyboard readers would put it: records posted to the graphics layer's queue, taken by the
// application's loop.

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/core/accel_table.h"
#include "toolkit/tests/controls/test_font.h"
#include "toolkit/tests/windows/window_events_probe.h"
#include "toolkit/windows/shell.h"

namespace controlstest {

// The look of this program's controls, chosen by the one source it links of controls_look_plain.cpp
// and controls_look_skinned.cpp: the tests' own sources then compile once for both looks.
extern const bool kSkinnedLook;
extern const grtest::HeadlessMode kControlsScreen;

// The toolkit's key codes that the tests press.
inline constexpr int kSpace = 0x20;
inline constexpr int kReturn = 0xFF0D;
// What the keyboard reports for keypad Enter; the toolkit makes it 0x7F8D.
inline constexpr int kKeypadEnterSym = 0xFF8D;
inline constexpr int kAltModifier = 0x8;
inline constexpr int kControlModifier = 0x4;

class ControlTest : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    open(kControlsScreen);
    makeTop();
  }
  void TearDown() override {
    close();
    fontStore.reset();
  }
  void beforeDisplay() override {
    fontStore.reset();
    if (testFont) fontStore = std::make_unique<TestFontStore>();
  }
  // Opens the application again with the shipped font, and a new shell (for goldens).
  void reopenWithShippedFont();
  // The top shell, with the accelerator table that a top-level window keeps (hot keys go there).
  void makeTop();

  // Creates the top shell, shows and lays out its tree, gives it the application's focus and
  // paints.
  void showShell();
  // Pointer records at a screen point: motion, left press, left release.
  void pointerTo(int x, int y);
  void leftPress(int x, int y);
  void leftRelease(int x, int y);
  // Press and release of the key with that key symbol and modifier state.
  void keyPress(int keysym, int modifiers = 0);
  void keyRelease(int keysym, int modifiers = 0);
  void typeKey(int keysym, int modifiers = 0) {
    keyPress(keysym, modifiers);
    keyRelease(keysym, modifiers);
  }
  // A window's centre on the screen.
  static void centreOf(const FXWindow* window, int& x, int& y);
  // The screen's pixels of a rectangle, compared with toolkit/tests/golden/<name>_<mode>.png.
  ::testing::AssertionResult screenMatches(const std::string& name, int x, int y, int width,
                                           int height);
  // The same for a window's rectangle.
  ::testing::AssertionResult windowMatches(const FXWindow* window, const std::string& name);

  bool testFont = true;
  std::unique_ptr<TestFontStore> fontStore;
  // A top-level shell at 10, 10 of 300 x 200, neither created nor shown.
  FXShell* top = nullptr;
  FXAccelTable accelerators;

 private:
  void post(int code, int x, int y, int keysym, int modifiers);
};

}  // namespace controlstest
