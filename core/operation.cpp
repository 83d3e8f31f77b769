#include "core/operation.h"

namespace Processor {

namespace {
constexpr int32_t kAllControls = -1;
}  // namespace

Operation::Operation() = default;

Operation::~Operation() {
  for (auto& [id, control] : controls_) delete control;
}

uint32_t Operation::Ask(const Message& message) { return delegate_ ? delegate_->Ask(message) : 0; }

void Operation::Post(std::unique_ptr<PostedCall> call) {
  if (delegate_) delegate_->Post(std::move(call));
}

void Operation::CancelPosts() {
  if (delegate_) delegate_->CancelPosts();
}

void Operation::ControlChanged(Control*, int32_t) { NotifyChangedControls(kAllControls); }

Control* Operation::AddControl(int32_t id, Control* control) {
  controls_[id] = control;
  return control;
}

Control* Operation::FindControl(int32_t id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

void Operation::NotifyChangedControls(int32_t code) {
  for (auto& [id, control] : controls_) {
    if (control->IsChanged(code)) control->NotifyListeners(code);
  }
}

}  // namespace Processor
