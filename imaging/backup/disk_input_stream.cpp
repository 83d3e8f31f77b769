// A disk item as a read-only sector device. Its chunks hold records of {u32 sector number, sector
// data} in ascending sector order, and the chunks follow one another in that order, so a sector
// is found by a halving search over the chunks' first sectors and then over the chunk's records.
#include <algorithm>
#include <cstring>

#include "fsproc/generic/memory_guard.h"
#include "imaging/backup/disk_chunk_reader.h"
#include "imaging/backup/partition_input_stream.h"

namespace resizer {

namespace {

class DiskInputStream : public simpledisk {
 public:
  DiskInputStream(BackupImageOpener& opener, const DiskItem& item);

  // Reads only; a failure of any kind, and a sector that was not stored, answer false.
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;

 private:
  bool Read(uint32_t first, uint8_t* out, uint32_t count, uint32_t& done);
  // The last chunk whose first sector is not after sector; -1 when there is none.
  int64_t FindChunk(uint32_t sector) const;
  // The record of sector in the loaded chunk, or the record count when it is not there.
  uint32_t FindRecord(uint64_t sector) const;

  detail::DiskChunkReader chunks_;
};

DiskInputStream::DiskInputStream(BackupImageOpener& opener, const DiskItem& item)
    : chunks_(opener, item) {
  const DiskParameters& disk = item.parameters;
  sector_size = chunks_.Header().sectorSize;
  last_sector = disk.lastSector;
  sectors_per_track = disk.sectorsPerTrack;
  highest_head = disk.highestHead;
  cylinders = disk.cylinders;
}

bool DiskInputStream::sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                                uint32_t& done) {
  done = 0;
  if (op != kSectorRead) return false;
  bool complete = false;
  const ErrorText failure =
      RunGuarded([&] { complete = Read(first, static_cast<uint8_t*>(buffer), count, done); });
  return !failure && complete;
}

bool DiskInputStream::Read(uint32_t first, uint8_t* out, uint32_t count, uint32_t& done) {
  if (count == 0) return true;
  const int64_t found = FindChunk(first);
  if (found < 0) return false;
  auto chunk = uint32_t(found);
  uint32_t records = chunks_.Load(chunk);
  uint64_t sector = first;
  uint32_t record = FindRecord(sector);
  const uint32_t sectorSize = chunks_.Header().sectorSize;
  for (uint32_t i = 0; i < count; ++i, ++sector, ++record) {
    if (record == records) {
      // The run goes on only when the next chunk starts with the very next sector.
      const auto& table = chunks_.Chunks();
      if (chunk + 1 >= table.size() || table[chunk + 1].firstSector != sector) return false;
      records = chunks_.Load(++chunk);
      record = 0;
    }
    if (record >= records || chunks_.SectorOf(record) != sector) return false;
    std::memcpy(out, chunks_.DataOf(record), sectorSize);
    out += sectorSize;
    ++done;
  }
  return true;
}

int64_t DiskInputStream::FindChunk(uint32_t sector) const {
  const auto& table = chunks_.Chunks();
  const auto after = std::upper_bound(
      table.begin(), table.end(), sector,
      [](uint32_t wanted, const DiskChunkEntry& entry) { return wanted < entry.firstSector; });
  return int64_t(after - table.begin()) - 1;
}

uint32_t DiskInputStream::FindRecord(uint64_t sector) const {
  const uint32_t count = chunks_.RecordCount();
  uint32_t low = 0;
  uint32_t high = count;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (chunks_.SectorOf(middle) < sector)
      low = middle + 1;
    else
      high = middle;
  }
  return low < count && chunks_.SectorOf(low) == sector ? low : count;
}

}  // namespace

namespace detail {

std::unique_ptr<simpledisk> OpenDiskInputStream(BackupImageOpener& opener, const DiskItem& item) {
  return std::make_unique<DiskInputStream>(opener, item);
}

}  // namespace detail

}  // namespace resizer
