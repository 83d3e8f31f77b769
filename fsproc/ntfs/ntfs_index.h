#pragma once
// Directory indexes ($INDEX_ROOT, $INDEX_ALLOCATION and $BITMAP of one name): the consistency
// check of the scan, with the 4 KiB leaf blocks of two-level indexes queued on the processor and
// verified later in sector order, and a walk over every entry for lookups by name.

#include <cstdint>
#include <functional>
#include <vector>

#include "fsproc/generic/bitmap.h"
#include "fsproc/ntfs/ntfs_stored_runlist.h"

namespace resizer {

class AttributeEnumerator;
class NTFSProcessor;

class NTFSIndex {
 public:
  using EntryCallback = std::function<void(const uint8_t* entry)>;

  explicit NTFSIndex(NTFSProcessor& processor);

  // Checks root, an $INDEX_ROOT of the open file; with readBlocks, also the blocks it names.
  void Check(AttributeEnumerator& file, const uint8_t* root, bool readBlocks);
  // Calls back for every entry but the end entries, in the root and every in-use block.
  void ForEachEntry(AttributeEnumerator& file, const uint8_t* root, const EntryCallback& callback);
  // Verifies the queued leaf blocks.
  void FlushDeferred();

 private:
  struct Layout {
    uint32_t blockBytes = 0;
    uint32_t blockSectors = 0;
    uint32_t step = 0;        // VCNs per block
    uint32_t vcnSectors = 0;  // sectors per VCN
  };
  Layout CheckRoot(const uint8_t* root, std::vector<uint32_t>& subnodes, bool& large,
                   const EntryCallback* callback);
  void LoadAllocation(AttributeEnumerator& file, const uint8_t* root, const Layout& layout);
  // Reads block vcn into buffer_ through the allocation's runlist.
  void ReadBlock(uint32_t vcn, const Layout& layout);
  // Checks the block in buffer_ (update sequence already applied) and collects its subnodes.
  bool CheckBlock(uint8_t* block, uint32_t vcn, const Layout& layout,
                  std::vector<uint32_t>& subnodes, const EntryCallback* callback);
  void AddStatistic(uint32_t blockSectors);
  bool ContiguousSector(uint32_t vcn, const Layout& layout, uint32_t& sector) const;

  NTFSProcessor& processor_;
  StoredRunlist allocation_;
  Bitmap inUse_;
  uint32_t blockCount_ = 0;
  std::vector<uint8_t> buffer_;
  bool counting_ = false;  // blocks add to the index statistics
};

}  // namespace resizer
