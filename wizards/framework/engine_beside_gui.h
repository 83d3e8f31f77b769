#pragma once
// A wizard step's engine work runs with the GUI lock given up: the engine asks its callbacks
// holding its callback stack, and a commit's worker takes that stack before the GUI lock, so the
// GUI thread must not take the stack while it holds the GUI. The work itself stays on the GUI
// thread, except what waits in a nested event loop (withGuiHeld). BusyScope holds the
// application's busy state for a step. GUI thread only.

#include <cstdint>

#include "appframe/velmora_app.h"
#include "graphics/event_wait.h"

namespace wizards {

// The GUI levels the innermost withEngineBesideGui gave up; -1 while the GUI is held.
inline thread_local int guiLevelsGivenUp = -1;

// Takes the GUI back when the work ends (also work that answers nothing).
struct GuiTakenBack {
  int levels;
  ~GuiTakenBack() {
    guiLevelsGivenUp = -1;
    GrTakeBackGui(levels);
  }
};

// Gives the GUI up again when work done with it held ends.
struct GuiGivenUpAgain {
  ~GuiGivenUpAgain() { guiLevelsGivenUp = GrGiveUpGui(); }
};

template <typename Work>
auto withEngineBesideGui(Work&& work) {
  if (guiLevelsGivenUp >= 0) return work();
  guiLevelsGivenUp = GrGiveUpGui();
  const GuiTakenBack takeBack{guiLevelsGivenUp};
  return work();
}

// Inside withEngineBesideGui, the GUI taken back for work that waits in a nested event loop (a
// worker's run, a message box): the loop hands the GUI over only when it holds it.
template <typename Work>
auto withGuiHeld(Work&& work) {
  if (guiLevelsGivenUp < 0) return work();
  GrTakeBackGui(guiLevelsGivenUp);
  guiLevelsGivenUp = -1;
  const GuiGivenUpAgain giveUpAgain;
  return work();
}

class BusyScope {
 public:
  explicit BusyScope(FXApp* application)
      : application(dynamic_cast<FXVelmoraApp*>(application)),
        token(this->application != nullptr ? this->application->beginBusy() : 0) {}
  ~BusyScope() {
    if (application != nullptr) application->endBusy(token);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  FXVelmoraApp* application;
  int32_t token;
};

}  // namespace wizards
