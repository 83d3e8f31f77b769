#include "toolkit/core/id.h"

#include <cstdint>

FX_REGISTER_ABSTRACT_CLASS(FXId, FXObject, nullptr);

// The application field reads all ones after destruction, a mark that stale readers can test.
FXId::~FXId() { application = reinterpret_cast<FXApp*>(UINTPTR_MAX); }

void FXId::create() {}

void FXId::detach() {}

void FXId::destroy() {}
