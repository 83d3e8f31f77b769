// A new, empty 3.6 volume: superblock, bitmaps, an empty journal and a root directory leaf.

#include <algorithm>
#include <cstring>

#include "core/random_bytes.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/reiserfs/reiserfs_processor.h"

namespace resizer {

namespace {

using namespace reiserfs;

constexpr uint32_t kStatDataBytes = 44;
constexpr uint32_t kRootDirectoryBytes = 48;
constexpr uint16_t kKeyFormat36 = 1;
constexpr uint64_t kDirectoryType = uint64_t{3} << 60;
constexpr uint32_t kTransactionMax = 1024;
constexpr uint32_t kJournalAgeSeconds = 30;

void PutKey(uint8_t* head, uint32_t directory, uint32_t object, uint64_t offsetAndType) {
  Put32(head, 0, directory);
  Put32(head, 4, object);
  Put64(head, 8, offsetAndType);
}

void PutItemHead(uint8_t* head, uint16_t entries, uint16_t length, uint16_t location) {
  Put16(head, 16, entries);
  Put16(head, 18, length);
  Put16(head, 20, location);
  Put16(head, 22, kKeyFormat36);
}

void PutDirectoryEntry(uint8_t* entry, uint32_t offset, uint32_t directory, uint32_t object,
                       uint16_t nameAt) {
  Put32(entry, 0, offset);
  Put32(entry, 4, directory);
  Put32(entry, 8, object);
  Put16(entry, 12, nameAt);
  Put16(entry, 14, 4);  // visible
}

}  // namespace

void ReiserFSProcessor::BuildNewSuperblock(uint8_t* sb) const {
  const uint32_t bytes = BlockBytes();
  Put32(sb, reiserfs::kBlockCount, blockCount);
  Put32(sb, kFreeBlocks, freeBlocks);
  Put32(sb, kRootBlock, rootBlock);
  Put32(sb, kJournalFirst, JournalFirst());
  Put32(sb, kJournalDevice, 0);
  Put32(sb, kJournalSize, journalSize);
  uint8_t magic[4] = {};
  Processor::ReadRandomBytes(magic, sizeof magic);
  std::memcpy(sb + kJournalMagic, magic, sizeof magic);
  // Linux takes a journal without transaction limits only on 4 KiB blocks: it is given the
  // limits Linux would choose, scaled to the block size.
  const uint32_t transactionMax =
      std::min(kTransactionMax / std::max(1u, 4096 / bytes), journalSize / 2);
  Put32(sb, kJournalTransMax, transactionMax);
  Put32(sb, kJournalMaxBatch, transactionMax * 900 / 1024);
  Put32(sb, kJournalMaxCommitAge, kJournalAgeSeconds);
  Put32(sb, kJournalMaxTransAge, kJournalAgeSeconds);
  Put16(sb, kBlockSize, static_cast<uint16_t>(bytes));
  Put16(sb, kOidMaxSize, static_cast<uint16_t>((bytes - 204) / 8 * 2));
  Put16(sb, kOidCurrentSize, 2);
  Put16(sb, kUmountState, 1);
  std::memcpy(sb + kMagic, "ReIsEr2Fs", 9);
  Put32(sb, kHashCode, 3);
  Put16(sb, kTreeHeight, 2);
  Put16(sb, kBitmapCount, static_cast<uint16_t>(BitmapCount()));
  Put16(sb, kVersion, 2);
  std::memcpy(sb + kUuid, volumeId.data(), kVolumeIdBytes);
  std::memcpy(sb + kLabel, label.data(), reiserfs::kLabelBytes);
  Put32(sb, kSuperblockBytes, 1);
  Put32(sb, kSuperblockBytes + 4, 3);
}

void ReiserFSProcessor::BuildRootLeaf(uint8_t* node) const {
  const uint32_t bytes = BlockBytes();
  std::memset(node, 0, bytes);
  Put16(node, 0, 1);
  Put16(node, 2, 2);
  Put16(node, 4, static_cast<uint16_t>(bytes - 164));
  const auto statAt = static_cast<uint16_t>(bytes - kStatDataBytes);
  const auto directoryAt = static_cast<uint16_t>(statAt - kRootDirectoryBytes);
  uint8_t* statHead = node + kBlockHeadBytes;
  PutKey(statHead, 1, 2, 0);
  PutItemHead(statHead, 0, kStatDataBytes, statAt);
  uint8_t* directoryHead = statHead + kItemHeadBytes;
  PutKey(directoryHead, 1, 2, kDirectoryType | 1);
  PutItemHead(directoryHead, 2, kRootDirectoryBytes, directoryAt);

  uint8_t* stat = node + statAt;
  const uint32_t now = CurrentTime();
  Put16(stat, 0, 0x41ED);
  Put32(stat, 4, 3);
  Put64(stat, 8, kRootDirectoryBytes);
  Put32(stat, 24, now);
  Put32(stat, 28, now);
  Put32(stat, 32, now);
  Put32(stat, 36, 1);

  uint8_t* directory = node + directoryAt;
  PutDirectoryEntry(directory, 1, 1, 2, 40);
  PutDirectoryEntry(directory + 16, 2, 0, 1, 32);
  std::memcpy(directory + 32, "..", 2);
  std::memcpy(directory + 40, ".", 1);
}

void ReiserFSProcessor::Format() {
  const uint32_t bytes = BlockBytes();
  const uint32_t b = BitsPerBitmap();
  sectorsToCopy = (blockCount - freeBlocks) * blockSectors;
  progress(0, sectorsToCopy);
  WriteZeroBlocks(0, superblockBlock);
  rootBlock = IsBitmapPosition(metadataEnd) ? metadataEnd + 1 : metadataEnd;

  // The superblock, the first bitmap and the journal's first block, written together.
  AlignedSectors head(sectorSize, size_t{3} * bytes, AlignedSectors::Fill::kZeros);
  BuildNewSuperblock(head.data());
  uint8_t* bitmap = head.data() + bytes;
  std::memset(bitmap, 0xFF, bytes);
  SetBits(bitmap, rootBlock + 1, std::min(blockCount, b), false);
  WriteBlocks(superblockBlock, 3, head.data());
  WriteZeroBlocks(JournalFirst() + 1, journalSize - 1);
  AlignedSectors block(sectorSize, bytes, AlignedSectors::Fill::kZeros);
  std::memcpy(block.data() + 12, head.data() + kJournalFirst, kJournalParameterBytes);
  WriteBlocks(JournalHeaderBlock(), 1, block.data());

  BuildRootLeaf(block.data());
  WriteBlocks(rootBlock, 1, block.data());

  for (uint32_t k = 1; k < BitmapCount(); ++k) {
    std::memset(block.data(), 0, bytes);
    block.data()[0] = 1;
    if (rootBlock == k * b + 1) block.data()[0] |= 2;
    if (k == BitmapCount() - 1) SetBits(block.data(), blockCount - k * b, b, true);
    WriteBlocks(k * b, 1, block.data());
  }
  CheckCopiedCount();
}

}  // namespace resizer
