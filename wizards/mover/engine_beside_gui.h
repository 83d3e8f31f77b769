#pragma once
// How the mover wizards run a step's engine work on the GUI thread. The engine asks its callbacks
// holding its callback stack, and a commit's worker takes that stack before the GUI lock, so the
// GUI thread must not take the stack while it holds the GUI: the work runs with the GUI lock
// given up. The application's busy state is held around a step as a scope.

#include <cstdint>
#include <type_traits>

#include "appframe/velmora_app.h"
#include "toolkit/app/app.h"

namespace wizards {

// Runs the work (any callable answering a default-constructible value) with the GUI lock given
// up and answers what it answered.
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

// The application's busy state for the scope's life.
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
