#pragma once
// The processor factory: one creator slot per file-system type code. The table starts empty;
// each processor's registrar fills its slot at start-up, before any processor is created, so a
// type whose registrar did not run cannot be created and the probe passes over it.

#include <cstdint>
#include <memory>

#include "fsproc/generic/fs_processor.h"

namespace resizer {

// Returns a new processor of one class with all defaults.
using FSProcessorCreator = std::unique_ptr<FSProcessor> (*)();

// Stores creator in the slot of type code (null empties it). A code outside the table is
// "Invalid format".
void SetFSProcessorCreator(uint32_t code, FSProcessorCreator creator);

// A new processor of type code, owned by the caller. A code outside 0..10 or an empty slot
// throws InvalidFileSystem.
std::unique_ptr<FSProcessor> CreateFSProcessor(int64_t code);

}  // namespace resizer
