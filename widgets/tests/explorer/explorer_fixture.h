#pragma once
// The side-bar tests' fixture: the view tests' application (640x480, 32 bits, deterministic
// font) with a clock that moves on by a fixed step at every reading, so a fold animation, which
// runs inside one call, ends after a known number of steps. Builds the main window's side bar:
// an explorer bar in a top shell with group boxes of explorer-bar commands. GUI thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "widgets/controls/explorer_bar.h"
#include "widgets/controls/explorer_bar_command.h"
#include "widgets/controls/group_box.h"
#include "widgets/tests/view/view_fixture.h"

namespace explorertest {

// How far the clock moves at every reading while a test lets it run.
inline constexpr uint64_t kClockStepUs = 20'000;

// A log of what reached the watched windows, in order: "48", "47", "61:0", "61:1", ...
using EventLog = std::vector<std::string>;

// The bar that notes the group animations' start and end in a log and can run a hook at the
// start (while the animation is under way).
class WatchedBar : public FXVExplorerBar {
  FX_CLASS(WatchedBar)

 public:
  WatchedBar(FXComposite* parent, uint32_t options, EventLog* log);
  int32_t onStart(FXObject* sender, uint32_t selector, void* data);
  int32_t onEnd(FXObject* sender, uint32_t selector, void* data);
  std::function<void()> duringAnimation;
  // The clock when the last animation started and ended.
  uint64_t startedUs = 0;
  uint64_t endedUs = 0;

 private:
  EventLog* log;
};

// A command that notes the activation commands (61) it receives.
class WatchedCommand : public FXVExplorerBarCommand {
  FX_CLASS(WatchedCommand)

 public:
  WatchedCommand(FXComposite* parent, const FXUnicodeString& text, EventLog* log);
  int32_t onActivation(FXObject* sender, uint32_t selector, void* data);

 private:
  EventLog* log;
};

class ExplorerTest : public viewtest::ViewTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An explorer bar filling a 220 x 400 top shell (not created).
  WatchedBar* makeBar(int32_t width = 220, int32_t height = 400);
  // A task group as the main window builds it (fills horizontally, paddings 10, 10, 4, 4 and
  // spacings 4, 4) with `commands` commands named "Command 1"....
  FXVGroupBox* addGroup(FXComposite* parent, const std::u16string& title, int32_t commands);
  // Lets the clock step on every reading (the animations), or stand still (the loop's timers).
  void clockRuns(bool running);

  EventLog log;
};

FXUnicodeString u16text(const std::u16string& text);

}  // namespace explorertest
