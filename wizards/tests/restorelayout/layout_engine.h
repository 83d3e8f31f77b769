#pragma once
// A scripted engine with a small model of two disks for the whole-disk layout: a source disk's
// partitions walked by the partition cursor, one pending restore operation placed on the target
// by a simple rule, the placements command 66 keeps, and the journal marks an undo step takes
// back. Every command is recorded as the scripted engine records it.

#include <cstdint>
#include <vector>

#include "operations/tests/scripted_engine.h"

namespace layouttest {

struct ModelPartition {
  intptr_t handle = 0;
  uint32_t size = 0;
  uint8_t type = 0x83;
  int32_t fsKind = 4;
  bool primary = true;
  uint32_t smallest = 1;
  uint32_t largest = 0xFFFFFFFF;  // further limited by the target's room
  // The engine can restore it with file-system handling.
  bool handled = true;
};

struct ModelDisk {
  intptr_t handle = 0;
  uint32_t lastSector = 0;
  int32_t lastHead = 15;
  int32_t sectorsPerTrack = 63;
  bool writable = true;
  std::vector<ModelPartition> partitions;
};

// A restore operation kept by command 66.
struct Placement {
  intptr_t source = 0;
  uint32_t start = 0;
  uint32_t size = 0;
  bool operator==(const Placement&) const = default;
};

class LayoutEngine : public DaProcessor::testing::ScriptedEngine {
 public:
  int Command(int code, intptr_t value) override;
  intptr_t Query(int id) override;

  std::vector<ModelDisk> disks;
  // Placements of the journal, with a mark as a placement of source -1.
  std::vector<Placement> journal;
  // The next `refusals` placements of partition `refused` fail with `refusalError`.
  intptr_t refused = 0;
  int refusals = 0;
  int32_t refusalError = 5;
  // Sectors the engine leaves unused when it chooses a partition's size itself.
  uint32_t chosenSlack = 0;
  // The detail value of query 250 after a refusal.
  static constexpr intptr_t kRefusalDetail = 77;

  // The kept placements (marks left out).
  std::vector<Placement> placements() const;
  int undos = 0;
  int marks = 0;

 private:
  const ModelDisk* disk(intptr_t handle) const;
  const ModelPartition* partition(intptr_t handle) const;
  uint32_t startOnSource(intptr_t handle) const;
  int32_t indexOf(intptr_t handle) const;
  void step();
  void recompute();

  intptr_t selectedDisk = 0;
  intptr_t cursorDisk = 0;
  intptr_t entry = 0;
  struct Pending {
    bool open = false;
    intptr_t source = 0;
    intptr_t target = 0;
    int32_t fsKind = 0;
    uint32_t start = 0;
    uint32_t size = 0;
    bool sizeGiven = false;
    bool refusedNow = false;
    bool placed = false;
    int32_t error = 0;
  } pending;
};

}  // namespace layouttest
