#include "core/thread_safe.h"

namespace Processor {

ThreadSafe::ThreadSafe() = default;

ThreadSafe::~ThreadSafe() = default;

void ThreadSafe::Destroy() { delete this; }

}  // namespace Processor
