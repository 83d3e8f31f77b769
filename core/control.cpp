#include "core/control.h"

#include <algorithm>
#include <limits>

#include "core/operation.h"

namespace Processor {

Control::Control(Operation* owner) : owner_(owner) {}

Control::~Control() = default;

void Control::AddListener(ControlListener* listener) { listeners_.push_back(listener); }

void Control::RemoveListener(ControlListener* listener) {
  const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
  if (found != listeners_.end()) listeners_.erase(found);
}

void Control::StepUp() {}

void Control::StepDown() {}

bool Control::CanStepUp() { return true; }

bool Control::CanStepDown() { return true; }

int32_t Control::GetLimit() { return std::numeric_limits<int32_t>::max(); }

long double Control::GetNumber() { return 0; }

void Control::SetNumber(long double) {}

void Control::NotifyListeners(int32_t code) {
  for (ControlListener* listener : listeners_) listener->ControlNotify(code);
}

bool Control::IsChanged(int32_t) { return false; }

void Control::NotifyOwner(int32_t value) {
  if (owner_) owner_->ControlChanged(this, value);
}

}  // namespace Processor
