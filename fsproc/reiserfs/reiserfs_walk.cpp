// Loading a ReiserFS volume: the journal check, the bitmaps and the tree walk in rounds.

#include <algorithm>
#include <cstring>
#include <vector>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/reiserfs/reiserfs_processor.h"

namespace resizer {

namespace {

using namespace reiserfs;

const char kNotAllProcessed[] = "\001Internal error: not all blocks are processed";
const char kDescriptionMagic[] = "ReIsErLB";

// Key types as the two key versions code them.
enum class ItemType { kStatData, kIndirect, kOther };

ItemType TypeOf(const uint8_t* head, bool version1) {
  const uint32_t word = Get32(head, 12);
  if (!version1) {
    if (word == 0) return ItemType::kStatData;
    return word == 0xFFFFFFFE ? ItemType::kIndirect : ItemType::kOther;
  }
  switch (word >> 28) {
    case 0:
      return ItemType::kStatData;
    case 1:
      return ItemType::kIndirect;
    default:
      return ItemType::kOther;
  }
}

uint32_t RoundBlocks(uint32_t blockBytes) {
  return std::max<uint32_t>(1, kRoundBytes / (blockBytes + 4));
}

}  // namespace

void ReiserFSProcessor::CheckJournal() {
  AlignedSectors block(sectorSize, BlockBytes());
  ReadBlocks(JournalHeaderBlock(), 1, block.data());
  const uint32_t lastFlushed = Get32(block.data(), 0);
  const uint32_t firstUnflushed = Get32(block.data(), 4);
  if (firstUnflushed >= journalSize || lastFlushed == 0) return;
  ReadBlocks(JournalFirst() + firstUnflushed, 1, block.data());
  // A description block keeps its magic 12 bytes before the block end. One left over from a
  // transaction already flushed carries an older id and is not pending.
  const uint8_t* magic = block.data() + BlockBytes() - 12;
  const bool description = std::memcmp(magic, kDescriptionMagic, 8) == 0;
  if (description && Get32(block.data(), 4) != 0 && Get32(block.data(), 0) > lastFlushed) {
    throw Error(kUnfinishedJournal);
  }
}

void ReiserFSProcessor::ReadBitmaps() {
  const uint32_t b = BitsPerBitmap();
  usedMap.Allocate(blockCount);
  AlignedSectors block(sectorSize, BlockBytes());
  uint8_t* words = reinterpret_cast<uint8_t*>(usedMap.Words());
  const uint64_t storage = Bitmap::StorageBytes(blockCount);
  for (uint32_t k = 0; k < BitmapCount(); ++k) {
    ReadBlocks(BitmapBlock(k), 1, block.data());
    const uint64_t offset = uint64_t{k} * BlockBytes();
    std::memcpy(words + offset, block.data(), std::min<uint64_t>(BlockBytes(), storage - offset));
  }
  usedMap.Shrink(blockCount);
  const uint32_t fixedCount = metadataEnd + BitmapCount() - 1;
  if (Bitmap::CountSetBits(usedMap.Words(), 0, metadataEnd) != metadataEnd) {
    throw Error(kBlockBitmapCorrupted);
  }
  for (uint32_t k = 1; k < BitmapCount(); ++k) {
    if (!usedMap.Test(k * b)) throw Error(kBlockBitmapCorrupted);
    usedMap.Clear(k * b);
  }
  usedMap.SetRange(0, metadataEnd, false);
  freeBlocks = blockCount - fixedCount - Bitmap::CountSetBits(usedMap.Words(), 0, blockCount);
  if (!usedMap.Test(rootBlock)) throw Error(kBlockBitmapCorrupted);
}

void ReiserFSProcessor::EnsureTreeWalked() {
  if (!mapLoaded) WalkTree();
}

void ReiserFSProcessor::WalkTree() {
  ReadBitmaps();
  fileCount = 0;
  directoryCount = 0;
  fileBytes = 0;
  unixCounts.fill(0);
  rankIndex = std::make_unique<BitmapRankIndex>(usedMap);
  const uint32_t used = rankIndex->CountSetBits(0, blockCount);
  usedEnd = BlockOfCompact(used - 1) + 1;
  pointerNodes.Allocate(used);
  visited.Allocate(used);
  pointerNodes.Set(CompactIndex(rootBlock));
  const uint32_t limit = RoundBlocks(BlockBytes());
  AlignedSectors buffer(sectorSize, size_t{limit} * BlockBytes());
  std::vector<uint32_t> list(limit);
  while (WalkRound(limit, buffer.data(), list.data()) != 0) {
  }
  CheckAllVisited();
  visited.Allocate(0);
  mapLoaded = 1;
}

// One round: up to limit pointer nodes not yet visited, read together and processed. Returns
// how many there were.
uint32_t ReiserFSProcessor::WalkRound(uint32_t limit, uint8_t* buffer, uint32_t* list) {
  std::vector<uint32_t> compact;
  const uint32_t words = pointerNodes.WordCount();
  const uint32_t* pointers = pointerNodes.Words();
  const uint32_t* seen = visited.Words();
  for (uint32_t w = 0; w < words && compact.size() < limit; ++w) {
    uint32_t pending = pointers[w] & ~seen[w];
    while (pending != 0 && compact.size() < limit) {
      const uint32_t bit = static_cast<uint32_t>(std::countr_zero(pending));
      pending &= pending - 1;
      compact.push_back(w * 32 + bit);
    }
  }
  for (size_t i = 0; i < compact.size(); ++i) {
    visited.Set(compact[i]);
    list[i] = BlockOfCompact(compact[i]);
  }
  const auto count = static_cast<uint32_t>(compact.size());
  if (count == 0) return 0;
  ReadListedBlocks(list, count, buffer);
  for (uint32_t i = 0; i < count; ++i) {
    if (!ProcessNode(buffer + size_t{i} * BlockBytes(), NodeMode::kWalk)) {
      pointerNodes.Clear(compact[i]);
    }
  }
  return count;
}

void ReiserFSProcessor::CheckAllVisited() {
  const uint32_t used = visited.Size();
  for (uint32_t w = 0; w < visited.WordCount(); ++w) {
    const uint32_t unseen = ~visited.Words()[w];
    if (unseen == 0) continue;
    const uint32_t n = w * 32 + static_cast<uint32_t>(std::countr_zero(unseen));
    if (n >= used) return;
    throw Error(pointerNodes.Test(n) ? kNotAllProcessed : kBlockBitmapCorrupted);
  }
}

// A block number held in the tree: inside the data area, in use, reached once.
void ReiserFSProcessor::CheckPointer(uint32_t block, bool child) {
  if (block < metadataEnd || block >= blockCount || !usedMap.Test(block)) {
    throw Error(kBlockBitmapCorrupted);
  }
  const uint32_t n = CompactIndex(block);
  if (pointerNodes.Test(n) || visited.Test(n)) throw CorruptNodeError();
  if (child) {
    pointerNodes.Set(n);
  } else {
    visited.Set(n);
  }
}

void ReiserFSProcessor::CountStatData(const uint8_t* item, uint32_t length, bool version1) {
  if (length < (version1 ? 44u : 32u)) throw CorruptNodeError();
  const uint32_t links = version1 ? Get32(item, 4) : Get16(item, 2);
  const uint64_t size = version1 ? Get64(item, 8) : Get32(item, 8);
  switch (Get16(item, 0) & 0xF000) {
    case 0x8000:
      ++fileCount;
      if (links > 1) unixCounts[kExtraLinks] += links - 1;
      fileBytes += size;
      break;
    case 0x4000:
      ++directoryCount;
      break;
    case 0xA000:
      ++unixCounts[kSymlinks];
      break;
    case 0x6000:
      ++unixCounts[kBlockDevices];
      break;
    case 0x2000:
      ++unixCounts[kCharDevices];
      break;
    case 0xC000:
      ++unixCounts[kSockets];
      break;
    case 0x1000:
      ++unixCounts[kFifos];
      break;
    default:
      break;
  }
}

bool ReiserFSProcessor::ProcessNode(uint8_t* node, NodeMode mode) {
  const uint32_t bytes = BlockBytes();
  const uint32_t level = Get16(node, 0);
  const uint32_t n = Get16(node, 2);
  const bool walk = mode == NodeMode::kWalk;
  bool holdsBlocks = false;
  auto pointer = [&](uint8_t* field, bool child) {
    const uint32_t block = Get32(field, 0);
    if (!child && block == 0) return;
    holdsBlocks = true;
    if (walk) {
      CheckPointer(block, child);
    } else {
      Put32(field, 0, RemapBlock(block));
    }
  };
  if (level >= 2 && level <= kMaxLevel) {
    if (n > (bytes - 32) / 24) throw CorruptNodeError();
    uint8_t* children = node + kBlockHeadBytes + n * kKeyBytes;
    for (uint32_t i = 0; i <= n; ++i) pointer(children + i * kChildBytes, true);
    return holdsBlocks;
  }
  if (level != 1 || n > (bytes - kBlockHeadBytes) / kItemHeadBytes) throw CorruptNodeError();
  uint32_t previous = bytes;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* head = node + kBlockHeadBytes + i * kItemHeadBytes;
    const uint32_t length = Get16(head, 18);
    const uint32_t location = Get16(head, 20);
    if (length == 0) continue;
    if (location < kBlockHeadBytes + kItemHeadBytes * n || location >= previous ||
        length > previous - location) {
      throw CorruptNodeError();
    }
    previous = location;
    const bool version1 = (Get16(head, 22) & 0x0FFF) != 0;
    switch (TypeOf(head, version1)) {
      case ItemType::kIndirect:
        for (uint32_t p = 0; p + 4 <= length; p += 4) pointer(node + location + p, false);
        break;
      case ItemType::kStatData:
        if (walk) CountStatData(node + location, length, version1);
        break;
      case ItemType::kOther:
        break;
    }
  }
  return holdsBlocks;
}

}  // namespace resizer
