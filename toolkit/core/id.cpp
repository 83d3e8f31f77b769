#include "toolkit/core/id.h"

#include <cstdint>

#include "toolkit/io/stream.h"

FX_REGISTER_ABSTRACT_CLASS(FXId, FXObject, nullptr);

namespace {

// The application class derives from FXObject alone, so an application and its object part share
// one address; its class is known here by its registered name only.
const FXObject* applicationObject(const FXApp* application) {
  return reinterpret_cast<const FXObject*>(application);
}

bool isApplication(const FXObject* object) {
  return object->isMemberOf(FXClassInfo::findByName("FXApp"));
}

}  // namespace

// The application field reads all ones after destruction, a mark that stale readers can test.
FXId::~FXId() { application = reinterpret_cast<FXApp*>(UINTPTR_MAX); }

void FXId::save(FXStream& stream) const { stream.saveObject(applicationObject(application)); }

void FXId::load(FXStream& stream) {
  FXObject* object = nullptr;
  stream.loadObject(object);
  if (object != nullptr && !isApplication(object)) {
    stream.setError(StreamBadFormat);
    object = nullptr;
  }
  application = reinterpret_cast<FXApp*>(object);
}

void FXId::create() {}

void FXId::detach() {}

void FXId::destroy() {}
