#pragma once

#include <cstdint>

namespace Processor {

// Base of the shared objects: a reference count, 1 for the creator, changed under one
// process-wide lock. The release that takes the count to 0 calls Destroy, after the lock
// is dropped, so Destroy may release other objects. Any thread may AddRef and Release.
class RefObject {
 public:
  RefObject() = default;
  RefObject(const RefObject&) = delete;
  RefObject& operator=(const RefObject&) = delete;

  // Called once, when the last reference goes.
  virtual void Destroy() = 0;
  virtual ~RefObject() = default;

  // Takes a reference; an object whose count already reached 0 stays dead.
  void AddRef();
  void Release();

 private:
  int32_t count_ = 1;
};

// The reference-count lock, for code that must read or change counts together with
// other state (for instance, finding an object in a table and taking a reference).
void LockReferenceCounts();
void UnlockReferenceCounts();

}  // namespace Processor
