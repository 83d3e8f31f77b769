#pragma once
// The text field and spinner tests' fixture: fields under the top shell on the fake clock, keys
// typed as the keyboard reader delivers them (with their characters), clicks with times that the
// click counter sees as single or double, and the console bell counted from standard output.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/input_event.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/tests/controls/input_fixture.h"

namespace controlstest {

inline constexpr int kTab = 0xFF09;
inline constexpr int kEscape = 0xFF1B;
inline constexpr int kBackSpace = 0xFF08;
inline constexpr int kDelete = 0xFF1C;
inline constexpr int kHome = 0xFF50;
inline constexpr int kLeft = 0xFF51;
inline constexpr int kUp = 0xFF52;
inline constexpr int kRight = 0xFF53;
inline constexpr int kDown = 0xFF54;
inline constexpr int kEnd = 0xFF57;
inline constexpr int kShiftModifier = 0x1;

class TextFieldTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    target.answer = 0;
  }
  // A field of 20 columns at x, 10 of 100 x 24 (border 1, pads 2: room 94, 15 units of 6).
  FXTextField* field(uint32_t options = 0x1000, int32_t x = 10) {
    return new FXTextField(top, 20, &target, 7, options, x, 10, 100, 24, 2, 2, 2, 2);
  }
  // Press and release of a key that types `unit` (0 for none) with the modifiers.
  void key(int keysym, int modifiers = 0, char16_t unit = 0) {
    dispatchKey(GrEventKeyPress, keysym, nextTime(), modifiers, unit);
    dispatchKey(GrEventKeyRelease, keysym, nextTime(), modifiers, unit);
    walk();
  }
  void type(const std::u16string& text) {
    for (char16_t unit : text) key(unit, 0, unit);
  }
  // A left click at x, y of the window; clicks closer than the click speed count up.
  void clickAt(FXWindow* window, int32_t x, int32_t y, int modifiers = 0, uint32_t gapMs = 1000) {
    clock += gapMs;
    toScreen(window, x, y);
    pointerTo(x, y);
    dispatchPointer(GrEventLeftPress, window, x, y, clock, modifiers);
    dispatchPointer(GrEventLeftRelease, window, x, y, clock, modifiers);
    walk();
  }
  // Standard output's bells while `action` runs.
  template <class Action>
  size_t bellsDuring(Action action) {
    ::testing::internal::CaptureStdout();
    action();
    const std::string out = ::testing::internal::GetCapturedStdout();
    size_t bells = 0;
    for (char c : out) bells += c == '\a';
    return bells;
  }
  size_t commandCount() const { return target.ofType(MsgCommand).size(); }
  static std::u16string text(const FXTextField* field) {
    const FXUnicodeString& contents = field->getText();
    return std::u16string(contents.array(), size_t(contents.length()));
  }

  wintest::RecordingTarget target;

 private:
  uint32_t nextTime() { return clock += 10; }
  uint32_t clock = 1000;
};

}  // namespace controlstest
