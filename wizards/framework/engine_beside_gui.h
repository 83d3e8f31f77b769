#pragma once
// A wizard step's engine work runs with the GUI lock given up: the engine asks its callbacks
// holding its callback stack, and a commit's worker takes that stack before the GUI lock, so the
// GUI thread must not take the stack while it holds the GUI. The work itself stays on the GUI
// thread. BusyScope holds the application's busy state for a step. GUI thread only.

#include <cstdint>
#include <type_traits>

#include "appframe/velmora_app.h"

namespace wizards {

template <typename Work>
auto withEngineBesideGui(Work&& work) {
  using Body = std::remove_reference_t<Work>;
  using Result = decltype(work());
  static thread_local Body* pending = nullptr;
  static thread_local Result* answer = nullptr;
  Result result{};
  Body* const outerWork = pending;
  Result* const outerAnswer = answer;
  pending = &work;
  answer = &result;
  FXVelmoraApp::withGuiGivenUp([] { *answer = (*pending)(); });
  pending = outerWork;
  answer = outerAnswer;
  return result;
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
