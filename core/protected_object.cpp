#include "core/protected_object.h"

namespace Processor {

ProtectedObject::ProtectedObject() = default;

ProtectedObject::~ProtectedObject() = default;

}  // namespace Processor
