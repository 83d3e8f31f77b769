#pragma once
// Test doubles for the processor frame: a sector device in memory that records every request,
// a processor with no file system of its own, an aligned buffer and a progress log.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/generic/fs_processor.h"

namespace fsproc_test {

// A disk of sectors in a byte vector. Requests are recorded, in the order they come, on
// whichever threads make them; read the record only once those threads are done. Requests
// from several threads must not overlap.
class RecordingDisk : public simpledisk {
 public:
  struct Request {
    int32_t op;
    uint32_t first;
    uint32_t count;
    const void* buffer;
    std::thread::id thread;
  };

  explicit RecordingDisk(uint32_t sectors, uint32_t sectorSize = 512)
      : bytes(std::size_t{sectors} * sectorSize) {
    sector_size = sectorSize;
    last_sector = sectors - 1;
  }

  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    {
      std::lock_guard<std::mutex> hold(requestsLock);
      requests.push_back({op, first, count, buffer, std::this_thread::get_id()});
    }
    const std::size_t offset = std::size_t{first} * sector_size;
    const std::size_t length = std::size_t{count} * sector_size;
    if (refuse || offset + length > bytes.size()) return false;
    if (op == kSectorWrite && failWritesAt - first < count) return false;
    if (op == kSectorRead && buffer) std::memcpy(buffer, bytes.data() + offset, length);
    if (op == kSectorWrite) std::memcpy(bytes.data() + offset, buffer, length);
    done = count;
    return true;
  }

  uint8_t* Sector(uint32_t sector) { return bytes.data() + std::size_t{sector} * sector_size; }

  std::vector<uint8_t> bytes;
  std::vector<Request> requests;
  std::mutex requestsLock;  // several writers may record at once
  bool refuse = false;  // answer every request with false
  uint32_t failWritesAt = UINT32_MAX;  // a write touching this sector fails, writing nothing
};

// A processor of any type code whose own operations do nothing: the frame's members are tested
// through it.
class FrameProcessor : public resizer::FSProcessor {
 public:
  explicit FrameProcessor(uint32_t type = resizer::kFsNone) : type_(type) {}
  uint32_t GetType() const override { return type_; }
  void ReadSuperblock() override {}
  void ReadControlStructures(uint32_t, const resizer::PartitionParameters*) override {}
  void CalculateParameters(const resizer::FormatParameters&, FSProcessor*) override {}
  void Resize(FSProcessor&) override {}
  void Format() override {}
  void GetBitmap(resizer::Bitmap&) override {}

 private:
  uint32_t type_;
};

// Zeroed bytes at an address aligned to alignment (a power of two).
class AlignedBuffer {
 public:
  explicit AlignedBuffer(std::size_t bytes, std::size_t alignment = 4096)
      : data_(static_cast<uint8_t*>(
            std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment))) {
    std::memset(data_.get(), 0, bytes);
  }
  uint8_t* get() const { return data_.get(); }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> data_;
};

// Every (done, total) a processor reported, from any thread. Progress callbacks are plain
// function pointers, so the log is process-wide: clear it at the start of a test.
class ProgressLog {
 public:
  static int Record(uint32_t done, uint32_t total) {
    std::lock_guard lock(mutex());
    calls().emplace_back(done, total);
    return 0;
  }
  static void Clear() {
    std::lock_guard lock(mutex());
    calls().clear();
  }
  static std::vector<std::pair<uint32_t, uint32_t>> Calls() {
    std::lock_guard lock(mutex());
    return calls();
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::pair<uint32_t, uint32_t>>& calls() {
    static std::vector<std::pair<uint32_t, uint32_t>> c;
    return c;
  }
};

}  // namespace fsproc_test
