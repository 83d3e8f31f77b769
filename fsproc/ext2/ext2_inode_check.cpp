// The check of one i-node during the load: its fields by type, its block lists against the
// bitmaps built so far, and, in a full load, its directory entries, which count references for
// the link-count check.

#include <cstring>

#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

using namespace ext2;

namespace {

const char kInvalidInodeNumber[] = "\001Internal error: invalid number of inode to be processed";

[[noreturn]] void Corrupted() { throw Error(kInodeCorrupted); }

struct WalkResult {
  uint32_t blocks = 0;      // data, indirect and the extended-attribute block
  uint32_t dataBlocks = 0;  // data blocks only
};

// One i-node's block lists, marked in the volume's bitmaps as they are walked.
class InodeBlockWalk {
 public:
  InodeBlockWalk(Ext2fsProcessor& volume, const uint8_t* inode, bool fast, bool orphan)
      : volume_(volume),
        inode_(inode),
        fast_(fast),
        orphan_(orphan),
        directory_(InodeType(inode) == kTypeDirectory),
        symlink_(InodeType(inode) == kTypeSymlink),
        buffer_(volume.sectorSize, volume.BlockBytes()) {}

  // A fast symbolic link keeps its target in the pointers: only its attribute block is walked.
  WalkResult RunAttributeOnly() {
    WalkAttributeBlock();
    return result_;
  }

  WalkResult Run() {
    const uint32_t unit = volume_.BlockBytes() / 512;
    if (Get32(inode_, kBlocks) % unit != 0) Corrupted();
    for (uint32_t i = 0; i < kBlockPointers; ++i)
      if (InodeBlock(inode_, i) >= volume_.blockCount) Corrupted();
    WalkAttributeBlock();
    for (uint32_t i = 0; i < kDirectBlocks; ++i) Walk(InodeBlock(inode_, i), 0);
    for (uint32_t level = 1; level <= 3; ++level)
      Walk(InodeBlock(inode_, kDirectBlocks + level - 1), level);
    return result_;
  }

 private:
  void WalkAttributeBlock() {
    const uint32_t block = Get32(inode_, kFileAcl);
    if (block == 0) return;
    if (!(volume_.features & kExtendedAttributes)) Corrupted();
    if (block >= volume_.blockCount) throw Error(kInvalidBlockList);
    ++result_.blocks;
    if (volume_.eaBlocks.Test(block)) return;  // shared with an i-node met before
    if (volume_.BlockBitmap.Test(block) || volume_.BlockBitmap2.Test(block))
      throw Error(kInvalidBlockList);
    volume_.BlockBitmap.Set(block);
    volume_.eaBlocks.Set(block);
    ++volume_.usedDataBlocks;
  }

  uint64_t Span(uint32_t level) const {
    uint64_t span = 1;
    for (uint32_t i = 0; i < level; ++i) span *= volume_.addressesPerBlock;
    return span;
  }

  void Walk(uint32_t block, uint32_t level) {
    if (block == 0) {
      logical_ += Span(level);
      holeSeen_ = true;
      return;
    }
    if (block >= volume_.blockCount || volume_.BlockBitmap.Test(block) ||
        volume_.BlockBitmap2.Test(block))
      throw Error(kInvalidBlockList);
    ++result_.blocks;
    ++volume_.usedDataBlocks;
    if (block > volume_.highestUsedBlock) volume_.highestUsedBlock = block;
    if (orphan_) volume_.orphanBlocks.Set(block);
    if (level > 0) {
      volume_.BlockBitmap2.Set(block);
      std::vector<uint32_t> entries(volume_.addressesPerBlock);
      volume_.ReadBlocksThroughJournal(block, 1, buffer_.data());
      for (uint32_t i = 0; i < volume_.addressesPerBlock; ++i)
        entries[i] = Get32(buffer_.data(), 4 * i);
      for (const uint32_t entry : entries) Walk(entry, level - 1);
      return;
    }
    volume_.BlockBitmap.Set(block);
    ++result_.dataBlocks;
    if (directory_) {
      volume_.BlockBitmap2.Set(block);
      if (holeSeen_) throw Error(kDirectoryCorrupted);
      if (!fast_) ParseDirectoryBlock(block, logical_ == 0);
    } else if (symlink_ && logical_ == 0 && !fast_ && !(volume_.flags & kBadSymlink)) {
      CheckSymlinkTarget(block);
    }
    ++logical_;
  }

  void CheckSymlinkTarget(uint32_t block) {
    volume_.ReadBlocksThroughJournal(block, 1, buffer_.data());
    const uint32_t size = Get32(inode_, kSize);
    const void* zero = std::memchr(buffer_.data(), 0, size + 1);
    if (zero != buffer_.data() + size) volume_.flags |= kBadSymlink;
  }

  void ParseDirectoryBlock(uint32_t block, bool first) {
    volume_.ReadBlocksThroughJournal(block, 1, buffer_.data());
    const uint8_t* data = buffer_.data();
    const uint32_t blockBytes = volume_.BlockBytes();
    uint32_t entry = 0;
    for (uint32_t offset = 0; offset < blockBytes; ++entry) {
      const uint32_t left = blockBytes - offset;
      if (left < 8) throw Error(kDirectoryCorrupted);
      const uint32_t number = Get32(data, offset);
      const uint32_t length = Get16(data, offset + 4);
      const uint32_t nameLength = data[offset + 6];
      const uint8_t* name = data + offset + 8;
      if (length < nameLength + 8 || length > left || length % 4 != 0 ||
          number > volume_.inodeCount)
        throw Error(kDirectoryCorrupted);
      if (first && entry < 2) {
        const uint32_t dots = entry + 1;
        if (nameLength != dots || std::memcmp(name, "..", dots) != 0)
          throw Error(kDirectoryCorrupted);
      }
      if (number != 0) CountReference(number - 1, name, nameLength, first && entry < 2);
      offset += length;
    }
  }

  void CountReference(uint32_t target, const uint8_t* name, uint32_t nameLength, bool dots) {
    const bool used = volume_.usedInodes.Test(target);
    if (nameLength == 0 || (!used && !volume_.orphansToDelete.Contains(target)))
      throw Error(kDirectoryCorrupted);
    for (uint32_t i = 0; i < nameLength; ++i)
      if (name[i] == '/' || name[i] == 0) throw Error(kDirectoryCorrupted);
    if (orphan_) {
      if (!dots) throw Error(kDirectoryCorrupted);
      return;
    }
    if (!used) return;  // an orphan to delete has no counter
    const uint32_t rank = volume_.usedInodeIndex->CountSetBits(0, target);
    const uint32_t counter = volume_.linkCounts.Get(rank);
    if (counter >= kLinkOffset) throw Error(kInconsistentLinkCount);
    volume_.linkCounts.Set(rank, counter + 1);
  }

  Ext2fsProcessor& volume_;
  const uint8_t* inode_;
  bool fast_;
  bool orphan_;
  bool directory_;
  bool symlink_;
  AlignedSectors buffer_;
  uint64_t logical_ = 0;
  bool holeSeen_ = false;
  WalkResult result_;
};

uint64_t CeilBlocks(uint64_t bytes, uint32_t blockBytes) {
  return (bytes + blockBytes - 1) / blockBytes;
}

}  // namespace

void Ext2fsProcessor::CheckInode(uint32_t index, const uint8_t* inode, bool fast) {
  // 1-2. Range, link count and the i-node bitmap.
  if (index >= inodeCount) throw Error(kInvalidInodeNumber);
  const uint32_t links = Get16(inode, kLinks);
  if (links > kLinkOffset) Corrupted();
  const bool reserved = index < reservedInodes;
  bool orphan = false;
  if (links != 0 || reserved) {
    if (!usedInodes.Test(index)) throw Error(kInodeBitmapCorrupted);
  } else {
    if (usedInodes.Test(index)) throw Error(kInodeBitmapCorrupted);
    if (!orphansToDelete.Contains(index)) return;
    orphan = true;
  }

  // 3. References met so far against the links, offset so that the final value is 32000.
  if (!fast && !orphan) {
    const uint32_t rank = usedInodeIndex->CountSetBits(0, index);
    const uint32_t references = linkCounts.Get(rank);
    if (references > links) throw Error(kInconsistentLinkCount);
    linkCounts.Set(rank, references - links + kLinkOffset);
  }

  // 4. Reserved i-nodes.
  const uint32_t type = InodeType(inode);
  const uint32_t unit = BlockBytes() / 512;
  const bool isJournal = index == journalInode;
  if (index == kRootIndex) {
    if (type != kTypeDirectory || links == 0) Corrupted();
  } else if (isJournal) {
    if (type != kTypeRegular || links == 0) Corrupted();
    if (reserved && Get32(inode, kFileAcl) != 0) Corrupted();
  } else if (reserved) {
    const bool hasBlocks = Get32(inode, kBlocks) != 0;
    if (!hasBlocks && (index == 4 || Get16(inode, kMode) == 0)) return;
    if (!hasBlocks || index == 7) Corrupted();
    if (index == kBadBlockIndex && Get32(inode, kFileAcl) != 0) Corrupted();
    const WalkResult walked = InodeBlockWalk(*this, inode, fast, false).Run();
    if (index == kBadBlockIndex) {
      badBlocks = walked.dataBlocks;
      usedDataBlocks -= walked.blocks;
      if (Get32(inode, kBlocks) / unit != walked.dataBlocks) throw Error(kInvalidBlockList);
      return;
    }
    if (Get32(inode, kBlocks) / unit != walked.blocks) throw Error(kInvalidBlockList);
    return;
  }

  // 5. Root, journal and ordinary i-nodes.
  if ((!orphan && Get32(inode, kDtime) != 0) || Get32(inode, kFaddr) != 0 || inode[kFrag] != 0 ||
      inode[kFsize] != 0)
    Corrupted();
  const bool counted = !orphan;
  const uint32_t size = Get32(inode, kSize);
  switch (type) {
    case kTypeBlockDevice:
    case kTypeCharDevice:
    case kTypeFifo:
    case kTypeSocket: {
      if (counted) {
        const size_t slot = type == kTypeBlockDevice  ? kBlockDevices
                            : type == kTypeCharDevice ? kCharDevices
                            : type == kTypeFifo       ? kFifos
                                                      : kSockets;
        ++unixCounts[slot];
      }
      return;
    }
    case kTypeSymlink: {
      if (counted) ++unixCounts[kSymlinks];
      if (size == 0) flags |= kBadSymlink;
      // The attribute block does not make a fast link slow.
      const uint32_t attributeUnits = Get32(inode, kFileAcl) != 0 ? unit : 0;
      if (Get32(inode, kBlocks) > attributeUnits) {
        if (InodeBlock(inode, 0) == 0 || size >= BlockBytes()) flags |= kBadSymlink;
        break;
      }
      const auto* target = inode + kBlockArray;
      const void* zero = std::memchr(target, 0, 60);
      if (size > 59 || zero != target + size) flags |= kBadSymlink;
      const WalkResult walked = InodeBlockWalk(*this, inode, fast, orphan).RunAttributeOnly();
      if (Get32(inode, kBlocks) / unit != walked.blocks) throw Error(kInvalidBlockList);
      return;
    }
    case kTypeRegular:
      if (counted && !reserved) ++fileCount;
      if (counted) unixCounts[kExtraLinks] += links - 1;
      break;
    case kTypeDirectory:
      if (size == 0 || size % BlockBytes() != 0 || Get32(inode, kDirAcl) != 0) Corrupted();
      if (counted) ++directoryCount;
      break;
    default:
      Corrupted();
  }

  // 6. The block lists.
  const WalkResult walked = InodeBlockWalk(*this, inode, fast, orphan).Run();
  if (Get32(inode, kBlocks) / unit != walked.blocks) throw Error(kInvalidBlockList);
  if (type == kTypeRegular) {
    const uint64_t fullSize = uint64_t{Get32(inode, kDirAcl)} << 32 | size;
    if (Get32(inode, kDirAcl) != 0) largeFileSeen = 1;
    if (isJournal) {
      journalBlocks = static_cast<uint32_t>(CeilBlocks(fullSize, BlockBytes()));
      journalAllocated = walked.blocks;
    } else if (counted) {
      fileBytes += fullSize;
    }
  } else if (type == kTypeDirectory && walked.dataBlocks != CeilBlocks(size, BlockBytes())) {
    throw Error(kInvalidFileSize);
  }
}

}  // namespace resizer
