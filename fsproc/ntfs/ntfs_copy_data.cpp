// The copy's data phase with target clusters of the source's size or smaller: the kept window,
// the preparation of records, and the batches of units that move, with the MFT records inside
// them rewritten on the way.

#include <algorithm>
#include <cstring>
#include <vector>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/write_behind.h"
#include "fsproc/ntfs/ntfs_copy_state.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_scan.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kRemapIncorrect[] = "\001Internal error: NTFS block remap function is incorrect";

constexpr uint32_t kBatchBytes = 4u << 20;

uint32_t CeilDiv(uint64_t a, uint64_t b) { return static_cast<uint32_t>((a + b - 1) / b); }

// What a kept-window attempt may change, to be put back when it fails.
struct WindowUndo {
  uint32_t startSector, regionSectors, fsSectors, hiddenSectors, blockCount, freeBlocks;
  uint32_t volumeBitmapClusters, freshStart;
  Bitmap recordsToUpdate, mftBitmap, recordsToFix;
  std::array<uint32_t, 7> indexStatistics;
};

}  // namespace

bool NTFSProcessor::Overlaps(const FSProcessor& a, const FSProcessor& b) {
  return a.disk == b.disk && a.startSector < uint64_t{b.startSector} + b.fsSectors &&
         b.startSector < uint64_t{a.startSector} + a.fsSectors;
}

uint32_t NTFSProcessor::NthUsedUnit(uint32_t n) const {
  const uint32_t f = copy->splitFactor;
  const uint32_t cluster = copy->rank->FindNthSetBit(0, n / f, blockCount);
  if (cluster == Bitmap::kNotFound) throw Error(kRemapIncorrect);
  return cluster * f + n % f;
}

bool NTFSProcessor::TryKeptWindow() {
  NTFSCopyState& c = *copy;
  NTFSProcessor& target = *c.target;
  if (disk != target.disk) return false;
  const uint32_t tspc = target.blockSectors;
  const uint32_t d = (startSector % tspc + tspc - target.startSector % tspc) % tspc;
  if (d != 0 && target.keepStart) return false;
  if (target.fsSectors <= d + 1) return false;
  const uint32_t n = (target.fsSectors - 1 - d) / tspc;
  const uint32_t volumeBitmapClusters = CeilDiv(n, uint64_t{tspc} * 4096);
  const uint64_t needed =
      uint64_t{target.logClusters} + UsedUnits() + volumeBitmapClusters + c.mftBitmapClusters;
  if (n < needed) return false;

  // The area both volumes cover, after the source's boot region, in source units.
  const uint64_t areaStart = std::max<uint64_t>(startSector, uint64_t{target.startSector} + d) +
                             uint64_t{bootClusters} * blockSectors;
  const uint64_t areaEnd =
      std::min<uint64_t>(uint64_t{startSector} + uint64_t{blockCount} * blockSectors,
                         uint64_t{target.startSector} + d + uint64_t{n} * tspc);
  if (areaStart >= areaEnd) return false;
  const auto unitStart = static_cast<uint32_t>(CeilDiv(areaStart - startSector, tspc));
  const auto unitEnd = static_cast<uint32_t>((areaEnd - startSector) / tspc);
  if (unitStart >= unitEnd) return false;
  const uint32_t usedBefore = UsedUnitsBefore(unitStart);
  const uint32_t b = UsedUnitsBefore(unitEnd) - usedBefore;
  if (b == 0) return false;
  const uint64_t recordLimit = uint64_t{b} * tspc / recordSize;
  if (recordLimit < recordCount &&
      Bitmap::CountSetBits(recordsToUpdate.Words(), static_cast<uint32_t>(recordLimit),
                           recordCount) != 0) {
    return false;
  }

  WindowUndo undo{target.startSector,
                  target.regionSectors,
                  target.fsSectors,
                  target.hiddenSectors,
                  target.blockCount,
                  target.freeBlocks,
                  c.volumeBitmapClusters,
                  c.freshStart,
                  {},
                  {},
                  {},
                  indexStatistics};
  undo.recordsToUpdate.Assign(recordsToUpdate);
  undo.mftBitmap.Assign(mftBitmap);
  undo.recordsToFix.Assign(c.recordsToFix);
  const size_t deferredRecords = c.deferredRecords.size();
  const size_t deferredClusters = c.deferredClusters.size();

  c.windowStart = NthUsedUnit(usedBefore);
  c.windowEnd = NthUsedUnit(usedBefore + b - 1) + 1;
  c.usedBeforeWindow = usedBefore;
  c.freshStart -= b;
  target.startSector += d;
  target.regionSectors -= d;
  target.fsSectors -= d;
  target.hiddenSectors += d;
  target.blockCount = n;
  target.freeBlocks = static_cast<uint32_t>(n - needed);
  c.volumeBitmapClusters = volumeBitmapClusters;
  c.targetWindowStart = UnitInPlace(c.windowStart);
  c.targetWindowEnd = UnitInPlace(c.windowEnd);
  const uint32_t holes = c.windowEnd - c.windowStart - b;
  c.windowHolesToFill = holes > target.freeBlocks ? holes - target.freeBlocks : 0;
  try {
    CheckContiguous(mftStart, firstRunRecords);
    CheckContiguous(mirrorStart, mirrorCount);
    const bool sameStart = startSector == target.startSector;
    const bool nothingAfter =
        UsedUnitsBefore(blockCount * c.splitFactor) == UsedUnitsBefore(c.windowEnd);
    PrepareRecords(SkipSet(sameStart && c.splitFactor == 1 && nothingAfter));
    return true;
  } catch (const FullCopyingRequired&) {
    target.startSector = undo.startSector;
    target.regionSectors = undo.regionSectors;
    target.fsSectors = undo.fsSectors;
    target.hiddenSectors = undo.hiddenSectors;
    target.blockCount = undo.blockCount;
    target.freeBlocks = undo.freeBlocks;
    c.volumeBitmapClusters = undo.volumeBitmapClusters;
    c.freshStart = undo.freshStart;
    c.windowStart = c.windowEnd = c.usedBeforeWindow = c.windowHolesToFill = 0;
    c.targetWindowStart = c.targetWindowEnd = 0;
    recordsToUpdate.Assign(undo.recordsToUpdate);
    mftBitmap.Assign(undo.mftBitmap);
    c.recordsToFix.Assign(undo.recordsToFix);
    indexStatistics = undo.indexStatistics;
    c.deferredRecords.resize(deferredRecords);
    c.deferredClusters.resize(deferredClusters);
    return false;
  }
}

// The records from the first cluster on must land on consecutive target clusters.
void NTFSProcessor::CheckContiguous(uint32_t firstCluster, uint32_t records) {
  const uint32_t units = CeilDiv(uint64_t{records} * recordSize, copy->target->blockSectors);
  const uint32_t firstUnit = firstCluster * copy->splitFactor;
  const uint32_t first = RemapBlock(firstUnit);
  for (uint32_t i = 1; i < units; ++i) {
    if (RemapBlock(firstUnit + i) != first + i) throw FullCopyingRequired();
  }
}

void NTFSProcessor::FixDataWindow() {
  NTFSCopyState& c = *copy;
  if (c.groupFactor > 1) return;  // the placement of the groups fixed it
  c.dataWindowFirst = c.windowHolesToFill
                          ? PackedCluster(c.targetWindowStart + c.windowHolesToFill - 1) + 1
                          : c.targetWindowStart;
  c.dataWindowEnd = c.targetWindowEnd;
  c.afterFresh = FreshCluster(c.FreshClusters(c.target->logClusters) - 1) + 1;
  c.nextAllocation = c.afterFresh;
}

void NTFSProcessor::PrepareRecords(const Bitmap& skip) {
  FixDataWindow();
  FileRecord record(*this);
  for (uint32_t number = 0; number < recordCount; ++number) {
    if (!recordsToUpdate.Test(number) || skip.Test(number)) continue;
    record.Read(number);
    if (!record.InUse()) {
      recordsToUpdate.Clear(number);
      continue;
    }
    const uint32_t base = record.BaseRecord();
    if (!mftBitmap.Test(base)) throw Error(kInvalidFileReference);
    if (!NTFSScan::NeedsRewrite(record)) {
      recordsToUpdate.Clear(number);
      continue;
    }
    try {
      if (!UpdateRecord(record)) recordsToUpdate.Clear(number);
    } catch (const FullCopyingRequired&) {
      if (base >= kMirrorRecord && base <= kVolumeRecord) throw;
      RebuildRecordSet(base);
      if (recordsToUpdate.Test(number)) throw Error(kAttributeListCorrupted);
    }
    record.Invalidate();
  }
}

// Reads pieces of pieceSectors each (numbered in that size) in list order, one request per run
// of consecutive pieces; a piece numbered kNoPiece reads as zeros.
void NTFSProcessor::ReadPieces(const uint32_t* pieces, uint32_t count, uint32_t pieceSectors,
                               uint8_t* buffer) {
  const size_t pieceBytes = size_t{pieceSectors} * kSector;
  for (uint32_t i = 0; i < count;) {
    uint32_t run = 1;
    if (pieces[i] == kNoPiece) {
      std::memset(buffer + i * pieceBytes, 0, pieceBytes);
    } else {
      while (i + run < count && pieces[i + run] == pieces[i] + run) ++run;
      ReadSectors(pieces[i] * pieceSectors, run * pieceSectors, buffer + i * pieceBytes);
    }
    i += run;
  }
}

// Rewrites the marked records that the batch of pieces (units, or source clusters of larger
// target clusters) holds whole; the number of records handled.
uint32_t NTFSProcessor::UpdateBatchRecords(const uint32_t* units, uint32_t count, uint8_t* buffer,
                                           uint32_t tspc) {
  const uint32_t f = copy->splitFactor;
  const auto mftSector = [&](uint32_t unit) -> int64_t {
    if (unit == kNoPiece) return -1;
    const int64_t vcn = mftRunlist.ReverseLookup(unit / f);
    return vcn < 0 ? -1 : vcn * blockSectors + int64_t{unit % f} * tspc;
  };
  FileRecord record(*this);
  uint32_t handled = 0;
  const auto update = [&](uint64_t number, uint8_t* image) {
    if (number >= recordCount || !recordsToUpdate.Test(static_cast<uint32_t>(number))) return;
    record.Read(static_cast<uint32_t>(number), image);
    if (record.InUse() && UpdateRecord(record)) record.Save(image);
    record.Invalidate();
    recordsToUpdate.Clear(static_cast<uint32_t>(number));
    ++handled;
  };
  for (uint32_t i = 0; i < count; ++i) {
    const int64_t sector = mftSector(units[i]);
    if (sector < 0) continue;
    uint8_t* data = buffer + size_t{i} * tspc * kSector;
    if (tspc >= recordSize) {
      for (uint32_t k = 0; k < tspc / recordSize; ++k) {
        update(uint64_t(sector) / recordSize + k, data + size_t{k} * recordSize * kSector);
      }
      continue;
    }
    // A record over several units: only when they follow each other in the batch.
    const uint32_t pieces = recordSize / tspc;
    if (sector % recordSize != 0 || i + pieces > count) continue;
    bool whole = true;
    for (uint32_t j = 1; j < pieces && whole; ++j) {
      whole = mftSector(units[i + j]) == sector + int64_t{j} * tspc;
    }
    if (whole) update(uint64_t(sector) / recordSize, data);
  }
  return handled;
}

void NTFSProcessor::CopyData() {
  NTFSProcessor& target = *copy->target;
  if (copy->groupFactor > 1) {
    CopyGroups();
    return;
  }
  target.sectorsToCopy += UsedUnits() * target.blockSectors;
  if (Overlaps(*this, target)) {
    CopyOverlapping();
  } else {
    CopyApart();
  }
}

uint32_t NTFSProcessor::BatchUnits() const {
  return std::max(64u, kBatchBytes / (copy->target->ClusterBytes() + 4));
}

// Reads, updates and submits one batch of units already listed in the writer's part.
void NTFSProcessor::CopyBatch(BlockWriter& writer, const uint32_t* units, uint32_t count,
                              uint32_t& recordsHandled) {
  auto* data = static_cast<uint8_t*>(writer.PartData());
  const uint32_t tspc = copy->target->blockSectors;
  ReadPieces(units, count, tspc, data);
  recordsHandled += UpdateBatchRecords(units, count, data, tspc);
  uint32_t* list = writer.PartList();
  for (uint32_t i = 0; i < count; ++i) list[i] = RemapBlock(units[i]);
  writer.Submit(count);
}

void NTFSProcessor::CopyApart() {
  NTFSProcessor& target = *copy->target;
  const uint32_t batch = BatchUnits();
  const uint32_t capacity = BlockWriter::BufferUnits(target, disk, batch);
  std::vector<uint32_t> blocks(capacity);
  AlignedSectors data(kSector, size_t{capacity} * target.ClusterBytes());
  BlockWriter writer;
  writer.SetUp(blocks.data(), capacity, data.data(), target, disk);
  std::vector<uint32_t> units;
  units.reserve(batch);
  uint32_t recordsHandled = 0;
  const uint32_t f = copy->splitFactor;
  for (uint32_t cluster = copy->rank->FindNthSetBit(0, 0, blockCount); cluster != Bitmap::kNotFound;
       cluster = copy->rank->FindNthSetBit(cluster + 1, 0, blockCount)) {
    for (uint32_t k = 0; k < f; ++k) {
      units.push_back(cluster * f + k);
      if (units.size() == writer.PartCapacity()) {
        CopyBatch(writer, units.data(), static_cast<uint32_t>(units.size()), recordsHandled);
        units.clear();
      }
    }
  }
  if (!units.empty()) {
    CopyBatch(writer, units.data(), static_cast<uint32_t>(units.size()), recordsHandled);
  }
  writer.Flush();
  target.sectorsWritten += recordsHandled * recordSize;
}

NTFSProcessor::OverlapPlan NTFSProcessor::SplitMoves(
    uint32_t count, const std::function<UnitMove(uint32_t)>& moveOf) {
  OverlapPlan plan;
  for (uint32_t i = 0; i < count; ++i) {
    const UnitMove move = moveOf(i);
    if (move.to == move.from) {
      ++plan.staying;
    } else if (move.to > move.from) {
      if (!plan.down.empty()) throw Error(kRemapIncorrect);
      plan.up.push_back(move.unit);
    } else {
      plan.down.push_back(move.unit);
    }
  }
  return plan;
}

// Source and target share sectors: units below the split point move up and are copied from
// the highest down, the others move down and are copied from the lowest up, so that no unit is
// overwritten before it is read. The whole plan is checked before anything is written.
void NTFSProcessor::CopyOverlapping() {
  NTFSProcessor& target = *copy->target;
  const uint32_t tspc = target.blockSectors;
  const OverlapPlan plan = SplitMoves(UsedUnits(), [&](uint32_t rank) {
    const uint32_t unit = NthUsedUnit(rank);
    return UnitMove{unit, uint64_t{startSector} + uint64_t{unit} * tspc,
                    uint64_t{target.startSector} + uint64_t{RemapBlock(unit)} * tspc};
  });
  const std::vector<uint32_t>& up = plan.up;
  const std::vector<uint32_t>& down = plan.down;
  target.sectorsWritten += plan.staying * tspc;
  const uint32_t batch = BatchUnits();
  std::vector<uint32_t> blocks(batch);
  AlignedSectors data(kSector, size_t{batch} * target.ClusterBytes());
  BlockWriter writer;
  writer.SetUp(blocks.data(), batch, data.data(), target, disk);
  uint32_t recordsHandled = 0;
  for (size_t end = up.size(); end > 0;) {
    const size_t first = end > batch ? end - batch : 0;
    CopyBatch(writer, up.data() + first, static_cast<uint32_t>(end - first), recordsHandled);
    end = first;
  }
  for (size_t first = 0; first < down.size(); first += batch) {
    const size_t count = std::min<size_t>(batch, down.size() - first);
    CopyBatch(writer, down.data() + first, static_cast<uint32_t>(count), recordsHandled);
  }
  writer.Flush();
  target.sectorsWritten += recordsHandled * recordSize;
}

}  // namespace resizer
