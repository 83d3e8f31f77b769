// The FAT merge: FATProcessor::Merge, the merge processor that shows two volumes as one source,
// the second volume's wrapper and the adapter for coarser blocks (see fat_merge.h).
#include "fsproc/fat/fat_merge.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/fat/fat_merge_names.h"

namespace resizer {

namespace {

const char kReadSuperblockDummy[] =
    "\001Internal error: FATSourceProcessorEx::ReadSuperblock is dummy";
const char kReadControlDummy[] =
    "\001Internal error: FATSourceProcessorEx::ReadControlStructures is dummy";
const char kCalculateDummy[] =
    "\001Internal error: FATSourceProcessorEx::CalculateParameters is dummy";
const char kResizeDummy[] = "\001Internal error: FATSourceProcessorEx::Resize is dummy";
const char kFormatDummy[] = "\001Internal error: FATSourceProcessorEx::Format is dummy";
const char kGetBitmapDummy[] = "\001Internal error: FATSourceProcessorEx::GetBitmap is dummy";
const char kInvalidAdapterCount[] =
    "\001Internal error: invalid count in FATAdapterProcessor::ReadBlocks";
const char kNoSpaceInMergedDirectory[] = "\001Internal error: no space in merged directory";
const char kCopingNotStarted[] = "\001Internal error: coping not started during merge";
const char kCopingNotRestarted[] = "\001Internal error: coping not restarted during merge";
const char kSourceSectorUndefined[] = "\001Internal error: source sector is undefined";
const char kOffsetNotZero[] = "\001Internal error: offset is not zero";
const char kNoFolderCluster[] = "\001Internal error: invalid value in block map";

constexpr uint32_t kCopyStarted = 1;
constexpr uint32_t kCopyRunning = 2;
constexpr uint8_t kDotName[11] = {'.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
constexpr uint8_t kDotDotName[11] = {'.', '.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

bool IsSpecial(uint32_t entry) {
  return entry == kZeroBlock || entry == kFixedRoot || entry == kNoBlock;
}

// The record values a merge-time source shows for the volume it stands for.
void CopyBaseRecord(FSProcessor& to, const FSProcessor& from) {
  to.disk = from.disk;
  to.sectorSize = from.sectorSize;
  to.startSector = from.startSector;
  to.regionSectors = from.regionSectors;
  to.fsSectors = from.fsSectors;
  to.freeBlocks = from.freeBlocks;
  to.badBlocks = from.badBlocks;
  to.blockSectors = from.blockSectors;
  to.blockCount = from.blockCount;
  to.flags = from.flags;
  to.label = from.label;
  to.volumeId = from.volumeId;
  to.fileCount = from.fileCount;
  to.directoryCount = from.directoryCount;
  to.fileBytes = from.fileBytes;
  to.trackedSectors = from.trackedSectors;
  to.cancelFlagGiven = from.cancelFlagGiven;
  to.cancelFlag = from.cancelFlag;
  to.progress = from.progress;
}

// Raises a volume's root entry count and its usage counters by the root clusters that takes.
void GrowRoot(FATProcessor& volume, uint32_t entries) {
  const int64_t before = volume.rootEntries;
  const int64_t after = before + entries;
  volume.rootEntries = static_cast<uint32_t>(after);
  for (uint32_t i = 0; i < volume.usedClustersBySize.size(); ++i) {
    const int64_t growth = ((after - 1) / 16 >> i) - ((before - 1) / 16 >> i);
    volume.usedClustersBySize[i] += static_cast<uint32_t>(growth);
  }
}

void BlankLabel(FSProcessor& volume) {
  std::fill(volume.label.begin(), volume.label.end(), 0);
  std::fill_n(volume.label.begin(), 11, ' ');
}

void WriteDotEntry(uint8_t* entry, const uint8_t* name, uint32_t cluster, uint32_t timestamp) {
  std::memset(entry, 0, fat::kEntryBytes);
  std::memcpy(entry + fat::kNameOffset, name, 11);
  entry[fat::kAttributeOffset] = fat::kAttributeDirectory;
  fat::StampEntry(entry, timestamp);
  Processor::StoreLe<uint16_t>(entry + fat::kClusterHighOffset, uint16_t(cluster >> 16));
  Processor::StoreLe<uint16_t>(entry + fat::kClusterLowOffset, uint16_t(cluster & 0xFFFF));
}

}  // namespace

// ---- FATSourceProcessorEx: no volume of its own ----

void FATSourceProcessorEx::ReadSuperblock() { throw Error(kReadSuperblockDummy); }
void FATSourceProcessorEx::ReadControlStructures(uint32_t, const PartitionParameters*) {
  throw Error(kReadControlDummy);
}
void FATSourceProcessorEx::CalculateParameters(const FormatParameters&, FSProcessor*) {
  throw Error(kCalculateDummy);
}
void FATSourceProcessorEx::Resize(FSProcessor&) { throw Error(kResizeDummy); }
void FATSourceProcessorEx::Format() { throw Error(kFormatDummy); }
void FATSourceProcessorEx::UpdateBootData(const FormatParameters&) {}
void FATSourceProcessorEx::GetBitmap(Bitmap&) { throw Error(kGetBitmapDummy); }

// ---- FATProcessor::Merge ----

std::unique_ptr<FSProcessor> FATProcessor::Merge(std::unique_ptr<FSProcessor>&& self,
                                                 std::unique_ptr<FSProcessor>&& second,
                                                 const char16_t* folder) {
  auto* secondVolume = dynamic_cast<FATProcessor*>(second.get());
  if (self.get() != this || !secondVolume ||
      (second->GetType() != kFsFat16 && second->GetType() != kFsFat32)) {
    throw Error(kMergeImpossible);
  }
  std::unique_ptr<FATProcessor> first(static_cast<FATProcessor*>(self.release()));
  second.release();
  return std::make_unique<FATMergeProcessor>(std::move(first),
                                             std::unique_ptr<FATProcessor>(secondVolume), folder);
}

// ---- FATAdapterProcessor ----

FATAdapterProcessor::FATAdapterProcessor(FATSourceProcessor& source, uint32_t k)
    : inner(&source), factor(k) {
  CopyBaseRecord(*this, source);
  usedClustersBySize = source.usedClustersBySize;
}

void FATAdapterProcessor::InvertFAT() {
  inner->InvertFAT();
  sourceBlockCount = inner->sourceBlockCount;
}
uint32_t FATAdapterProcessor::GetRangeFlags(uint32_t first, uint32_t count) {
  return inner->GetRangeFlags(first, count);
}

// Each inner block becomes the block followed by factor - 1 zeroed entries.
uint32_t FATAdapterProcessor::GetBlocks(bool earlyPhase, uint32_t* list, uint32_t capacity,
                                        uint32_t& rootIndex) {
  const uint32_t count = inner->GetBlocks(earlyPhase, list, capacity / factor, rootIndex);
  for (uint32_t i = count; i-- > 0;) {
    const uint32_t block = list[i];
    std::fill_n(list + size_t{i} * factor, factor, kZeroBlock);
    list[size_t{i} * factor] = block;
  }
  if (rootIndex < count) rootIndex *= factor;
  return count * factor;
}

void FATAdapterProcessor::AttachTarget(FATProcessor& target) { inner->AttachTarget(target); }
void FATAdapterProcessor::StartCoping(FATProcessor* target) { inner->StartCoping(target); }
uint32_t FATAdapterProcessor::GetCopyPosition() { return inner->GetCopyPosition(); }

void FATAdapterProcessor::ReadBlocks(uint8_t* buffer, const uint32_t* list, uint32_t count,
                                     uint32_t numberBase, const NumberArray& blockMap,
                                     uint32_t mapBase) {
  if (count % factor != 0) throw Error(kInvalidAdapterCount);
  std::vector<uint32_t> innerList(count / factor);
  for (size_t i = 0; i < innerList.size(); ++i) innerList[i] = list[i * factor];
  inner->ReadBlocks(buffer, innerList.data(), count / factor, numberBase, blockMap, mapBase);
}

uint32_t FATAdapterProcessor::GetFirstBlockIndex(uint32_t block) {
  return inner->GetFirstBlockIndex(block);
}
uint32_t FATAdapterProcessor::GetBlockCluster(uint32_t index) {
  return inner->GetBlockCluster(index);
}
uint32_t FATAdapterProcessor::GetNextBlock(uint32_t block) { return inner->GetNextBlock(block); }
uint32_t FATAdapterProcessor::GetExactBlock(uint32_t sector) {
  return inner->GetExactBlock(sector);
}
void FATAdapterProcessor::GetDataAreaStarts(std::vector<uint32_t>& starts) {
  inner->GetDataAreaStarts(starts);
}
FATProcessor& FATAdapterProcessor::GetFATProcessor() { return inner->GetFATProcessor(); }
uint32_t FATAdapterProcessor::GetRootBlockCount() { return inner->GetRootBlockCount() * factor; }
uint32_t FATAdapterProcessor::GetRootBlock() { return inner->GetRootBlock(); }
uint32_t FATAdapterProcessor::GetBlockCount() { return inner->GetBlockCount(); }

// ---- FATSecondProcessor ----

// The root gains "." and "..": the sizing counts both, so that an accepted merge cannot run out
// of room half-way.
FATSecondProcessor::FATSecondProcessor(std::unique_ptr<FATProcessor> volume)
    : inner(std::move(volume)) {
  GrowRoot(*inner, 2);
  BlankLabel(*inner);
  CopyBaseRecord(*this, *inner);
  usedClustersBySize = inner->usedClustersBySize;
}

void FATSecondProcessor::InvertFAT() {
  inner->InvertFAT();
  const uint32_t extra =
      inner->HasRootChain() ? 1 : inner->GetRootBlockCount() / blocksPerTargetCluster;
  sourceBlockCount = inner->sourceBlockCount + extra;
}

uint32_t FATSecondProcessor::GetRangeFlags(uint32_t first, uint32_t count) {
  return inner->GetRangeFlags(first, count);
}

// The merged volume has only the first's root: a fixed root's entries get block numbers of
// their own, from extraBlockBase, and no root is reported.
uint32_t FATSecondProcessor::GetBlocks(bool earlyPhase, uint32_t* list, uint32_t capacity,
                                       uint32_t& rootIndex) {
  const uint32_t count = inner->GetBlocks(earlyPhase, list, capacity, rootIndex);
  if (rootIndex < count && !inner->HasRootChain()) {
    const uint32_t end = std::min(count, rootIndex + inner->GetRootBlockCount());
    for (uint32_t i = rootIndex; i < end; ++i) {
      if (list[i] == kZeroBlock || list[i] == kFixedRoot) list[i] = extraBlockBase + i - rootIndex;
    }
  }
  rootIndex = kNoBlock;
  return count;
}

void FATSecondProcessor::AttachTarget(FATProcessor& target) {
  const uint32_t block = std::min(target.blockSectors, inner->blockSectors);
  blocksPerTargetCluster = target.blockSectors / block;
  blockBytes = block * fat::kSectorBytes;
  inner->AttachTarget(target);
  extraBlockBase = inner->GetBlockCount();
}

void FATSecondProcessor::StartCoping(FATProcessor* target) { inner->StartCoping(target); }
uint32_t FATSecondProcessor::GetCopyPosition() { return inner->GetCopyPosition(); }

void FATSecondProcessor::ReadBlocks(uint8_t* buffer, const uint32_t* list, uint32_t count,
                                    uint32_t numberBase, const NumberArray& blockMap,
                                    uint32_t mapBase) {
  inner->ReadBlocks(buffer, list, count, numberBase, blockMap, mapBase);
  const uint32_t rootBlock = GetRootBlock();
  for (uint32_t i = 0; i < count; ++i) {
    if (IsSpecial(list[i]) || list[i] - numberBase != rootBlock) continue;
    uint32_t blocks = inner->GetRootBlockCount();
    if (inner->HasRootChain()) {
      const uint32_t head = rootBlock / inner->blocksPerCluster;
      blocks = inner->WholeTargetClusterEntries(
          inner->directoryBlocks.Get(inner->DirectoryOrdinal(head)));
    }
    blocks = std::min(blocks, count - i);
    InsertDotEntries(buffer + size_t{i} * blockBytes,
                     static_cast<uint32_t>(uint64_t{blocks} * blockBytes / fat::kEntryBytes));
    return;
  }
}

void FATSecondProcessor::InsertDotEntries(uint8_t* root, uint32_t entries) {
  uint32_t used = 0;
  while (used < entries && root[size_t{used} * fat::kEntryBytes] != fat::kEndOfDirectory) ++used;
  if (entries - used < 2) throw Error(kNoSpaceInMergedDirectory);
  std::memmove(root + 2 * fat::kEntryBytes, root, size_t{used} * fat::kEntryBytes);
  const uint32_t timestamp = inner->DosTimestamp();
  WriteDotEntry(root, kDotName, inner->folderCluster, timestamp);
  WriteDotEntry(root + fat::kEntryBytes, kDotDotName, 0, timestamp);
}

uint32_t FATSecondProcessor::GetFirstBlockIndex(uint32_t block) {
  if (!IsExtraBlock(block)) return inner->GetFirstBlockIndex(block);
  return inner->sourceBlockCount + (block - extraBlockBase) / blocksPerTargetCluster;
}

uint32_t FATSecondProcessor::GetBlockCluster(uint32_t index) {
  if (inner->HasRootChain() || index < inner->sourceBlockCount) {
    return inner->GetBlockCluster(index);
  }
  return extraBlockBase + (index - inner->sourceBlockCount) * blocksPerTargetCluster;
}

uint32_t FATSecondProcessor::GetNextBlock(uint32_t block) {
  if (!IsExtraBlock(block)) return inner->GetNextBlock(block);
  const uint32_t next = block + blocksPerTargetCluster;
  return next < extraBlockBase + inner->GetRootBlockCount() ? next : kZeroBlock;
}

uint32_t FATSecondProcessor::GetExactBlock(uint32_t sector) { return inner->GetExactBlock(sector); }
void FATSecondProcessor::GetDataAreaStarts(std::vector<uint32_t>& starts) {
  inner->GetDataAreaStarts(starts);
}
FATProcessor& FATSecondProcessor::GetFATProcessor() { return *inner; }
uint32_t FATSecondProcessor::GetRootBlockCount() { return inner->GetRootBlockCount(); }
uint32_t FATSecondProcessor::GetRootBlock() {
  const uint32_t root = inner->GetRootBlock();
  return root == kFixedRoot ? extraBlockBase : root;
}
uint32_t FATSecondProcessor::GetBlockCount() { return inner->GetBlockCount(); }

// ---- FATMergeProcessor ----

FATMergeProcessor::FATMergeProcessor(std::unique_ptr<FATProcessor> first,
                                     std::unique_ptr<FATProcessor> second, const char16_t* folder)
    : firstVolume(std::move(first)),
      secondWrapper(std::make_unique<FATSecondProcessor>(std::move(second))),
      folderName(fat::SanitiseFolderName(folder)) {
  FATProcessor& f = *firstVolume;
  const FATSecondProcessor& s = *secondWrapper;
  // The first's root grows by the folder's entries; its counters take the clusters that needs.
  GrowRoot(f, fat::FolderEntryGrowth(folderName.size(), f.rootEntries));
  for (uint32_t i = 0; i < usedClustersBySize.size(); ++i) {
    usedClustersBySize[i] = s.usedClustersBySize[i] + f.usedClustersBySize[i];
  }
  CopyBaseRecord(*this, f);
  blockSectors = std::min(f.blockSectors, s.blockSectors);
  const uint32_t firstScale = f.blockSectors / blockSectors;
  const uint32_t secondScale = s.blockSectors / blockSectors;
  freeBlocks = f.freeBlocks * firstScale + s.freeBlocks * secondScale;
  badBlocks = f.badBlocks * firstScale + s.badBlocks * secondScale;
  blockCount = f.blockCount * firstScale + s.blockCount * secondScale;
  flags = f.flags | s.flags;
  fileCount = f.fileCount + s.fileCount;
  directoryCount = f.directoryCount + s.directoryCount;
  fileBytes = f.fileBytes + s.fileBytes;
  firstSource = firstVolume.get();
  secondSource = secondWrapper.get();
}

FATMergeProcessor::~FATMergeProcessor() = default;

void FATMergeProcessor::InvertFAT() {
  firstSource->InvertFAT();
  secondSource->InvertFAT();
  sourceBlockCount = firstSource->sourceBlockCount + secondSource->sourceBlockCount;
}

uint32_t FATMergeProcessor::GetRangeFlags(uint32_t first, uint32_t count) {
  uint32_t flagsFound = 0;
  if (OnMergeDevice(*firstSource)) flagsFound |= firstSource->GetRangeFlags(first, count);
  if (OnMergeDevice(*secondSource)) flagsFound |= secondSource->GetRangeFlags(first, count);
  return flagsFound;
}

// Blocks coarser than the merged block go through an adapter, so that every source lists
// merged blocks.
void FATMergeProcessor::AttachTarget(FATProcessor& target) {
  mergeDevice = secondWrapper->disk == target.disk ? target.disk : firstVolume->disk;
  const uint32_t block =
      std::min({target.blockSectors, firstVolume->blockSectors, secondWrapper->blockSectors});
  blockSectors = block;
  blockBytes = block * fat::kSectorBytes;
  blocksPerTargetCluster = target.blockSectors / block;
  const auto wrap = [&](FATSourceProcessor& volume, std::unique_ptr<FATAdapterProcessor>& adapter) {
    const uint32_t factor = std::min(blocksPerTargetCluster, volume.blockSectors / block);
    adapter = factor != 1 ? std::make_unique<FATAdapterProcessor>(volume, factor) : nullptr;
    return adapter ? static_cast<FATSourceProcessor*>(adapter.get()) : &volume;
  };
  firstSource = wrap(*firstVolume, firstAdapter);
  secondSource = wrap(*secondWrapper, secondAdapter);
  firstSource->AttachTarget(target);
  secondSource->AttachTarget(target);
  secondBlockBase = std::max(firstSource->GetBlockCount(), 1u);
}

// A source on another device than the target needs no protection of its sectors.
void FATMergeProcessor::StartCoping(FATProcessor* target) {
  for (FATSourceProcessor* source : {firstSource, secondSource}) {
    source->StartCoping(target && source->disk == target->disk ? target : nullptr);
  }
  copyState = kCopyStarted;
  exhausted = {false, false};
  const bool secondFirst =
      OnMergeDevice(*secondSource) && secondSource->startSector < firstSource->startSector;
  currentSource = secondFirst ? secondSource : firstSource;
}

uint32_t FATMergeProcessor::GetBlocks(bool earlyPhase, uint32_t* list, uint32_t capacity,
                                      uint32_t& rootIndex) {
  if (copyState != kCopyStarted && copyState != kCopyRunning) throw Error(kCopingNotStarted);
  if (earlyPhase && copyState == kCopyRunning) throw Error(kCopingNotRestarted);
  if (!earlyPhase && copyState == kCopyStarted) {
    copyState = kCopyRunning;
    exhausted = {false, false};
  }
  rootIndex = kNoBlock;
  FATSourceProcessor* other = currentSource == firstSource ? secondSource : firstSource;
  for (FATSourceProcessor* source : {currentSource, other}) {
    const bool second = source == secondSource;
    if (exhausted[second]) continue;
    currentSource = source;
    const uint32_t count = source->GetBlocks(earlyPhase, list, capacity, rootIndex);
    if (count == 0) {
      exhausted[second] = true;
      continue;
    }
    if (second) {
      for (uint32_t i = 0; i < count; ++i) {
        if (!IsSpecial(list[i])) list[i] += secondBlockBase;
      }
      rootIndex = kNoBlock;
    }
    return count;
  }
  return 0;
}

uint32_t FATMergeProcessor::GetCopyPosition() {
  if (!currentSource) throw Error(kSourceSectorUndefined);
  return currentSource->GetCopyPosition();
}

void FATMergeProcessor::ReadBlocks(uint8_t* buffer, const uint32_t* list, uint32_t count,
                                   uint32_t numberBase, const NumberArray& blockMap,
                                   uint32_t mapBase) {
  if (numberBase != 0 || mapBase != 0) throw Error(kOffsetNotZero);
  if (!folderClusterSet) SetFolderCluster(blockMap);
  uint32_t start = 0;
  while (start < count) {
    const bool second = IsSecond(list[start]);
    uint32_t end = start + 1;
    while (end < count && (list[end] == kZeroBlock || IsSecond(list[end]) == second)) ++end;
    uint8_t* slots = buffer + size_t{start} * blockBytes;
    if (second) {
      ReadSecondRun(slots, list + start, end - start, blockMap);
    } else {
      ReadFirstRun(slots, list + start, end - start, blockMap);
    }
    start = end;
  }
}

// The target cluster that the second's root received becomes its folder's cluster.
void FATMergeProcessor::SetFolderCluster(const NumberArray& blockMap) {
  const uint32_t index = GetFirstBlockIndex(secondSource->GetRootBlock() + secondBlockBase);
  const uint32_t value = blockMap.Get(index);
  if (value < FATProcessor::kClusterUnitBase) throw Error(kNoFolderCluster);
  secondWrapper->inner->folderCluster = value - 1;
  folderClusterSet = true;
}

void FATMergeProcessor::ReadFirstRun(uint8_t* buffer, const uint32_t* list, uint32_t count,
                                     const NumberArray& blockMap) {
  firstSource->ReadBlocks(buffer, list, count, 0, blockMap, 0);
  const uint32_t rootBlock = firstSource->GetRootBlock();
  const uint32_t* root = std::find(list, list + count, rootBlock);
  if (root == list + count) return;
  const auto index = static_cast<uint32_t>(root - list);
  const uint32_t blocks = std::min(GetRootBlockCount(), count - index);
  uint8_t* entries = buffer + size_t{index} * blockBytes;
  const auto entryCount = static_cast<uint32_t>(uint64_t{blocks} * blockBytes / fat::kEntryBytes);
  const std::u16string name = fat::UniqueFolderName(folderName, entries, entryCount);
  fat::InsertFolderEntry(entries, entryCount, name, secondWrapper->inner->folderCluster,
                         secondWrapper->inner->DosTimestamp());
}

void FATMergeProcessor::ReadSecondRun(uint8_t* buffer, const uint32_t* list, uint32_t count,
                                      const NumberArray& blockMap) {
  std::vector<uint32_t> own(list, list + count);
  for (uint32_t& entry : own) {
    if (!IsSpecial(entry)) entry -= secondBlockBase;
  }
  secondSource->ReadBlocks(buffer, own.data(), count, 0, blockMap, firstSource->sourceBlockCount);
}

uint32_t FATMergeProcessor::GetFirstBlockIndex(uint32_t block) {
  if (block < secondBlockBase) return firstSource->GetFirstBlockIndex(block);
  return secondSource->GetFirstBlockIndex(block - secondBlockBase) + firstSource->sourceBlockCount;
}

uint32_t FATMergeProcessor::GetBlockCluster(uint32_t index) {
  if (index < firstSource->sourceBlockCount) return firstSource->GetBlockCluster(index);
  const uint32_t block = secondSource->GetBlockCluster(index - firstSource->sourceBlockCount);
  return block == kNoBlock ? kNoBlock : block + secondBlockBase;
}

uint32_t FATMergeProcessor::GetNextBlock(uint32_t block) {
  if (block < secondBlockBase) return firstSource->GetNextBlock(block);
  const uint32_t next = secondSource->GetNextBlock(block - secondBlockBase);
  return next == kZeroBlock ? kZeroBlock : next + secondBlockBase;
}

uint32_t FATMergeProcessor::GetExactBlock(uint32_t sector) {
  if (OnMergeDevice(*firstSource)) {
    const uint32_t block = firstSource->GetExactBlock(sector);
    if (block != kNoBlock) return block;
  }
  if (!OnMergeDevice(*secondSource)) return kNoBlock;
  const uint32_t block = secondSource->GetExactBlock(sector);
  return block == kNoBlock ? kNoBlock : block + secondBlockBase;
}

void FATMergeProcessor::GetDataAreaStarts(std::vector<uint32_t>& starts) {
  firstSource->GetDataAreaStarts(starts);
  secondSource->GetDataAreaStarts(starts);
}

FATProcessor& FATMergeProcessor::GetFATProcessor() { return *firstVolume; }
uint32_t FATMergeProcessor::GetRootBlockCount() { return firstSource->GetRootBlockCount(); }
uint32_t FATMergeProcessor::GetRootBlock() { return firstSource->GetRootBlock(); }
uint32_t FATMergeProcessor::GetBlockCount() {
  return secondSource->GetBlockCount() + secondBlockBase;
}

}  // namespace resizer
