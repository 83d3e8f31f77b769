#pragma once
// The text widget's tests: the controls fixture on the fake clock, a widget subclass that shows
// the state the tests check, a target that keeps copies of the notices' data, and a bell counter
// (the bell is a BEL written to standard output).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/controls/text/text.h"
#include "toolkit/tests/controls/input_fixture.h"

namespace texttest {

// The widget with its bookkeeping in reach.
class ProbeText : public FXText {
 public:
  using FXText::FXText;
  using FXText::anchor;
  using FXText::cursor;
  using FXText::loadText;
  using FXText::saveText;
  using FXText::recountRows;
  using FXText::selectionEnd;
  using FXText::selectionStart;
  using FXText::tabWidth;
  using FXText::wrapWidth;
  // The text as a plain string.
  std::u16string plain() const;
};

// One notice as the target saw it, its data copied while it was valid.
struct Notice {
  uint32_t type;
  std::vector<int32_t> values;
  bool operator==(const Notice&) const = default;
};

// Records the text notices (38, 40, 41, 43) and answers 0 to everything.
class NoticeTarget : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  std::vector<Notice> notices;
};

// The state that a full recount gives, for comparison with the edited state.
struct RowState {
  int32_t rowCount;
  int32_t topRow;
  int32_t topPosition;
  int32_t cursorRow;
  int32_t cursorColumn;
  int32_t textHeight;
  std::vector<int32_t> visibleStarts;
  bool operator==(const RowState&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RowState& state);
RowState rowStateOf(const FXText& text);

class TextTest : public controlstest::InputTest {
 protected:
  void TearDown() override;
  // A widget of that size at 0, 0 of the top shell, shown, with the text.
  ProbeText* makeText(uint32_t options, const std::u16string& content, int32_t width = 200,
                      int32_t height = 100);
  static FXUnicodeString u(const std::u16string& units) {
    return FXUnicodeString::fromUtf16N(units.data(), int32_t(units.size()));
  }
  // Sends the widget a command.
  int32_t command(uint32_t id, const void* data = nullptr);
  // A pointer record at a screen point (GrEventMotion, GrEventMiddlePress, ...) with modifiers,
  // run through the loop.
  void pointerRecord(int code, int32_t x, int32_t y, int modifiers);
  // Queues a key's press and release, typing `character` when not 0; the next loop takes them.
  static void queueKey(int keysym, char16_t character = 0, int modifiers = 0);
  // Presses and releases the key of each character, which types it.
  void typeText(const std::u16string& characters, int modifiers = 0);
  // Starts and stops counting bells.
  void listenForBells();
  int bellsHeard();
  // The state now and the state after a forced full recount.
  RowState recounted();

  ProbeText* text = nullptr;
  NoticeTarget target;
  bool capturing = false;
};

}  // namespace texttest
