#pragma once
// The block bitmap of one directory index: bit i of the index's $BITMAP stands for INDX block i.
// Made for a single allocation or release of a block and discarded afterwards.

#include <cstdint>
#include <string_view>

#include "fsdrivers/ntfs/ntfs_bitmap.h"

namespace ntfs {

class IndexBufferAllocator : public Bitmap {
 public:
  IndexBufferAllocator(NTFSDriver& volume, BaseFileRecord* record, std::u16string_view name,
                       uint32_t vcns_per_block);
  ~IndexBufferAllocator() override;

  uint32_t VcnsPerBlock() const { return vcns_per_block_; }

 private:
  uint32_t vcns_per_block_;
};

}  // namespace ntfs
