#pragma once
// FXVCloneLayout: where and how large every partition of the clone's source disk becomes on the
// target disk, and the copy operations that put them there, queued in the engine's journal behind
// mark 258. Sizes are kept, scaled to the target disk (with trials behind mark 259 that the engine
// judges), or read back from the target after the user resized a partition by hand. It works on
// the mover wizard's records (one per partition, and per free region when sizes are kept, in disk
// order); the wizard owns it and the records.
//
// Sizes are the engine's 32-bit sector counts; sums and products are taken in 64 bits and checked
// against 0xFFFFFFFF. runLayout is called on the GUI thread and runs computeLayout on a worker
// thread while the GUI keeps dispatching; the other operations run on whichever thread drives the
// engine at that moment (the wizard is modal and busy meanwhile).

#include <cstdint>

#include "wizards/layout/size_distribution.h"

class FXVMoverWizard;

// What a layout step reports.
struct FXVCloneLayoutStatus {
  enum : int32_t {
    Success = 1,
    // Does not fit, also: no trial left.
    NoFit = 2,
    // The engine refused an operation.
    Refused = 3,
    // The source disk has no entry.
    EmptySource = 5,
  };
  int32_t status = 0;
  // The engine's error code (query 116) of the last copy or refused entry.
  int32_t error = 0;
  // NoFit: the sum of the fixed sizes; Refused from the copies: query 250; Refused from the
  // collection: the number of records done.
  int32_t detail = 0;
};

class FXVCloneLayout {
 public:
  // The wizard whose records, journal marks and application the layout uses; not owned.
  explicit FXVCloneLayout(FXVMoverWizard& wizard);

  // The disks the layout copies from and to (engine handles).
  void setDisks(intptr_t source, intptr_t target);
  intptr_t sourceDisk() const { return source; }
  intptr_t targetDisk() const { return target; }

  // Replaces the records with the entries of fromDisk: partitions with the bounds of a copy onto
  // toDisk (or, on the same disk, of the partition itself), and free regions when includeFree.
  void collectPartitions(ResizeRecords& records, int32_t& count, intptr_t fromDisk,
                         intptr_t toDisk, bool includeFree, FXVCloneLayoutStatus& status);
  // Collects the source disk's entries and gives them their sizes: kept, or the target's
  // capacity shared in proportion to the source sizes in whole cylinders.
  bool fitLayout(bool scaled, FXVCloneLayoutStatus& status);
  // Queues one copy per partition record onto the target disk, each at the end of the entries
  // before it; free regions leave their gaps.
  void queueCopies(FXVCloneLayoutStatus& status);
  // The whole computation with its trials; runs on a worker thread.
  bool computeLayout(bool scaled, FXVCloneLayoutStatus& status);
  // computeLayout on the application's worker thread inside its busy state, behind mark 258;
  // on failure the mark's group is taken out again. GUI thread.
  bool runLayout(bool scaled, FXVCloneLayoutStatus& status);
  // After a resize by hand on the target disk: the copies queued again from the source
  // partitions with the places and sizes the target now shows. GUI thread.
  void reapplyManualLayout(FXVCloneLayoutStatus& status);

 private:
  // The engine's cylinder of the selected disk, in sectors (1 when the geometry is unknown).
  static uint32_t currentUnit();
  // Reads one partition entry into a new record; false (status set) when the engine refuses it.
  bool collectPartition(ResizePartitionInfo& record, intptr_t fromDisk, intptr_t toDisk,
                        int32_t done, FXVCloneLayoutStatus& status);
  // The trial loop of computeLayout, with the journal on and the source disk selected.
  void runTrials(bool scaled, uint64_t sourceCapacity, uint64_t targetCapacity,
                 FXVCloneLayoutStatus& status);

  FXVMoverWizard& wizard;
  intptr_t source = 0;
  intptr_t target = 0;
};
