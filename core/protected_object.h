#pragma once

#include <memory>

#include "core/mutex.h"

namespace Processor {

// An object that owns a lock; users lock and unlock it directly, from any thread. The lock
// lives on the heap so that const members can take it too.
class ProtectedObject {
 public:
  ProtectedObject();
  virtual ~ProtectedObject();
  ProtectedObject(const ProtectedObject&) = delete;
  ProtectedObject& operator=(const ProtectedObject&) = delete;

  Mutex& GetMutex() const { return *mutex_; }

 private:
  const std::unique_ptr<Mutex> mutex_;
};

}  // namespace Processor
