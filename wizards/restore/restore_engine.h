#pragma once
// The restore wizard's calls of the disk engine: commands and queries by number, and the ids of
// the values it reads that have no name of their own in the engine's tables.

#include <cstdint>
#include <memory>
#include <vector>

#include "disk/da_ids.h"
#include "diskadmin/da_items.h"
#include "operations/engine_seam.h"

namespace restore {

inline int command(int code, intptr_t value) { return DaProcessor::Engine().Command(code, value); }
inline intptr_t query(int id) { return DaProcessor::Engine().Query(id); }
inline bool isPartitionKind(int32_t kind) { return kind >= 7 && kind <= 12; }
inline bool isDiskKind(int32_t kind) { return kind >= 2 && kind <= 5; }
// A walk of the engine's partitions ends well before this many steps.
inline constexpr int kMostSteps = 1 << 16;

// The engine handle of a disk item's disk, or of the disk a holder lies on; else 0.
inline intptr_t diskHandle(const FXVBrowserItem* item) {
  if (const auto* disk = daItemAs<FXVDaDisk>(item)) return disk->disk;
  if (const auto* holder = daItemAs<FXVDaHolder>(item)) return holder->disk;
  return 0;
}

// The partitions and free regions of a disk in disk order (extended tables left out), as items of
// the engine's objects; the engine's selection is kept.
std::vector<std::unique_ptr<FXVBrowserItem>> diskEntries(intptr_t computer, intptr_t disk);
// The computer and disk of a disk or holder item; 0 for others.
intptr_t computerHandle(const FXVBrowserItem* item);

}  // namespace restore
