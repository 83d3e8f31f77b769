// Partition backup: a partition is imaged through a snapshot of its volume (or an emulation of one
// over its disk region), copying only the blocks its file system uses, or every sector when there
// is no usable file system, into the partition output stream.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "disk/snapshot_volume.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/memory_guard.h"
#include "fsproc/generic/number_array.h"
#include "fsproc/generic/partition_api.h"
#include "imaging/backup/backup_image_builder_imp.h"
#include "imaging/backup/partition_copy_loop.h"
#include "imaging/backup/partition_output_stream.h"
#include "imaging/backup/snapshot_emulation.h"
#include "imaging/backup/stream_wrapper.h"

namespace resizer {

namespace {

const char kNotDetected[] = "\001Internal error: file system not detected before backup";
const char kSectorSizeMismatch[] =
    "\001Internal error: sector size does not match in BackupPartition";

using detail::PartitionCopyPlan;

uint64_t SnapshotSectors(const snapshot_volume& snapshot) {
  return uint64_t(snapshot.last_sector) + 1;
}

// The caller's disk region and placement words: the only fields of a block read through the
// snapshot that describe the snapshot rather than the partition.
void PutRegionBack(PartitionParameters& copy, const PartitionParameters& block) {
  copy.disk = block.disk;
  copy.startSector = block.startSector;
  copy.regionSectors = block.regionSectors;
  copy.trackedSectors = block.trackedSectors;
}

// Reloads the parameters when the volume may have changed since they were loaded and replaces
// the caller's block with them. Returns the copy's loaded flag as it stands afterwards.
uint8_t RefreshParameters(snapshot_volume& snapshot, PartitionParameters& block,
                          PartitionParameters& copy, bool padded) {
  if (!snapshot.has_stamp()) {
    copy.loaded = 0;
    return 0;
  }
  uint64_t stamp = 0;
  if (!snapshot.take_snapshot(stamp)) throw Error(kSnapshotFailed);
  if (stamp != block.snapshotStamp) copy.loaded = 0;
  if (copy.loaded || copy.errorMessage || padded) return copy.loaded;
  copy.disk = &snapshot;
  copy.startSector = 0;
  copy.regionSectors = uint32_t(std::min<uint64_t>(SnapshotSectors(snapshot), block.regionSectors));
  if (IsCancel(LoadPartitionParameters(copy))) throw Error(kOperationCanceled);
  PutRegionBack(copy, block);
  block = copy;
  return copy.loaded;
}

// Every sector of the partition, in the snapshot's blocks. A snapshot shorter than the partition
// fails the backup when the loop reads past its end, rather than leaving the tail out of the
// archive.
PartitionCopyPlan SectorPlan(snapshot_volume& snapshot, const PartitionParameters& copy) {
  PartitionCopyPlan plan;
  plan.sectorsPerBlock = std::max<uint32_t>(snapshot.sectors_per_unit(), 1);
  const uint64_t sectors = copy.regionSectors;
  // A partial last block is copied too: its sectors belong to the partition.
  plan.blockCount = uint32_t((sectors + plan.sectorsPerBlock - 1) / plan.sectorsPerBlock);
  plan.areaEnd = sectors;
  return plan;
}

// The used blocks as the file system reports them through the snapshot.
PartitionCopyPlan BlockPlan(snapshot_volume& snapshot, PartitionParameters& copy,
                            bool extendedBitmap) {
  copy.disk = &snapshot;
  NumberArray bounds;
  Bitmap used;
  GetPartitionBitmap(copy, bounds, used, extendedBitmap);
  PartitionCopyPlan plan;
  plan.bounds.resize(bounds.Count());
  for (uint32_t i = 0; i < bounds.Count(); ++i) plan.bounds[i] = bounds.Get(i);
  plan.blockMode = true;
  plan.sectorsPerBlock = std::max<uint32_t>(copy.blockSectors, 1);
  plan.blockCount = used.Size();
  plan.blocks = std::move(used);
  const uint32_t areaStart = plan.bounds.empty() ? 0 : plan.bounds.back();
  plan.areaEnd = areaStart + uint64_t(plan.blockCount) * plan.sectorsPerBlock;
  return plan;
}

void StartSnapshot(snapshot_volume& snapshot, const PartitionCopyPlan& plan) {
  const uint32_t base = plan.bounds.empty() ? 0 : plan.bounds.back();
  const bool withBitmap = plan.blockMode;
  if (!snapshot.start_snapshot(base, plan.sectorsPerBlock, plan.blockCount,
                               withBitmap ? plan.blocks.Size() : 0,
                               withBitmap ? plan.blocks.Words() : nullptr))
    throw Error(kSnapshotFailed);
}

// A block the backup had to load keeps what the load found, unless only the sector copy took its
// type away; otherwise the caller's block describes the partition best.
PartitionParameters StoredBlock(const PartitionParameters& block, const PartitionParameters& copy,
                                uint8_t copyLoaded) {
  PartitionParameters stored = block;
  if (!copyLoaded && (copy.fsType != kFsNone || block.fsType == kFsNone)) {
    stored = copy;
    PutRegionBack(stored, block);
  }
  stored.loaded = copyLoaded;
  return stored;
}

}  // namespace

ErrorText BackupImageBuilderImp::BackupPartitionDirect(PartitionParameters& block,
                                                       const PartitionPlacement& placement,
                                                       ProgressCallback progress, bool lockSource) {
  return RunGuarded([&] {
    std::unique_ptr<snapshot_volume> emulation;
    if (block.disk)
      emulation =
          detail::CreateSnapshotEmulation(*block.disk, block.startSector, block.regionSectors);
    if (ErrorText failure =
            BackupPartition(emulation.get(), block, placement, progress, lockSource))
      throw Error(failure);
  });
}

ErrorText BackupImageBuilderImp::BackupPartition(snapshot_volume* snapshot,
                                                 PartitionParameters& block,
                                                 const PartitionPlacement& placement,
                                                 ProgressCallback progress, bool lockSource) {
  return RunGuarded([&] {
    if (!snapshot) throw Error(kSnapshotFailed);
    ThrowPendingStreamError();
    if (block.probe) throw Error(kNotDetected);
    // The loop's buffers hold the snapshot's sectors and the stream copies out the block's.
    if (block.sectorSize == 0 || block.sectorSize != snapshot->sector_size)
      throw Error(kSectorSizeMismatch);
    AddBackupSet();

    PartitionParameters copy = block;
    const uint8_t copyLoaded = RefreshParameters(*snapshot, block, copy, ReportsPadding());
    PartitionPlacement storedPlacement = placement;
    const bool sectorCopy =
        placement.sectorCopy || copy.fsType == kFsNone || copy.errorMessage != nullptr;
    if (sectorCopy) {
      storedPlacement.sectorCopy = 1;
      copy.fsType = kFsNone;
    }
    PartitionCopyPlan plan = sectorCopy ? SectorPlan(*snapshot, copy)
                                        : BlockPlan(*snapshot, copy, options().bitmapOption != 0);
    StartSnapshot(*snapshot, plan);

    const PartitionParameters storedBlock = StoredBlock(block, copy, copyLoaded);
    // Destroyed on any failure, which abandons the chunks still queued.
    OutputStream output(*this, storedBlock, sectorCopy);
    stream().UseSourceLock(lockSource);
    const uint64_t chunkSectors = uint64_t(output.SectorsPerCluster()) * output.ClustersPerChunk();
    plan.blocksPerChunk = uint32_t(std::max<uint64_t>(chunkSectors / plan.sectorsPerBlock, 1));
    detail::PartitionCopyLoop(*snapshot, output, std::move(plan), stream().SourceLock(),
                              copy.cancelFlag, progress)
        .Run();

    uint64_t mapOffset = 0;
    uint64_t digestOffset = 0;
    uint32_t mapLength = 0;
    uint32_t digestLength = 0;
    output.Finish(mapOffset, mapLength, digestOffset, digestLength);
    ImageList::AddPartition(storedBlock, storedPlacement, mapOffset, mapLength, digestOffset,
                            digestLength);
  });
}

}  // namespace resizer
