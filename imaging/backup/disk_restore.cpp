// Restore of a disk item: every stored sector goes back to the sector number it was read from.

#include <cstring>
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/fs_processor.h"
#include "fsproc/generic/memory_guard.h"
#include "imaging/archive/archive_format.h"
#include "imaging/backup/backup_image_reader_imp.h"
#include "imaging/backup/disk_chunk_reader.h"

namespace resizer {

namespace {

const char kNoTargetDisk[] = "\001Internal error: no target disk in RestoreDisk";

// The highest sector the item stores: the last record of its last chunk, as the chunks and
// their records ascend. -1 when it stores none.
int64_t HighestStoredSector(detail::DiskChunkReader& reader) {
  const auto count = uint32_t(reader.Chunks().size());
  if (count == 0) return -1;
  const uint32_t records = reader.Load(count - 1);
  return records == 0 ? -1 : int64_t(reader.SectorOf(records - 1));
}

}  // namespace

ErrorText BackupImageReaderImp::RestoreDisk(uint32_t index, simpledisk* target,
                                            const CancelFlag* cancel, ProgressCallback progress) {
  return RunGuarded([&] { WriteDiskItem(index, target, cancel, progress); });
}

void BackupImageReaderImp::WriteDiskItem(uint32_t index, simpledisk* target,
                                         const CancelFlag* cancel, ProgressCallback progress) {
  const DiskItem& item = DiskAt(index);
  if (!target) throw Error(kNoTargetDisk);
  detail::DiskChunkReader reader(*this, item, true);
  const uint32_t sectorSize = reader.Header().sectorSize;

  // Refused before anything is written: the records would land on the wrong bytes or miss the
  // disk.
  const int64_t highest = HighestStoredSector(reader);
  if (sectorSize != target->sector_size || highest > int64_t(target->last_sector))
    throw Error(kResizeImpossible);

  AlignedSectors sector(sectorSize, sectorSize);
  const uint32_t total = item.parameters.storedSectors;
  uint32_t done = 0;
  if (progress) progress(0, total);
  int64_t previous = -1;
  for (uint32_t chunk = 0; chunk < reader.Chunks().size(); ++chunk) {
    const uint32_t records = reader.Load(chunk);
    for (uint32_t record = 0; record < records; ++record) {
      const uint32_t number = reader.SectorOf(record);
      // Out of order or past the last record means a damaged chunk, and a sector that could
      // lie beyond the target.
      if (int64_t(number) <= previous || int64_t(number) > highest) throw Error(kImageCorrupted);
      previous = number;
      std::memcpy(sector.data(), reader.DataOf(record), sectorSize);
      uint32_t written = 0;
      if (!target->sector_op(kSectorWrite, number, sector.data(), 1, written) || written != 1)
        throw Error(kWriteError);
      ++done;
      if (progress) progress(done, total);
      ThrowIfCancelled(cancel);
    }
  }
  FlushDevice(target);
}

}  // namespace resizer
