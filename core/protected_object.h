#pragma once

#include "core/mutex.h"

namespace Processor {

// An object that owns a lock; users lock and unlock it directly, from any thread. The lock is
// mutable so that const members can take it too; it lives inside the object, so objects made by
// the thousand (a tree's nodes) cost no allocation for it.
class ProtectedObject {
 public:
  ProtectedObject();
  virtual ~ProtectedObject();
  ProtectedObject(const ProtectedObject&) = delete;
  ProtectedObject& operator=(const ProtectedObject&) = delete;

  Mutex& GetMutex() const { return mutex_; }

 private:
  mutable Mutex mutex_;
};

}  // namespace Processor
