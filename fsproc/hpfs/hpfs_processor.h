#pragma once
// The HPFS processor (type 7): recognises an HPFS volume and reports its size, label and serial
// number. Every operation that would load or write the volume is refused, so callers handle HPFS
// partitions as raw sectors. One processor serves one call on one thread.

#include <cstdint>

#include "fsproc/generic/fs_processor.h"

namespace resizer {

class HPFSProcessor : public FSProcessor {
 public:
  uint32_t GetType() const override { return kFsHpfs; }
  void ReadSuperblock() override;
  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override;
  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override;
  void Resize(FSProcessor& source) override;
  void Format() override;
  void GetBitmap(Bitmap& used) override;

 private:
  void ReadBootSector();
  void ReadSuperblockSectors();
};

void RegisterHPFSProcessor();

}  // namespace resizer
