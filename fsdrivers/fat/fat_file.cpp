#include "fsdrivers/fat/fat_file.h"

#include <algorithm>
#include <cstring>

#include "files/clock.h"
#include "files/file_error.h"
#include "fsdrivers/fat/fat_directory.h"
#include "fsdrivers/fat/fat_entry.h"
#include "fsdrivers/fat/fat_time.h"

namespace {

constexpr uint64_t kFourGiB = uint64_t{1} << 32;
constexpr uint32_t kAfterAllocation = 0xFFFFFFFF;  // next, once the run grew by allocation
constexpr uint8_t kNotAFile = fat_entry::kDirectory | fat_entry::kVolumeLabel;

uint32_t ClustersFor(uint64_t bytes, uint32_t cluster_bytes) {
  return uint32_t((bytes + cluster_bytes - 1) / cluster_bytes);
}

}  // namespace

FATDriver::FATFile::FATFile(FATDirectory* directory, int32_t slot)
    : slot_(slot), directory_(directory) {
  const uint8_t* entry = directory->SlotData(slot);
  if (fat_entry::IsDeleted(entry) || (fat_entry::Attributes(entry) & kNotAFile) != 0) {
    throw fe_cannot_open;
  }
  size_ = high_water_ = fat_entry::FileSize(entry);
  next_ = FirstCluster();
  directory->AddUse();
}

FATDriver::FATFile::~FATFile() {
  directory_->ForgetOpenFile(slot_);
  directory_->DropUse();
}

FATDriver& FATDriver::FATFile::driver() const { return *directory_->driver; }

uint8_t* FATDriver::FATFile::Entry() const { return directory_->SlotData(slot_); }

uint32_t FATDriver::FATFile::FirstCluster() const {
  return fat_entry::FirstCluster(Entry(), driver().kind == Kind::kFat32);
}

void FATDriver::FATFile::ProbeWrite() const { driver().ProbeWrite(directory_->BlockOfSlot(slot_)); }

void FATDriver::FATFile::SetFirstCluster(uint32_t cluster) {
  ProbeWrite();
  fat_entry::SetFirstCluster(Entry(), cluster, driver().kind == Kind::kFat32);
  directory_->MarkSlotDirty(slot_);
}

void FATDriver::FATFile::ResetCursor() {
  run_index_ = run_start_ = run_end_ = 0;
  next_ = FirstCluster();
  walked_ = 0;
}

void FATDriver::FATFile::Seek(uint32_t k) {
  if (k < run_index_) ResetCursor();
  while (run_index_ + (run_end_ - run_start_) < k) LoadNextRun();
}

void FATDriver::FATFile::LoadNextRun() {
  Run run{0, 0, next_};
  if (!driver().GetRun(run)) throw fe_corrupted;
  walked_ += run.end - run.start;
  if (walked_ > driver().cluster_count) throw fe_corrupted;
  if (run.start != run_end_) {
    run_index_ += run_end_ - run_start_;
    run_start_ = run.start;
  }
  run_end_ = run.end;
  next_ = run.next;
}

uint32_t FATDriver::FATFile::ClusterAt(uint32_t k) const {
  if (k - run_index_ < run_end_ - run_start_) return run_start_ + (k - run_index_);
  if (k == run_index_ + (run_end_ - run_start_) && driver().IsValidCluster(next_)) return next_;
  throw fe_corrupted;
}

uint32_t FATDriver::FATFile::GetSector(uint64_t position) {
  FATDriver& fat = driver();
  // The caller reads the sector from the volume.
  fat.FlushWriteBehind();
  if (position >= kFourGiB || position >= size_ || position % fat.sector_size != 0) {
    throw fe_end_of_data;
  }
  const uint32_t k = uint32_t(position / fat.ClusterBytes());
  Seek(k);
  return fat.ClusterSector(ClusterAt(k)) +
         uint32_t(position / fat.sector_size) % fat.sectors_per_cluster;
}

void FATDriver::FATFile::Read(void* buffer, uint64_t position, uint32_t length, uint32_t& done) {
  if (position >= size_ || length == 0) return;
  FATDriver& fat = driver();
  const uint32_t cluster_bytes = fat.ClusterBytes();
  uint32_t remaining = uint32_t(std::min<uint64_t>(length, size_ - position));
  uint32_t offset = uint32_t(position % cluster_bytes);
  auto* out = static_cast<uint8_t*>(buffer);
  for (uint32_t k = uint32_t(position / cluster_bytes); remaining > 0; ++k) {
    Seek(k);
    const uint32_t whole = ReadWholeClusters(k, offset, remaining, out);
    if (whole > 0) {
      out += uint64_t{whole} * cluster_bytes;
      done += whole * cluster_bytes;
      remaining -= whole * cluster_bytes;
      k += whole - 1;
      continue;
    }
    BlockRef block = fat.GetCluster(ClusterAt(k), false);
    const uint32_t n = std::min(cluster_bytes - offset, remaining);
    std::memcpy(out, block.data() + offset, n);
    out += n;
    done += n;
    remaining -= n;
    offset = 0;
  }
}

uint32_t FATDriver::FATFile::ReadWholeClusters(uint32_t k, uint32_t offset, uint32_t remaining,
                                               uint8_t* out) {
  FATDriver& fat = driver();
  const uint32_t cluster_bytes = fat.ClusterBytes();
  if (offset != 0 || remaining < 2 * cluster_bytes || k - run_index_ >= run_end_ - run_start_) {
    return 0;
  }
  const uint32_t cluster = run_start_ + (k - run_index_);
  const uint32_t wanted = JoinFollowingRuns(k, remaining / cluster_bytes);
  const uint32_t count = fat.UncachedClusters(cluster, wanted);
  if (count < 2) return 0;
  fat.ReadClustersDirect(cluster, count, out);
  return count;
}

uint32_t FATDriver::FATFile::JoinFollowingRuns(uint32_t k, uint32_t wanted) {
  FATDriver& fat = driver();
  // The runs that follow on the disk join the cached one (a FAT sector's end cuts them).
  const uint32_t last = k + wanted - 1;
  while (run_index_ + (run_end_ - run_start_) <= last && next_ == run_end_ &&
         fat.IsValidCluster(next_)) {
    Run run{0, 0, next_};
    if (!fat.GetRun(run)) break;
    walked_ += run.end - run.start;
    if (walked_ > fat.cluster_count) throw fe_corrupted;
    run_end_ = run.end;
    next_ = run.next;
  }
  return std::min(run_end_ - (run_start_ + (k - run_index_)), wanted);
}

uint32_t FATDriver::FATFile::OverwriteWholeClusters(uint32_t k, uint32_t wanted,
                                                    const uint8_t* in) {
  if (wanted < 2) return 0;
  FATDriver& fat = driver();
  // Seek leaves k just past the cached run when it starts the next one.
  if (k == run_index_ + (run_end_ - run_start_) && fat.IsValidCluster(next_)) LoadNextRun();
  if (k - run_index_ >= run_end_ - run_start_) return 0;
  const uint32_t cluster = run_start_ + (k - run_index_);
  // A cached block of a cluster would be written over the new bytes by a later flush: the
  // clusters from the first such one on go through the cache.
  const uint32_t count = fat.UncachedClusters(cluster, JoinFollowingRuns(k, wanted));
  if (count < 2) return 0;
  ProbeWrite();
  fat.WriteClustersDirect(cluster, count, in);
  return count;
}

void FATDriver::FATFile::Write(const void* buffer, uint64_t position, uint32_t length,
                               uint32_t& done) {
  if (length == 0) return;
  if (position >= (uint64_t{1} << 63)) throw fe_write;
  if (position > size_) SetSize(position);  // raises: no holes
  FATDriver& fat = driver();
  const uint64_t limit = std::max<uint64_t>(kFourGiB - fat.sector_size, size_);
  if (position >= limit) return;
  const uint32_t cluster_bytes = fat.ClusterBytes();
  uint32_t remaining = uint32_t(std::min<uint64_t>(length, limit - position));
  uint32_t offset = uint32_t(position % cluster_bytes);
  uint32_t at = uint32_t(position);
  auto* in = static_cast<const uint8_t*>(buffer);
  auto advance = [&](uint32_t n) {
    changed_ = true;
    in += n;
    done += n;
    remaining -= n;
    at += n;
    offset = 0;
    if (at > size_) {
      size_ = at;
      high_water_ = std::max(high_water_, at);
    }
  };
  for (uint32_t k = uint32_t(position / cluster_bytes); remaining > 0; ++k) {
    Seek(k);
    if (offset == 0) {
      const uint32_t whole = OverwriteWholeClusters(k, remaining / cluster_bytes, in);
      if (whole > 0) {
        advance(whole * cluster_bytes);
        k += whole - 1;
        continue;
      }
    }
    if (k == run_index_ + (run_end_ - run_start_) && !fat.IsValidCluster(next_)) {
      if (offset == 0) {
        const uint32_t whole = AppendWholeClusters(remaining / cluster_bytes, in);
        if (whole > 0) {
          advance(whole * cluster_bytes);
          k += whole - 1;
          continue;
        }
      }
      if (k == run_index_ + (run_end_ - run_start_)) AppendCluster();
    }
    const uint32_t n = std::min(cluster_bytes - offset, remaining);
    // Nothing to keep in a cluster overwritten whole or begun at the end of the data.
    const bool skip_read = n == cluster_bytes || (offset == 0 && at == size_);
    ProbeWrite();
    BlockRef block = fat.GetCluster(ClusterAt(k), skip_read);
    if (skip_read && !block.block()->loaded && !block.block()->dirty && n < cluster_bytes) {
      std::memset(block.data() + n, 0, cluster_bytes - n);
    }
    std::memcpy(block.data() + offset, in, n);
    block.MarkDirty();
    advance(n);
  }
}

uint32_t FATDriver::FATFile::AppendWholeClusters(uint32_t wanted, const uint8_t* in) {
  if (wanted < 2) return 0;
  FATDriver& fat = driver();
  AppendCluster();
  const uint32_t first = run_end_ - 1;
  uint32_t count = 1;
  // Clusters are added while they follow on; the first one elsewhere starts the next request.
  while (count < wanted) {
    const uint32_t start = run_start_;
    try {
      AppendCluster();
    } catch (file_error code) {
      // A full volume takes what fitted; the next cluster's append reports it.
      if (code != fe_disk_full) throw;
      break;
    }
    if (run_start_ != start) break;
    ++count;
  }
  // A cached block of a freed cluster would be written over the new bytes by a later flush: the
  // clusters from the first such one on go through the cache.
  const uint32_t uncached = fat.UncachedClusters(first, count);
  if (uncached == 0) return 0;
  ProbeWrite();
  fat.WriteClustersDirect(first, uncached, in);
  return uncached;
}

void FATDriver::FATFile::AppendCluster() {
  FATDriver& fat = driver();
  const uint32_t cluster = fat.AllocateCluster();
  if (run_end_ == run_start_) {
    SetFirstCluster(cluster);
    run_index_ = 0;
  } else {
    fat.SetEntry(run_end_ - 1, cluster);
    if (cluster != run_end_) {
      run_index_ += run_end_ - run_start_;
      run_start_ = cluster;
    }
  }
  if (run_end_ == run_start_) run_start_ = cluster;
  run_end_ = cluster + 1;
  next_ = kAfterAllocation;
}

void FATDriver::FATFile::SetSize(uint64_t size) {
  if (size == size_) return;
  if (size >= (uint64_t{1} << 63)) throw fe_write;
  if (size > size_) {
    throw size >= kFourGiB - driver().sector_size ? fe_write : fe_not_supported;
  }
  size_ = uint32_t(size);
  changed_ = true;
}

void FATDriver::FATFile::Commit() {
  FATDriver& fat = driver();
  fat.FlushWriteBehind();
  fat.CheckWriteFailure();
  if (!changed_) return;
  ProbeWrite();
  uint8_t* entry = Entry();
  const uint32_t stored = fat_entry::FileSize(entry);
  fat_entry::SetFileSize(entry, size_);
  const uint32_t cluster_bytes = fat.ClusterBytes();
  const uint32_t kept = ClustersFor(size_, cluster_bytes);
  const uint32_t held = ClustersFor(std::max(stored, high_water_), cluster_bytes);
  if (kept < held) FreeBeyond(kept);
  FatTime now;
  if (MsToFatTime(CurrentTimeMs(), now)) {
    fat_entry::Store16(Entry(), fat_entry::kWriteTime, now.time);
    fat_entry::Store16(Entry(), fat_entry::kWriteDate, now.date);
    fat_entry::Store16(Entry(), fat_entry::kAccessDate, now.date);
  }
  directory_->MarkSlotDirty(slot_);
  high_water_ = size_;
  changed_ = false;
}

void FATDriver::FATFile::FreeBeyond(uint32_t kept) {
  FATDriver& fat = driver();
  if (kept == 0) {
    const uint32_t first = FirstCluster();
    SetFirstCluster(0);
    ResetCursor();
    fat.FreeChain(first);
    return;
  }
  Seek(kept - 1);
  Seek(kept);
  const uint32_t last = ClusterAt(kept - 1);
  const bool beyond_in_run = kept - run_index_ < run_end_ - run_start_;
  const uint32_t beyond = beyond_in_run ? last + 1 : next_;
  run_end_ = last + 1;
  fat.SetEntry(last, fat.EndOfChain());
  next_ = kAfterAllocation;
  if (fat.IsValidCluster(beyond)) fat.FreeChain(beyond);
}

void FATDriver::FATFile::SetTimes(uint64_t write_time, uint64_t create_time, uint64_t access_time) {
  Commit();
  ProbeWrite();
  uint8_t* entry = Entry();
  FatTime time;
  if (MsToFatTime(write_time, time)) {
    fat_entry::Store16(entry, fat_entry::kWriteDate, time.date);
    fat_entry::Store16(entry, fat_entry::kWriteTime, time.time);
  }
  if (MsToFatTime(create_time, time)) {
    fat_entry::Store16(entry, fat_entry::kCreateDate, time.date);
    fat_entry::Store16(entry, fat_entry::kCreateTime, time.time);
    entry[fat_entry::kCreateUnits] = time.units;
  }
  if (MsToFatTime(access_time, time)) fat_entry::Store16(entry, fat_entry::kAccessDate, time.date);
  directory_->MarkSlotDirty(slot_);
}

void FATDriver::FATFile::Relocate(uint32_t first, uint32_t second) {
  MakeContiguous(int64_t(uint64_t{first} | uint64_t{second} << 32));
}

void FATDriver::FATFile::MakeContiguous(int64_t length) {
  if (length <= 0 || size_ == 0) return;
  FATDriver& fat = driver();
  const uint32_t n = ClustersFor(std::min<uint64_t>(uint64_t(length), size_), fat.ClusterBytes());
  Seek(n - 1);
  Seek(n);
  if (run_index_ == 0 && run_end_ - run_start_ >= n) return;
  const uint32_t tail = n - run_index_ < run_end_ - run_start_
                            ? run_start_ + (n - run_index_)
                            : (n == run_index_ + (run_end_ - run_start_) ? next_ : 0);
  const uint32_t fresh = FindContiguousFree(n);
  // The free count stays: as many old clusters are released below.
  for (uint32_t i = 0; i + 1 < n; ++i) fat.SetEntry(fresh + i, fresh + i + 1);
  fat.SetEntry(fresh + n - 1, fat.IsValidCluster(tail) ? tail : fat.EndOfChain());
  const uint32_t old_first = FirstCluster();
  SetFirstCluster(fresh);
  // The cached data moves with its blocks and reaches the new place at the next flush.
  ChainWalk walk(fat, old_first);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t old = 0;
    if (!walk.Next(old)) throw fe_corrupted;
    BlockRef block = fat.GetCluster(old, false);
    fat.MoveBlock(block, fat.ClusterSector(fresh + i));
    fat.SetEntry(old, 0);
  }
  run_index_ = 0;
  run_start_ = fresh;
  run_end_ = fresh + n;
  next_ = fat.IsValidCluster(tail) ? tail : kAfterAllocation;
  walked_ = n;
}

uint32_t FATDriver::FATFile::FindContiguousFree(uint32_t n) {
  FATDriver& fat = driver();
  Run& cursor = fat.free_run;
  const uint32_t origin = fat.ClampCluster(cursor.start);
  bool wrapped = false;
  uint32_t searched_from = cursor.next;
  while (cursor.end - cursor.start < n) {
    Run found{0, 0, cursor.next};
    if (!fat.FindFreeRun(found)) throw fe_disk_full;
    if (found.start < fat.ClampCluster(searched_from)) wrapped = true;
    if (wrapped && found.start >= origin) throw fe_disk_full;
    searched_from = found.next;
    if (found.start == cursor.end && cursor.end != cursor.start) {
      cursor.end = found.end;
      cursor.next = found.next;
    } else {
      cursor = found;
    }
  }
  const uint32_t fresh = cursor.start;
  cursor.start += n;
  return fresh;
}
