#pragma once
// One parameter of an operation: a value shown and edited as text or stepped, with listeners
// that are told of changes and an owner that is told when the value was set. Built before the
// operation runs and used from one thread at a time; nothing here locks.

#include <cstdint>
#include <list>

#include "core/string.h"

namespace Processor {

class Operation;

// Whatever shows a control; told with a notification code when the control changed.
class ControlListener {
 public:
  virtual void ControlNotify(int32_t code) = 0;

 protected:
  ~ControlListener() = default;
};

class Control {
 public:
  // owner may be null; it is not owned.
  explicit Control(Operation* owner);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  // Listeners are not owned.
  virtual ~Control();

  // Duplicates are kept; each entry is told once per notification.
  virtual void AddListener(ControlListener* listener);
  // Removes the first entry equal to listener, if any.
  virtual void RemoveListener(ControlListener* listener);
  // Sets out to the value as text; returns its length.
  virtual int32_t GetText(String& out) = 0;
  virtual void SetText(const String& text) = 0;
  virtual void StepUp();
  virtual void StepDown();
  virtual bool CanStepUp();
  virtual bool CanStepDown();
  virtual int32_t GetLimit();
  virtual long double GetNumber();
  virtual void SetNumber(long double value);
  // Tells every listener, in the order they were added.
  virtual void NotifyListeners(int32_t code);
  // Whether the value changed since the last look; the control may refresh itself here.
  virtual bool IsChanged(int32_t code);

  // Tells the owner, if any, that this control was set.
  void NotifyOwner(int32_t value);
  Operation* GetOwner() const { return owner_; }

 private:
  std::list<ControlListener*> listeners_;
  Operation* const owner_;
};

}  // namespace Processor
