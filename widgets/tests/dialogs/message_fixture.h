#pragma once
// The message-box tests' fixture: the application with its settings file in a test folder, on the
// fake clock, created over the headless screen. A request runs through the real box while a
// script acts on it from inside the box's loop: the user's clicks and keys go through the
// graphics input queue, and a step may move the clock on. GUI thread, unless a test asks from a
// worker (the script then runs in the box's loop on that worker).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "appframe/tests/app_fixture.h"
#include "widgets/dialogs/message_box.h"

namespace msgtest {

using Step = std::function<void(FXWindow& box)>;

// Runs one step per chore while a box is shown, then stops asking for turns.
class BoxScript : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  FXApp* application = nullptr;
  std::vector<Step> steps;
  std::atomic<size_t> done{0};
  FXWindow* lastBox = nullptr;
};

class MessageTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Queues the script; the next modal loop runs it.
  void script(std::vector<Step> steps);
  // The answer of showMessageBox with the script acting on the box.
  uint32_t ask(FXVMessageBoxParams& request, std::vector<Step> steps);

  // The user's hands: a press of a button or check box by its hot key, the left mouse button
  // pressed and released over a window's middle, a key pressed and released.
  static void click(const FXWindow* window);
  static void mouseClick(const FXWindow* window);
  static void key(int keysym);
  // Moves the fake clock on; the loop runs the timers that fell due.
  static void advanceSeconds(uint32_t seconds);

  // The settings file as written now.
  std::string settingsText();
  FXVMessageBoxParams request(uint32_t kind, uint32_t buttons = 0);

  BoxScript boxScript;
  FXWindow* owner = nullptr;
};

// Whether the box as the screen shows it matches the golden picture `name`.
::testing::AssertionResult boxMatchesGolden(const FXWindow& box, const std::string& name);

// The shown box's parts.
FXVMessageBoxImpl& messageBox(FXWindow& box);
FXWindow* findChild(FXWindow* window, const char* className);
std::u16string text16(const FXUnicodeString& text);

inline constexpr int kEscape = 0xFF1B;
inline constexpr int kReturn = 0xFF0D;

}  // namespace msgtest
