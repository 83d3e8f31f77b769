#pragma once
// Browser items made from the engine's state: each returns a new item owned by the caller, or
// null. All but CurrentPartitionHolder and FindPartitionByValue leave the engine's selection as
// they found it. Engine thread.

#include <cstdint>
#include <memory>

#include "core/string.h"
#include "operations/da_holder.h"

namespace DaProcessor {

// The engine's current entry (a partition or a block), else its disk, else its computer.
std::unique_ptr<DaHolder> CurrentPartitionHolder();
std::unique_ptr<DaHolder> HolderForComputer(uint32_t computer);
// Null unless the handle names a disk.
std::unique_ptr<DaHolder> HolderForDisk(uint32_t disk);
// The first partition of the selected disk for which query answers value; it stays selected.
std::unique_ptr<DaHolder> FindPartitionByValue(int query, intptr_t value);
std::unique_ptr<DaHolder> HolderForDriveLetter(char16_t letter);
// The partition that holds the path, through the computer directory's drive letters.
std::unique_ptr<DaHolder> HolderForPath(const char16_t* path);
std::unique_ptr<DaHolder> HolderForIdentifier(const Processor::String& identifier);

}  // namespace DaProcessor
