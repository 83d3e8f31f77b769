#pragma once
// The "$I30" index of one NTFS directory: the root value kept in a copy, the INDX blocks of
// $INDEX_ALLOCATION kept in a cache for the index's life, and the B-tree operations on them
// (search, enumeration in collation order, insertion with splits, removal with the predecessor
// and the collapse of emptied blocks). Every change is written through at once.
//
// Owned by its directory object and used under the volume's operation lock; a cursor is valid
// only until the index next changes.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fsdrivers/ntfs/ntfs_holders.h"
#include "fsdrivers/ntfs/ntfs_index_entry.h"

namespace ntfs {

class NTFSDriver;
class BaseFileRecord;
class Index;

// The VCN that stands for the root node.
inline constexpr uint64_t kRootVcn = ~uint64_t{0};
// Sizes of the empty root value and of a root that only points at block 0.
inline constexpr uint32_t kEmptyRootSize = 48;
inline constexpr uint32_t kBlockRootSize = 56;
// The node header lies at this offset of an INDX block.
inline constexpr uint32_t kBlockNodeOffset = resizer::ntfs_fields::kBlockHeader;

// A place in the tree: the node (root or block) and an entry in it; no position when entry is
// null.
struct IndexPosition {
  uint64_t vcn = kRootVcn;
  uint8_t* node = nullptr;
  uint8_t* entry = nullptr;

  explicit operator bool() const { return entry != nullptr; }
  bool InRoot() const { return vcn == kRootVcn; }
};

// How block numbers, VCNs and byte offsets of one index relate. VCNs count clusters when a block
// is at least a cluster, else 512-byte units; the root's byte then holds minus log2 of the block
// size.
struct IndexGeometry {
  uint32_t block_size = 0;
  uint32_t vcn_bytes = 0;
  uint32_t vcns_per_block = 0;

  uint64_t VcnOfBlock(uint64_t block) const { return block * vcns_per_block; }
  uint64_t BlockOfVcn(uint64_t vcn) const { return vcn / vcns_per_block; }
  uint64_t OffsetOfVcn(uint64_t vcn) const { return vcn * vcn_bytes; }
};

// From a root value's block size and clusters-per-block byte on a volume of cluster_size
// clusters; 13 when they describe no layout or disagree with the volume.
IndexGeometry GeometryFromRoot(uint32_t block_size, uint8_t clusters_per_block,
                               uint32_t cluster_size);
// The byte a new root records for the volume's index blocks.
uint8_t ClustersPerBlockByte(uint32_t block_size, uint32_t cluster_size);

class IndexCursor {
 public:
  explicit IndexCursor(Index& index) : index_(&index) {}

  // Moves to the next keyed entry in collation order (the first from no position); false, and
  // no position, after the last.
  bool Next();
  // Searches from the root; at the equal entry (true) or where the key belongs (false).
  bool Seek(const uint8_t* key);

  const IndexPosition& Position() const { return position_; }
  // The current entry, null at no position.
  uint8_t* Entry() const { return position_.entry; }
  Index& Owner() const { return *index_; }

 private:
  friend class Index;
  void DescendLeftmost();
  // Step 2 of the walk: the next position in order, keyed or not; false at the end.
  bool Advance();
  // Pushes the current position and stands on next, a node below it; 13 when the walk comes to
  // a block it has been in before (a loop or a block named twice).
  void MoveDown(const IndexPosition& next);

  Index* index_;
  IndexPosition position_;
  // Ancestors: each entry's subnode holds the next lower level.
  std::vector<IndexPosition> path_;
  std::set<uint64_t> visited_;
};

class Index {
 public:
  // A new, empty index in a record that has none, written at once.
  static std::unique_ptr<Index> Create(NTFSDriver& volume, BaseFileRecord* record,
                                       std::u16string_view name, uint32_t indexed_type,
                                       const std::vector<char16_t>& upcase);
  // The record's existing index; 13 when its root is missing or unusable.
  static std::unique_ptr<Index> Open(NTFSDriver& volume, BaseFileRecord* record,
                                     std::u16string_view name, const std::vector<char16_t>& upcase);
  ~Index();
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;

  // A cursor at the entry whose name collates equal to the search key's, or null.
  std::unique_ptr<IndexCursor> Find(const uint8_t* key);
  // A cursor at the first entry; 2 when the index holds no name.
  std::unique_ptr<IndexCursor> Begin();
  // A cursor at the inserted entry; 19 when the name is there already.
  std::unique_ptr<IndexCursor> Insert(const uint8_t* entry);
  void Remove(std::unique_ptr<IndexCursor> cursor);
  // Overwrites the entry at the position with one of the same length.
  void Replace(const IndexPosition& position, const uint8_t* entry);
  // Writes the empty 48-byte root.
  void ResetRoot();

  // Moving through the tree; 13 where the subnode flags of an entry and its node disagree.
  IndexPosition RootPosition();
  IndexPosition Child(const IndexPosition& position);
  IndexPosition Step(const IndexPosition& position);

  // The index's state, for checks.
  const std::vector<uint8_t>& RootCopy() const { return root_; }
  const IndexGeometry& Geometry() const { return geometry_; }
  // The node header of a block, read into the cache on first use.
  uint8_t* LoadBlock(uint64_t vcn);
  // Whether block bit is set in $BITMAP (false when there is none).
  bool IsBlockInUse(uint64_t block);
  // Bits of $BITMAP (0 when there is none).
  uint64_t BlockBitCount();

 private:
  Index(NTFSDriver& volume, BaseFileRecord* record, const std::vector<char16_t>& upcase,
        uint32_t indexed_type);
  friend class IndexCursor;

  int CompareWithKey(const uint8_t* entry, const uint8_t* key) const;
  // The first entry of a node, checked.
  IndexPosition FirstPosition(uint64_t vcn, uint8_t* node);
  void ReadRoot(std::u16string_view name);
  void WriteRoot();
  void SetRootSize(uint32_t size);

  void InsertAt(std::vector<IndexPosition>& path, IndexPosition position,
                std::vector<uint8_t> entry);
  std::vector<uint8_t> InsertIntoNode(std::vector<IndexPosition>& path, IndexPosition& position,
                                      std::vector<uint8_t> entry);
  void InsertIntoBlock(const IndexPosition& position, const uint8_t* entry);
  void InsertIntoRoot(const IndexPosition& position, const uint8_t* entry);
  // Grows the root in place for the entry; false when the record has no room for it.
  bool GrowRootInPlace(uint32_t entry_length);
  uint64_t MoveRootToBlock();
  std::vector<uint8_t> SplitBlock(std::vector<IndexPosition>& path, IndexPosition& position,
                                  const uint8_t* entry);
  void RemoveFromNode(const IndexPosition& position);
  // Puts the predecessor, with the subnode of the removed entry, in that entry's place.
  void ReplaceWithPredecessor(const uint8_t* removed, std::vector<uint8_t> predecessor);
  IndexPosition CollapseEmptyNode(std::vector<IndexPosition>& path, IndexPosition position);
  // The entry before a node's end entry, each entry checked to lie inside the node.
  uint8_t* LastKeyedEntry(uint8_t* node);

  // Blocks an insertion of length bytes at the position may take: one for each block that
  // splits, and one when the root, reached by a split or in a change already under way, has no
  // room left in its record and would move into a block (the first move undoes itself).
  uint32_t BlocksForInsert(const std::vector<IndexPosition>& path, const IndexPosition& position,
                           uint32_t length, bool under_way);
  // Whether the root can grow by length bytes in its record: grown, then shrunk back.
  bool RootHasRoom(uint32_t length);
  // Takes blocks until count are spare, so that a full volume refuses a change before anything
  // is changed (4 or 3, and no spare kept); AllocateBlock hands the spare ones out first. In a
  // change already under way a refusal would lose the entry, so there the blocks are only taken
  // as far as there are any.
  void ReserveBlocks(uint32_t count);
  // Frees the spare blocks that no split took.
  void FreeSpareBlocks() noexcept;
  // Frees the spare blocks when the outermost change that holds them ends, however it ends.
  class SpareBlocksGuard {
   public:
    explicit SpareBlocksGuard(Index& index) : index_(index) { ++index_.spare_holders_; }
    ~SpareBlocksGuard() {
      if (--index_.spare_holders_ == 0) index_.FreeSpareBlocks();
    }
    SpareBlocksGuard(const SpareBlocksGuard&) = delete;
    SpareBlocksGuard& operator=(const SpareBlocksGuard&) = delete;

   private:
    Index& index_;
  };

  void GetAllocation(bool create);
  void WriteBlock(uint64_t vcn);
  uint8_t* AllocateBlock(uint64_t& vcn);
  uint8_t* AllocateNewBlock(uint64_t& vcn);
  void FreeBlock(uint64_t vcn);
  void InitBlock(uint8_t* block, uint64_t vcn) const;

  NTFSDriver& volume_;
  BaseFileRecord* record_;
  AttributeHolder root_attribute_;
  std::vector<uint8_t> root_;
  AttributeHolder allocation_;
  std::map<uint64_t, std::vector<uint8_t>> blocks_;
  AttributeHolder bitmap_;
  // Blocks taken ahead of the splits of one change, or emptied by it, and the guards open on
  // them.
  std::vector<uint64_t> spare_blocks_;
  int spare_holders_ = 0;
  const std::vector<char16_t>& upcase_;
  uint32_t indexed_type_;
  std::u16string name_;
  IndexGeometry geometry_;
};

}  // namespace ntfs
