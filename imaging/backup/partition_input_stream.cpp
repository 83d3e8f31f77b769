#include "imaging/backup/partition_input_stream.h"

#include <algorithm>
#include <cstring>

#include "files/control_request.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/memory_guard.h"
#include "imaging/backup/file_error_message.h"

namespace resizer {

namespace {

const char kWriteToInputStream[] = "\001Internal error: attempt to write to InputStream";
const char kStartOutside[] = "\001Internal error: start sector is outside input stream";
const char kEndOutside[] = "\001Internal error: end sector is outside input stream";

constexpr uint8_t kSectorsPerTrack = 63;
constexpr uint8_t kHighestHead = 15;

}  // namespace

BackupImageReaderImp::InputStream::InputStream(BackupImageOpener& opener, const PartitionItem& item)
    : InputStream(opener, item, true) {}

BackupImageReaderImp::InputStream::InputStream(BackupImageOpener& opener, const PartitionItem& item,
                                               bool readAhead)
    : BackupImageOpener::InputStream(opener, item),
      sectorCount_(item.parameters.fsSectors),
      clearBitmap_(BitmapBytes(), 0),
      chunks_(*this),
      readAhead_(opener, chunks_, readAhead) {
  sector_size = SectorSize();
  last_sector = item.parameters.fsSectors - 1;
  sectors_per_track = kSectorsPerTrack;
  highest_head = kHighestHead;
  cylinders = uint32_t(sectorCount_ / (kSectorsPerTrack * (kHighestHead + 1)));
}

BackupImageReaderImp::InputStream::~InputStream() = default;

bool BackupImageReaderImp::InputStream::sector_op(int32_t op, uint32_t first, void* buffer,
                                                  uint32_t count, uint32_t& done) {
  done = 0;
  if (op != kSectorRead) throw Error(kWriteToInputStream);
  if (count == 0) return true;
  if (first >= sectorCount_) throw Error(kStartOutside);
  const bool cut = uint64_t(first) + count > sectorCount_;
  const auto readable = cut ? uint32_t(sectorCount_ - first) : count;
  ReadSectors(uint64_t(first) + GridOffset(), static_cast<uint8_t*>(buffer), readable);
  done = readable;
  if (cut) throw Error(kEndOutside);
  return true;
}

void BackupImageReaderImp::InputStream::ReadSectors(uint64_t gridSector, uint8_t* out,
                                                    uint32_t count) {
  const uint32_t span = SectorsPerChunk();
  while (count > 0) {
    const uint64_t chunk = gridSector / span;
    if (chunk >= ChunkCount()) {
      std::memset(out, 0, size_t(count) * SectorSize());
      return;
    }
    const auto within = uint32_t(gridSector % span);
    const uint32_t piece = std::min(count, span - within);
    LoadChunk(uint32_t(chunk));
    CopyFromChunk(within, out, piece);
    gridSector += piece;
    out += size_t(piece) * SectorSize();
    count -= piece;
  }
}

// Copies sectors [within, within + count) of the held chunk: runs of clear clusters read as
// zeros, runs of stored ones come from the decoded data, where stored clusters follow one
// another in cluster order.
void BackupImageReaderImp::InputStream::CopyFromChunk(uint32_t within, uint8_t* out,
                                                      uint32_t count) {
  const uint8_t* bitmap = held_;
  const uint8_t* data = held_ + BitmapBytes();
  const uint32_t perCluster = SectorsPerCluster();
  const size_t sectorBytes = SectorSize();
  const uint32_t end = within + count;
  // Runs need not be followed past the cluster the request ends in.
  const uint32_t lastCluster = (end - 1) / perCluster;
  while (within < end) {
    const uint32_t cluster = within / perCluster;
    const bool stored = ClusterStored(bitmap, cluster);
    uint32_t runEnd = cluster + 1;
    while (runEnd <= lastCluster && ClusterStored(bitmap, runEnd) == stored) ++runEnd;
    const uint32_t sectors =
        uint32_t(std::min<uint64_t>(end, uint64_t(runEnd) * perCluster)) - within;
    if (stored) {
      const uint64_t rank = Bitmap::CountSetBits(bitmap, 0, cluster);
      const uint64_t from = rank * perCluster + within % perCluster;
      std::memcpy(out, data + from * sectorBytes, sectors * sectorBytes);
    } else {
      std::memset(out, 0, sectors * sectorBytes);
    }
    within += sectors;
    out += sectors * sectorBytes;
  }
}

void BackupImageReaderImp::InputStream::LoadChunk(uint32_t chunk) {
  held_ = nullptr;
  if (Chunks()[chunk].storedSize == 0) {
    readAhead_.Passed(chunk);
    held_ = clearBitmap_.data();
    return;
  }
  held_ = readAhead_.Get(chunk);
}

// ---- For callers outside the engine ----

BackupImageReaderImp::SafeInputStream::SafeInputStream(BackupImageOpener& opener,
                                                       const PartitionItem& item)
    : InputStream(opener, item, false) {
  ri_file& archive = opener.Archive();
  for (const PartitionChunkEntry& entry : Chunks()) {
    if (entry.storedSize == 0) continue;
    prld_request request(entry.offset, entry.storedSize);
    archive.control(&request);
    if (archive.last_error == fe_not_supported) {
      archive.last_error = fe_none;
      return;
    }
    if (archive.last_error != fe_none) opener.ThrowArchiveError();
  }
}

bool BackupImageReaderImp::SafeInputStream::sector_op(int32_t op, uint32_t first, void* buffer,
                                                      uint32_t count, uint32_t& done) {
  done = 0;
  bool complete = false;
  const ErrorText failure =
      RunGuarded([&] { complete = InputStream::sector_op(op, first, buffer, count, done); });
  return !failure && complete;
}

}  // namespace resizer
