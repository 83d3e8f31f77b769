#pragma once
// A handle on an object that does not keep it alive: it reads as none once the object is
// destroyed, and tells a handle that never held an object from one whose object died (windows
// report a message target that was deleted under them). GUI thread only.

#include <cstdint>

class FXObject;

// Shared by an object and the handles on it; freed when the object and the last handle are gone.
class FXLiveness {
 public:
  // None once the object is destroyed.
  FXObject* object;
  // Where the object was, kept for reports about it after its death.
  const void* address;
  uint32_t handles;
};

class FXWeakHandle {
 public:
  FXWeakHandle() = default;
  explicit FXWeakHandle(FXObject* object);
  FXWeakHandle(const FXWeakHandle& other);
  FXWeakHandle& operator=(const FXWeakHandle& other);
  ~FXWeakHandle();

  // The object, or none when there is none or it was destroyed.
  FXObject* get() const { return liveness != nullptr ? liveness->object : nullptr; }
  // True when the handle was given an object that has been destroyed since.
  bool expired() const { return liveness != nullptr && liveness->object == nullptr; }
  // Where the object given to the handle was, alive or not; none for an empty handle.
  const void* address() const { return liveness != nullptr ? liveness->address : nullptr; }

 private:
  void release();

  FXLiveness* liveness = nullptr;
};
