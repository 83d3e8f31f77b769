#pragma once
// The JFS processor (type 2): recognises a JFS volume laid out as data blocks, fsck area and
// inline log, checks that the log holds no unfinished transactions, and reads the used blocks
// from the block map's dmaps. Copied block by block, never resized or formatted.

#include <cstdint>

#include "fsproc/generic/no_resize_processor.h"

namespace resizer {

class JFSProcessor : public NoResizeFSProcessor {
 public:
  uint32_t GetType() const override { return kFsJfs; }
  void ReadSuperblock() override;
  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override;
  void GetParameters(PartitionParameters& parameters) override;

  uint32_t agSize = 0;
  uint32_t logAddress = 0;
  uint32_t logLength = 0;
  uint32_t fsckAddress = 0;
  uint32_t fsckLength = 0;

 protected:
  void BuildBlockMap() override;

 private:
  void CheckSuperblockSizes(const uint8_t* super);
  void CheckLog();
  void CheckLogPages(uint32_t pages);
  // Reads count 4096-byte pages from the byte offset of the volume.
  void ReadPages(uint64_t byteOffset, uint32_t count, uint8_t* buffer);
  uint32_t CheckMapInode();
  uint32_t ReadControlPageFree();
  void ReadDmap(const uint8_t* dmap);
};

void RegisterJFSProcessor();

}  // namespace resizer
