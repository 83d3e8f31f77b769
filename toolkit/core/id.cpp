#include "toolkit/core/id.h"

#include <cstdint>

#include "toolkit/app/app.h"
#include "toolkit/io/stream.h"

FX_REGISTER_ABSTRACT_CLASS(FXId, FXObject, nullptr);

namespace {

bool isApplication(const FXObject* object) { return object->isMemberOf(&FXApp::classSlot); }

}  // namespace

// The application field reads all ones after destruction, a mark that stale readers can test.
FXId::~FXId() { application = reinterpret_cast<FXApp*>(UINTPTR_MAX); }

void FXId::save(FXStream& stream) const { stream.saveObject(application); }

void FXId::load(FXStream& stream) {
  FXObject* object = nullptr;
  stream.loadObject(object);
  if (object != nullptr && !isApplication(object)) {
    stream.setError(StreamBadFormat);
    object = nullptr;
  }
  application = static_cast<FXApp*>(object);
}

void FXId::create() {}

void FXId::detach() {}

void FXId::destroy() {}
