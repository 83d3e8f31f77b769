#include "testing/file_disk.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/scoped_mutex.h"
#include "disk/disk_geometry.h"
#include "disk/sector_buffer.h"
#include "testing/host_file.h"

namespace vtest {

std::unique_ptr<FileDisk> FileDisk::OpenImage(const std::string& path, uint32_t sector_size,
                                              bool read_only) {
  auto file = std::make_unique<HostFile>(path, read_only);
  if (!file->is_open()) return nullptr;
  std::unique_ptr<FileDisk> disk(new FileDisk(std::move(file), nullptr));
  if (!disk->Open(sector_size)) return nullptr;
  return disk;
}

std::unique_ptr<FileDisk> FileDisk::InMemory(uint32_t sectors, uint32_t sector_size) {
  auto file = std::make_unique<MemFile>(std::vector<uint8_t>(uint64_t(sectors) * sector_size));
  MemFile* memory = file.get();
  std::unique_ptr<FileDisk> disk(new FileDisk(std::move(file), memory));
  if (!disk->Open(sector_size)) return nullptr;
  return disk;
}

FileDisk::FileDisk(std::unique_ptr<rio_file> file, MemFile* memory)
    : file_(std::move(file)), memory_(memory) {}

bool FileDisk::Open(uint32_t sector_size) {
  if (!set_sector_size(*this, sector_size)) return false;
  uint64_t sectors = file_->seek_from_end(0) / sector_size;
  if (file_->last_error || sectors == 0 || sectors > (uint64_t(1) << 32)) return false;
  last_sector = uint32_t(sectors - 1);
  set_geometry(*this, sectors_per_track, highest_head);
  return true;
}

bool FileDisk::device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) {
  ScopedMutex hold(request_lock);
  calls_.push_back({op, first, count});
  if (on_device_op) on_device_op(calls_.back(), buffer);
  if (op == kSectorRereadTable) {
    ++reread_requests_;
    return true;
  }
  if ((op != kSectorRead && op != kSectorWrite) || !buffer) return false;
  if (count == 0) {
    done = 0;
    return true;
  }
  if (uint64_t(first) + count - 1 > last_sector) return false;
  uint32_t bad = TakeFault(op, first, count);
  uint32_t good = bad == kAlways ? count : bad - first;
  if (good && !Transfer(op, first, buffer, good)) return false;
  transferred_ += good;
  if (op == kSectorWrite) written_ += good;
  done = good;
  if (bad == kAlways) return true;
  if (op == kSectorRead && scribble_on_failure_) {
    std::memset(static_cast<uint8_t*>(buffer) + uint64_t(good) * sector_size, kScribble,
                sector_size / 2);
  }
  return false;
}

bool FileDisk::is_cancelled() {
  ScopedMutex hold(request_lock);
  return transferred_ >= cancel_after_;
}

bool FileDisk::flush() {
  ScopedMutex hold(request_lock);
  ++flushes_;
  written_at_flush_ = written_;
  if (fail_flushes_) return false;
  file_->flush();
  const bool flushed = file_->last_error == fe_none;
  file_->last_error = fe_none;
  return flushed;
}

void FileDisk::FailReads(uint32_t sector, uint32_t times) { read_faults_[sector] = times; }

void FileDisk::FailWrites(uint32_t sector, uint32_t times) { write_faults_[sector] = times; }

uint32_t FileDisk::TakeFault(int32_t op, uint32_t first, uint32_t count) {
  auto& faults = op == kSectorRead ? read_faults_ : write_faults_;
  auto fault = faults.lower_bound(first);
  if (fault == faults.end() || fault->first - first >= count) return kAlways;
  uint32_t sector = fault->first;
  if (fault->second != kAlways && --fault->second == 0) faults.erase(fault);
  return sector;
}

bool FileDisk::Transfer(int32_t op, uint32_t first, void* buffer, uint32_t count) {
  uint64_t length = uint64_t(count) * sector_size;
  if (length > std::numeric_limits<uint32_t>::max()) return false;
  file_->last_error = fe_none;
  file_->seek(uint64_t(first) * sector_size);
  uint32_t moved = 0;
  if (op == kSectorRead) {
    file_->read(buffer, uint32_t(length), moved);
  } else {
    file_->write(buffer, uint32_t(length), moved);
  }
  return !file_->last_error && moved == length;
}

std::vector<uint8_t> FileDisk::Peek(uint32_t first, uint32_t count) {
  std::vector<uint8_t> bytes(uint64_t(count) * sector_size);
  EXPECT_TRUE(Transfer(kSectorRead, first, bytes.data(), count)) << "peek at sector " << first;
  return bytes;
}

void FileDisk::Poke(uint32_t first, const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(bytes.size() % sector_size, 0u) << "poke of a partial sector";
  auto count = uint32_t(bytes.size() / sector_size);
  std::vector<uint8_t> copy = bytes;
  ASSERT_TRUE(Transfer(kSectorWrite, first, copy.data(), count)) << "poke at sector " << first;
}

}  // namespace vtest
