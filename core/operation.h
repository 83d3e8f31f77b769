#pragma once
// An operation: a messenger that owns its parameters (controls by identifier) and passes its
// questions and posted calls on to a delegate messenger, set by whoever builds it. Without a
// delegate every question is answered 0 and posts are dropped. The controls are set up before
// the operation runs and changed from one thread at a time.

#include <cstdint>
#include <map>
#include <memory>

#include "core/control.h"
#include "core/messenger.h"

namespace Processor {

class Operation : public Messenger {
 public:
  Operation();
  // Deletes the controls it holds.
  ~Operation() override;

  uint32_t Ask(const Message& message) override;
  void Post(std::unique_ptr<PostedCall> call) override;
  void CancelPosts() override;
  // A control was set: tells every control that may have followed it.
  virtual void ControlChanged(Control* control, int32_t value);

  // Takes ownership of control and keeps it under id. A control it replaces goes back to the
  // caller, who still owns it. Returns control.
  Control* AddControl(int32_t id, Control* control);
  // The control kept under id; null when none is.
  Control* FindControl(int32_t id) const;
  // In ascending identifier order, notifies the listeners of each control changed for code.
  void NotifyChangedControls(int32_t code);

  // delegate is not owned; null answers and drops everything.
  void SetDelegate(Messenger* delegate) { delegate_ = delegate; }
  Messenger* GetDelegate() const { return delegate_; }

 private:
  std::map<int32_t, Control*> controls_;
  Messenger* delegate_ = nullptr;
};

}  // namespace Processor
