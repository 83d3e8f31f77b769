#pragma once
// The raw sector processor (type 0): a region whose file system is not recognised, or any copy
// the caller wants sector by sector. It copies every sector of the region, converts between
// sector sizes, copies overlapping regions on one disk safely, wipes the signatures of an old
// file system when asked to format, and keeps the placement fields of a FAT, HPFS or NTFS boot
// sector right when such a partition is moved as raw sectors.

#include <cstdint>
#include <memory>

#include "fsproc/generic/fs_processor.h"

namespace resizer {

class NoFSProcessor : public FSProcessor {
 public:
  NoFSProcessor();

  uint32_t GetType() const override { return kFsNone; }
  void ReadSuperblock() override;
  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override;
  void CreateSnapshot() override;
  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override;
  void Resize(FSProcessor& source) override;
  void Format() override;
  void UpdateBootData(const FormatParameters& format) override;
  void SetParameters(const PartitionParameters& parameters) override;
  void GetBitmap(Bitmap& used) override;

  uint8_t fixBootSector = 0;   // patch sector 0's geometry and hidden sectors after a copy
  uint32_t hiddenSectors = 0;  // startSector minus the format record's hiddenBase
};

// Fills the factory's slot 0; the disk engine does it at its first start, tests and tools
// before they open partitions.
void RegisterNoFSProcessor();

}  // namespace resizer
