#pragma once

#include <memory>

#include "core/ref_object.h"
#include "core/thread.h"

namespace Processor {

// A shared object that owns a thread, deleted with it. Deleting it waits for that thread,
// unless the deletion runs on the thread itself (the thread dropped the last reference,
// see RunAndRelease). References may be taken and dropped on any thread.
class ThreadSafe : public RefObject {
 public:
  // Deletes the object.
  void Destroy() override;
  ~ThreadSafe() override;

 protected:
  ThreadSafe();

  // Null until the derived class makes a thread for this object.
  std::unique_ptr<Thread> thread_;
};

}  // namespace Processor
