#pragma once
// The XFS processor (type 5): recognises XFS volumes with an internal log (versions 1 to 4; the
// host's V5 volumes are refused), reads the used blocks from each allocation group's free list
// and by-block free-space tree, and writes the label. Copied block by block, never resized or
// formatted. Every field on disk is big-endian.

#include <cstdint>

#include "fsproc/generic/no_resize_processor.h"

namespace resizer {

class XFSProcessor : public NoResizeFSProcessor {
 public:
  uint32_t GetType() const override { return kFsXfs; }
  void ReadSuperblock() override;
  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override;
  void GetParameters(PartitionParameters& parameters) override;
  void SetVolumeLabel(const FormatParameters& format) override;

  uint16_t version = 0;
  uint32_t agCount = 0;
  uint32_t agBlocks = 0;
  uint32_t agBlockLog = 0;
  uint32_t logStart = 0;
  uint32_t logBlocks = 0;
  uint32_t usedEndBlocks = 0;

 protected:
  void BuildBlockMap() override;

 private:
  void CheckVersion(const uint8_t* super) const;
  void CheckGeometry(const uint8_t* super) const;
  // Returns the group's length in blocks.
  uint32_t ReadGroup(uint32_t group);
  void FreeListedBlocks(uint32_t group, uint32_t first, uint32_t last);
  class TreeWalk;
  void MarkFree(uint64_t first, uint64_t count);
  void ReadBlock(uint32_t group, uint32_t block, uint8_t* buffer);
};

void RegisterXFSProcessor();

}  // namespace resizer
