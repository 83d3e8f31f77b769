#include "core/protected_object.h"

namespace Processor {

ProtectedObject::ProtectedObject() : mutex_(std::make_unique<Mutex>()) {}

ProtectedObject::~ProtectedObject() = default;

}  // namespace Processor
