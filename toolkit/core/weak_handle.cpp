#include "toolkit/core/weak_handle.h"

#include "toolkit/core/object.h"

FXWeakHandle::FXWeakHandle(FXObject* object) {
  if (object == nullptr) return;
  if (object->liveness == nullptr) object->liveness = new FXLiveness{object, object, 0};
  liveness = object->liveness;
  ++liveness->handles;
}

FXWeakHandle::FXWeakHandle(const FXWeakHandle& other) : liveness(other.liveness) {
  if (liveness != nullptr) ++liveness->handles;
}

FXWeakHandle& FXWeakHandle::operator=(const FXWeakHandle& other) {
  FXLiveness* taken = other.liveness;  // read before release(): `other` may be this handle
  if (taken != nullptr) ++taken->handles;
  release();
  liveness = taken;
  return *this;
}

FXWeakHandle::~FXWeakHandle() { release(); }

void FXWeakHandle::release() {
  if (liveness == nullptr) return;
  --liveness->handles;
  if (liveness->handles == 0 && liveness->object == nullptr) delete liveness;
  liveness = nullptr;
}
