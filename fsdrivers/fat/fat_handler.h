#pragma once
// The two ways of reaching the allocation table. FAT12 entries straddle sector boundaries, so the
// FAT12 handler holds the whole active FAT as one block; FAT16/32 entries never do, so their
// handler holds one FAT sector at a time and cuts runs and searches at its end.

#include <cstdint>

#include "fsdrivers/fat/fat_driver.h"

class FATDriver::FAT12Handler : public FATDriver::FATHandler {
 public:
  explicit FAT12Handler(FATDriver& driver) : FATHandler(driver) {}

  bool GetRun(Run& run) override;
  bool FindFreeRun(Run& run) override;
  void SetEntry(uint32_t cluster, uint32_t value) override;
  uint32_t CountFree() override;
  uint32_t GetEntry(uint32_t cluster) override;

 private:
  uint8_t* Table();

  bool loaded_ = false;
  BlockRef table_;
};

template <class Entry, uint32_t kMask>
class FATDriver::FATXXHandler : public FATDriver::FATHandler {
 public:
  explicit FATXXHandler(FATDriver& driver)
      : FATHandler(driver), entries_per_sector_(driver.sector_size / sizeof(Entry)) {}

  bool GetRun(Run& run) override;
  bool FindFreeRun(Run& run) override;
  void SetEntry(uint32_t cluster, uint32_t value) override;
  uint32_t CountFree() override;
  uint32_t GetEntry(uint32_t cluster) override;

 private:
  // Makes the FAT sector of the cluster the cached one.
  void Load(uint32_t cluster);
  // One past the last cluster whose entry lies in the cached sector, within the range.
  uint32_t PieceEnd(uint32_t cluster) const;
  uint32_t Value(uint32_t cluster) const;

  uint32_t entries_per_sector_;
  int64_t cached_sector_ = -1;
  BlockRef sector_;
};
