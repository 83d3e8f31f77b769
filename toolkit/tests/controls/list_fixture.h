#pragma once
// The list tests' fixture: a list in the controls fixture's top shell, a target window that logs
// every notice it is sent, and pointer and key records with modifiers and typed characters, put
// in the graphics layer's queue as the readers would.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/controls/list.h"
#include "toolkit/tests/controls/input_fixture.h"

namespace listtest {

// The list's message id at its target.
inline constexpr uint32_t kListId = 100;

// One notice as the target saw it.
using Notice = std::pair<uint32_t, intptr_t>;
using Notices = std::vector<Notice>;

// A window that records what it is sent with the list's id and answers `answer`; drags asked of
// it run on the toolkit's drag channel of its source.
class RecordingWindow : public FXWindow {
 public:
  using FXWindow::FXWindow;
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  // The state-change notices (command, clicks, changes, selections, insertions), in order.
  Notices notices() const;
  void clear() { received.clear(); }
  std::vector<std::pair<uint32_t, void*>> received;
  int32_t answer = 0;
  // Start a drag when the list asks (begin drag answered), move it and drop it.
  bool dragsOnRequest = false;
};

// The target of a drop window: logs the enter, motion, leave and drop the window passes on, and
// accepts the drop.
class DropRecorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  FXWindow* window = nullptr;
  std::vector<uint32_t> seen;
};

class ListTest : public controlstest::InputTest {
 protected:
  void SetUp() override;
  // A list of 100 x 85 at 10, 10 in the top shell, with `texts` appended, shown and focused.
  FXList* makeList(std::initializer_list<const char16_t*> texts, uint32_t options = 0);
  // Pointer records on row `row` of the list (x 5 within the row) with modifiers.
  void pressRow(int32_t row, int modifiers = 0, int button = GrEventLeftPress);
  void releaseRow(int32_t row, int modifiers = 0, int button = GrEventLeftRelease);
  void clickRow(int32_t row, int modifiers = 0) {
    pressRow(row, modifiers);
    releaseRow(row, modifiers);
  }
  void pointerRecord(int code, int32_t x, int32_t y, int modifiers);
  // A key press with the character it types (0 for none); answers whether the list handled it.
  void typeChar(int keysym, char16_t character, int modifiers = 0);
  // The selected rows.
  std::vector<int32_t> selectedRows() const;

  FXList* list = nullptr;
  RecordingWindow* target = nullptr;
  uint32_t clock = 0;
};

}  // namespace listtest
