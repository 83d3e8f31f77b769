#pragma once
// RestoreItemInfo: what the restore-image wizard knows of one partition being restored: where it
// comes from in the archive, which local partition or free region takes it, the file system it
// gets and the placement the user chose. The wizard keeps one per restored partition, the one
// being edited first. Engine handles are the engine's own values, never pointers into its model.

#include <cstdint>

struct RestoreItemInfo {
  // Not 0 when the source is an allocated partition, which the wizard locked.
  int32_t sourceLocked = 0;
  intptr_t sourceDisk = 0;
  uint32_t sourceStart = 0;
  intptr_t sourcePartition = 0;
  // The source's file-system kind (0 to 10); after the target is built, the pending one.
  int32_t fsKind = 0;
  // The target partition the wizard locked, or 0.
  intptr_t lockedTarget = 0;
  // The file-system kind the fit tests place the source with.
  int32_t fitFsKind = 0;
  // The engine's current partition once the source is recorded.
  intptr_t sourceObject = 0;
  int32_t letter = 0;
  // 1 when letter is 'C' to 'Z'.
  int32_t letterMode = 0;
  int32_t primary = 0;
  int32_t active = 0;
  // The engine fixed the primary flag when the kind page was left.
  uint8_t primaryFixed = 0;
  // A primary, not active placement is impossible: it comes out active.
  uint8_t primaryBlocked = 0;
  uint64_t freeBefore = 0;
  uint64_t size = 0;
  intptr_t targetPartition = 0;
};
