#pragma once
// The raw sector processor (type 0): a region whose file system is not recognised, or any copy
// the caller wants sector by sector. It copies every sector of the region, converts between
// sector sizes, copies overlapping regions on one disk safely, wipes the signatures of an old
// file system when asked to format, and keeps the placement fields of a FAT, HPFS or NTFS boot
// sector right when such a partition is moved as raw sectors.

#include <cstdint>

#include "fsproc/generic/fs_processor.h"

namespace resizer {

class SectorWriter;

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

 private:
  void FitSource(const FSProcessor& source);
  // Geometry at offset 24 and hidden sectors at offset 28 of a boot sector being written.
  void PatchBootSector(uint8_t* sector, uint32_t hidden) const;
  void FixSectorZero();
  void FixBackupBootSector(const uint8_t* sectorZero);
  void CopyBackwards(FSProcessor& source, uint8_t* buffer, uint32_t capacity);
  void CopyForwards(FSProcessor& source, uint8_t* buffer, uint32_t capacity, uint32_t unit);
  void CopyIntoSmallerSectors(FSProcessor& source, SectorWriter& writer);
  void CopyIntoLargerSectors(FSProcessor& source, SectorWriter& writer);
  void FollowTrackedSectors(const FSProcessor& source);
};

// Fills the factory's slot 0; the disk engine does it at its first start, tests and tools
// before they open partitions.
void RegisterNoFSProcessor();

}  // namespace resizer
