// Restore of a partition item: through the file-system processors, which recreate (and may
// resize) the file system from the item's sector stream, or as a raw copy of the stored clusters
// followed by the processors' fix of the boot data.

#include <array>
#include <cstdint>

#include "disk/simpledisk.h"
#include "fsproc/generic/fs_processor.h"
#include "fsproc/generic/memory_guard.h"
#include "imaging/backup/backup_image_reader_imp.h"
#include "imaging/backup/input_stream_copier.h"
#include "imaging/backup/partition_input_stream.h"
#include "imaging/backup/processor_requests.h"

namespace resizer {

namespace {

const char kNoTargetDisk[] = "\001Internal error: no target disk in RestorePartition";

using PlacementWords = std::array<uint32_t, kTrackedSectorCount>;

// Placement words are sector numbers on the disk; 0 means none and stays 0. The move wraps like
// the 32-bit sector numbers it shifts, so a move there and back is exact.
void MovePlacementWords(PlacementWords& words, uint32_t from, uint32_t to) {
  for (uint32_t& word : words)
    if (word != 0) word = word - from + to;
}

void ThrowOnFailure(ErrorText message) {
  if (message) throw Error(message);
}

// A raw copy writes the item's file system sector for sector: the target must take sectors of
// the same size and hold them all, and its region must lie on its disk.
void CheckRawTarget(const PartitionParameters& target, uint32_t mapSectorSize, uint32_t fsSectors) {
  if (!target.disk) throw Error(kNoTargetDisk);
  const simpledisk& disk = *target.disk;
  const uint64_t regionEnd = uint64_t(target.startSector) + target.regionSectors;
  if (target.regionSectors < fsSectors || disk.sector_size != mapSectorSize ||
      regionEnd > uint64_t(disk.last_sector) + 1)
    throw Error(kResizeImpossible);
}

}  // namespace

ErrorText BackupImageReaderImp::RestorePartition(uint32_t index, PartitionParameters& target,
                                                 FormatParameters& format) {
  return RunGuarded([&] { RestorePartitionItem(index, target, format); });
}

void BackupImageReaderImp::RestorePartitionItem(uint32_t index, PartitionParameters& target,
                                                FormatParameters& format) {
  const PartitionItem& item = PartitionAt(index);
  PartitionParameters block = CurrentPartitionParameters(index);
  block.cancelFlag = target.cancelFlag;
  const uint32_t itemStart = block.startSector;
  const PlacementWords itemWords = block.trackedSectors;

  if (format.fsType != kFsNone) {
    // The processors read the item as a disk of its own that starts at sector 0.
    MovePlacementWords(block.trackedSectors, itemStart, 0);
    InputStream source(*this, item);
    block.disk = &source;
    block.startSector = 0;
    block.regionSectors = block.fsSectors;
    ThrowOnFailure(CurrentProcessorRequests().restorePartitionFromImage(target, block, format));
    for (size_t i = 0; i < itemWords.size(); ++i)
      if (itemWords[i] == itemStart) target.trackedSectors[i] = target.startSector;
    return;
  }

  InputStreamCopier copier(*this, item);
  CheckRawTarget(target, copier.SectorSize(), block.fsSectors);
  MovePlacementWords(block.trackedSectors, itemStart, target.startSector);
  block.disk = target.disk;
  block.startSector = target.startSector;
  // The block now describes the target partition: the boot-data fix and the caller must see its
  // size, not the item's, which may reach past the target into its neighbour.
  block.regionSectors = target.regionSectors;
  copier.Copy(*target.disk, target.startSector, block.fsSectors, block.cancelFlag,
              format.progressCallback);

  FormatParameters bootFormat = format;
  // A partition imaged sector by sector has no file system for the processors to fix.
  bootFormat.fsType = item.placement.sectorCopy ? kFsNone : block.fsType;
  ThrowOnFailure(CurrentProcessorRequests().updatePartitionBootData(block, bootFormat));
  // The boot-data update flushes what it wrote; a table of other requests may not.
  FlushDevice(target.disk);
  target = block;
}

}  // namespace resizer
