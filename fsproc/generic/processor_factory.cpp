#include "fsproc/generic/processor_factory.h"

#include <array>
#include <atomic>

namespace resizer {

namespace {

// Atomic slots: registration normally ends before the first creation, but a late registrar
// must not race with a probe on another thread.
std::array<std::atomic<FSProcessorCreator>, kFsTypeCount> creators{};

}  // namespace

void SetFSProcessorCreator(uint32_t code, FSProcessorCreator creator) {
  if (code >= kFsTypeCount) throw InvalidFileSystem();
  creators[code].store(creator, std::memory_order_release);
}

std::unique_ptr<FSProcessor> CreateFSProcessor(int64_t code) {
  if (code < 0 || code >= int64_t{kFsTypeCount}) throw InvalidFileSystem();
  FSProcessorCreator creator = creators[code].load(std::memory_order_acquire);
  if (!creator) throw InvalidFileSystem();
  return creator();
}

}  // namespace resizer
