#include "toolkit/core/object.h"

#include "toolkit/core/weak_handle.h"

FX_REGISTER_CLASS_WITH(FXObject, nullptr, fxfactory<FXObject>, nullptr, 0);

// Handles outlive the object: they see it gone instead of reading freed memory.
FXObject::~FXObject() {
  if (liveness == nullptr) return;
  liveness->object = nullptr;
  if (liveness->handles == 0) delete liveness;
}

int32_t FXObject::handleUnmapped(FXObject*, uint32_t, void*) { return 0; }

void FXObject::save(FXStream&) const {}

void FXObject::load(FXStream&) {}

const char* FXObject::getClassName() const { return getClassInfo()->record->getClassName(); }

bool FXObject::isMemberOf(const FXClassSlot* slot) const {
  return FXClassInfo::isSubClassOf(getClassInfo(), slot);
}
