// Cluster allocation and freeing, chain walks and the free-cluster count with its FSInfo sector.
#include "fsdrivers/fat/fat_driver.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "fsdrivers/fat/fat_handler.h"

namespace {

constexpr uint32_t kLeadSignature = 0x41615252;
constexpr uint32_t kStructSignature = 0x61417272;
constexpr uint32_t kStructSignatureOffset = 484;
constexpr uint32_t kFreeCountOffset = 488;

}  // namespace

bool FATDriver::GetRun(Run& run) { return handler->GetRun(run); }

bool FATDriver::FindFreeRun(Run& run) { return handler->FindFreeRun(run); }

void FATDriver::SetEntry(uint32_t cluster, uint32_t value) { handler->SetEntry(cluster, value); }

uint32_t FATDriver::EndOfChain() const {
  switch (kind) {
    case Kind::kFat12:
      return 0xFFF;
    case Kind::kFat16:
      return 0xFFFF;
    case Kind::kFat32:
      break;
  }
  return 0x0FFFFFFF;
}

uint32_t FATDriver::AllocateCluster() {
  if (free_run.start == free_run.end && !FindFreeRun(free_run)) throw fe_disk_full;
  const uint32_t cluster = free_run.start;
  SetEntry(cluster, EndOfChain());
  ++free_run.start;
  --free_count;
  return cluster;
}

void FATDriver::FreeChain(uint32_t first) {
  if (first == 0) return;
  // Freed clusters may be given out again: nothing held back may land on them later.
  FlushWriteBehind();
  ChainWalk walk(*this, first);
  // Collected first: freeing an entry must not change the chain being walked.
  std::vector<Run> runs;
  for (Run run; walk.NextRun(run);) runs.push_back(run);
  for (const Run& run : runs) {
    for (uint32_t cluster = run.start; cluster < run.end; ++cluster) {
      DiscardBlock(ClusterSector(cluster));
      SetEntry(cluster, 0);
      ++free_count;
    }
  }
}

uint32_t FATDriver::CountChain(uint32_t first) {
  uint64_t clusters = 0;
  ChainWalk walk(*this, first);
  for (Run run; walk.NextRun(run);) clusters += run.end - run.start;
  return uint32_t(clusters);
}

uint32_t FATDriver::GetFreeClusterCount(bool require_valid) {
  if (fsinfo_sector != 0 && !free_count_valid && !ReadFsInfo(require_valid)) fsinfo_sector = 0;
  if (fsinfo_sector != 0 && free_count >= cluster_count) free_count_valid = false;
  if (!free_count_valid) {
    free_count = handler->CountFree();
    free_count_valid = true;
  }
  return free_count;
}

bool FATDriver::ReadFsInfo(bool require_valid) {
  BlockRef info = GetBlock(fsinfo_sector, 1, false);
  const uint8_t* bytes = info.data();
  const bool signed_ok =
      Processor::LoadLe<uint32_t>(bytes) == kLeadSignature &&
      Processor::LoadLe<uint32_t>(bytes + kStructSignatureOffset) == kStructSignature &&
      Processor::LoadLe<uint16_t>(bytes + kSignatureOffset) == kSignature;
  if (!signed_ok) {
    if (require_valid) throw fe_corrupted;
    return false;
  }
  const uint32_t stored = Processor::LoadLe<uint32_t>(bytes + kFreeCountOffset);
  // Allocations made before this read are kept in the count as a difference.
  free_count += stored - stored_free_count;
  stored_free_count = stored;
  free_count_valid = stored < cluster_count;
  return true;
}

void FATDriver::StoreFreeCountInFsInfo() {
  const uint32_t count = GetFreeClusterCount(true);
  if (fsinfo_sector == 0) return;
  BlockRef info = GetBlock(fsinfo_sector, 1, false);
  ProbeWrite(info);
  Processor::StoreLe<uint32_t>(info.data() + kFreeCountOffset, count);
  info.MarkDirty();
  stored_free_count = count;
}

uint32_t FATDriver::UncachedClusters(uint32_t cluster, uint32_t count) {
  ScopedMutex cache(cache_lock);
  for (uint32_t i = 0; i < count; ++i) {
    if (blocks.count(ClusterSector(cluster + i))) return i;
  }
  return count;
}

void FATDriver::ReadClustersDirect(uint32_t cluster, uint32_t count, uint8_t* out) {
  FlushWriteBehindOver(ClusterSector(cluster), count * sectors_per_cluster);
  const uint32_t per_transfer = std::max<uint32_t>(1, kDirectReadBytes / ClusterBytes());
  if (!direct_buffer) {
    const size_t bytes = size_t(per_transfer) * ClusterBytes() + sector_size;
    direct_storage = std::make_unique<uint8_t[]>(bytes);
    const auto address = reinterpret_cast<uintptr_t>(direct_storage.get());
    direct_buffer =
        reinterpret_cast<uint8_t*>((address + sector_size - 1) & ~uintptr_t(sector_size - 1));
  }
  while (count > 0) {
    const uint32_t n = std::min(count, per_transfer);
    uint32_t done = 0;
    if (!volume->transfer_sectors(kVolumeRead, ClusterSector(cluster) + first_sector, direct_buffer,
                                  n * sectors_per_cluster, done)) {
      throw fe_read;
    }
    std::memcpy(out, direct_buffer, size_t(n) * ClusterBytes());
    out += size_t(n) * ClusterBytes();
    cluster += n;
    count -= n;
  }
}

void FATDriver::WriteClustersDirect(uint32_t cluster, uint32_t count, const uint8_t* in) {
  const uint32_t sector = ClusterSector(cluster);
  const uint32_t sectors = count * sectors_per_cluster;
  const uint32_t capacity = kWriteBehindBytes / sector_size;
  if (write_behind_sectors_ != 0 && (sector != write_behind_first_ + write_behind_sectors_ ||
                                     write_behind_sectors_ + sectors > capacity)) {
    FlushWriteBehind();
  }
  if (sectors >= capacity) {
    WriteSectors(sector, sectors, in);
    return;
  }
  if (!write_behind_) {
    write_behind_storage_ = std::make_unique<uint8_t[]>(kWriteBehindBytes + sector_size);
    const auto address = reinterpret_cast<uintptr_t>(write_behind_storage_.get());
    write_behind_ =
        reinterpret_cast<uint8_t*>((address + sector_size - 1) & ~uintptr_t(sector_size - 1));
  }
  if (write_behind_sectors_ == 0) write_behind_first_ = sector;
  std::memcpy(write_behind_ + size_t(write_behind_sectors_) * sector_size, in,
              size_t(sectors) * sector_size);
  write_behind_sectors_ += sectors;
  if (write_behind_sectors_ == capacity) FlushWriteBehind();
}

void FATDriver::FlushWriteBehind() {
  if (write_behind_sectors_ == 0) return;
  const uint32_t sectors = write_behind_sectors_;
  write_behind_sectors_ = 0;
  try {
    WriteSectors(write_behind_first_, sectors, write_behind_);
  } catch (file_error) {
    // Callers took these bytes as written: the volume's next commit or flush reports them lost.
    write_failed = true;
    throw;
  }
}

void FATDriver::WriteSectors(uint32_t sector, uint32_t count, const uint8_t* in) {
  uint32_t done = 0;
  // The device only reads the buffer of a write.
  if (!volume->transfer_sectors(kVolumeWrite, sector + first_sector, const_cast<uint8_t*>(in),
                                count, done)) {
    throw fe_write;
  }
}

bool FATDriver::ChainWalk::NextRun(Run& run) {
  run_.start = run_.end = 0;
  Run piece{0, 0, run_.next};
  if (!driver_.GetRun(piece)) {
    run_.next = piece.next;
    return false;
  }
  run_ = piece;
  Count(piece.end - piece.start);
  // A FAT sector's end cuts runs: the piece after it continues the same run.
  while (run_.next == run_.end && driver_.IsValidCluster(run_.next)) {
    piece.next = run_.next;
    if (!driver_.GetRun(piece)) break;
    Count(piece.end - piece.start);
    run_.end = piece.end;
    run_.next = piece.next;
  }
  run = run_;
  cluster_ = run_.start;
  return true;
}

bool FATDriver::ChainWalk::Next(uint32_t& cluster) {
  if (cluster_ >= run_.end) {
    Run run;
    if (!NextRun(run)) return false;
  }
  cluster = cluster_++;
  return true;
}

void FATDriver::ChainWalk::Count(uint32_t clusters) {
  walked_ += clusters;
  if (walked_ > driver_.cluster_count) throw fe_corrupted;
}
