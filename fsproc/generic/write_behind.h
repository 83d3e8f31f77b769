#pragma once
// Write-behind for copies between two devices: the copying thread reads the source into one
// quarter of its buffer while one worker writes the quarters read before to the target.
//
// Roles: the copying thread fills the current part, submits it and moves on to the next part;
// the single WriteThread worker writes submitted parts in submit order. The queue holds two
// parts, the worker a third, so the fourth is free for the reader and Submit blocks before the
// reader could touch a part still queued or being written. The first write failure (a cancel
// among them) is kept by the queue and thrown by the next Submit or by Flush; Release (also
// the destructor) stops the worker without waiting for the queued parts.
//
// Between two devices the worker hands each part to a writer pool (writer_pool.h), which writes
// the part's runs side by side and returns once all are written, so parts still reach the target
// in submit order. When source and target share a device there is one part, no queue and no
// thread: Submit writes at once on the copying thread. The buffers belong to the caller and must
// outlive the writer.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "fsproc/generic/job_queue.h"
#include "fsproc/generic/writer_pool.h"

class simpledisk;

namespace resizer {

class FSProcessor;

// Raw copies: parts of whole sectors.
class SectorWriter {
 public:
  struct Part {
    std::uint8_t* buffer = nullptr;
    std::uint32_t capacity = 0;  // sectors of the set-up sector size
    std::uint32_t firstSector = 0;
    std::uint32_t count = 0;
  };

  SectorWriter() = default;
  ~SectorWriter();
  SectorWriter(const SectorWriter&) = delete;
  SectorWriter& operator=(const SectorWriter&) = delete;

  // buffer holds capacity sectors of sectorSize bytes. Throws "Internal error: write-behind
  // buffer too small" when a part would be empty.
  void SetUp(void* buffer, std::uint32_t capacity, std::uint32_t sectorSize, FSProcessor& target,
             bool sameDevice);

  // The part to read into next.
  void* PartBuffer() const { return parts_[current_].buffer; }
  std::uint32_t PartCapacity() const { return parts_[current_].capacity; }

  // Writes the current part's first count target sectors from firstSector on, now or on the
  // worker, and reports the target's progress after the write.
  void Submit(std::uint32_t firstSector, std::uint32_t count);
  // Waits for every submitted part and throws the first failure; then as Release.
  void Flush();
  // Stops the worker, dropping parts not yet written.
  void Release();

 private:
  std::array<Part, 4> parts_{};
  unsigned partCount_ = 1;
  unsigned current_ = 0;
  std::uint32_t sectorSize_ = 0;
  FSProcessor* target_ = nullptr;
  std::unique_ptr<WriterPool> pool_;  // outlives the queue, whose worker uses it
  std::unique_ptr<JobQueue> queue_;
};

// Block copies: parts of listed target blocks and their data. The processors' block copies all
// hand their batches over here, so that the next batch is read while the last one is written.
class BlockWriter {
 public:
  struct Part {
    std::uint8_t* data = nullptr;
    std::uint32_t* blocks = nullptr;  // target block numbers, entriesPerBlock per block
    std::uint32_t capacity = 0;       // blocks
    std::uint32_t count = 0;
  };
  // Writes a part whose list holds other entries than block numbers (a processor's own unit
  // values); it may write through Pool(). Called on the worker, or on the copying thread when the
  // target lies on the source device.
  using PartWrite = std::function<void(const Part&)>;

  // Parts between two devices: one being read, one being written, two queued.
  static constexpr unsigned kPartsApart = 4;

  BlockWriter() = default;
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // blocks holds capacity x entriesPerBlock entries, data capacity blocks of the target's block
  // size. sourceDevice decides between one part and four (PartCount).
  void SetUp(std::uint32_t* blocks, std::uint32_t capacity, void* data, FSProcessor& target,
             const simpledisk* sourceDevice, std::uint32_t entriesPerBlock = 1);
  // As above with the processor's part write and partsApart parts between two devices (3 or 4:
  // one or two queued).
  void SetUp(std::uint32_t* blocks, std::uint32_t capacity, void* data, FSProcessor& target,
             const simpledisk* sourceDevice, PartWrite write, unsigned partsApart);

  // The part to fill next.
  std::uint32_t* PartList() const { return parts_[current_].blocks; }
  void* PartData() const { return parts_[current_].data; }
  std::uint32_t PartCapacity() const { return parts_[current_].capacity; }

  // Writes the current part's first count listed blocks, now or on the worker.
  void Submit(std::uint32_t count);
  // Waits for every submitted part and throws the first failure; then as Release.
  void Flush();
  // Stops the worker, dropping parts not yet written.
  void Release();

  // 1 when the target lies on device (writes are synchronous), else partsApart.
  static unsigned PartCount(const FSProcessor& target, const simpledisk* device,
                            unsigned partsApart = kPartsApart);

  // The buffer of a copy whose one batch holds batchUnits: one batch on one device, a batch for
  // each part between two devices, so that every part is a whole batch and reads and writes go
  // in requests as long as on one device, while memory stays a few batches whatever the volume.
  static std::uint32_t BufferUnits(const FSProcessor& target, const simpledisk* device,
                                   std::uint32_t batchUnits);

  // The writers of the parts' runs; null when the target lies on the source device.
  WriterPool* Pool() const { return pool_.get(); }

 private:
  void SetUpParts(std::uint32_t* blocks, std::uint32_t capacity, void* data, FSProcessor& target,
                  unsigned partCount, std::uint32_t entriesPerBlock, PartWrite write);

  std::array<Part, kPartsApart> parts_{};
  unsigned partCount_ = 1;
  unsigned current_ = 0;
  FSProcessor* target_ = nullptr;
  PartWrite write_;                   // empty: the list holds block numbers
  std::unique_ptr<WriterPool> pool_;  // outlives the queue, whose worker uses it
  std::unique_ptr<JobQueue> queue_;
};

// The write-behind workers, one per record. A part belongs to its record, so Discard leaves it
// alone, and neither can be cloned: a write-behind queue has exactly one worker, which keeps the
// parts in submit order.
struct WriteThread {
  class SectorPartWriter final : public JobQueue::Thread {
   public:
    SectorPartWriter(FSProcessor& target, WriterPool& pool) : target_(target), pool_(pool) {}
    void Process(void* job) override;
    void Discard(void*) override {}

   private:
    FSProcessor& target_;
    WriterPool& pool_;
  };

  class BlockPartWriter final : public JobQueue::Thread {
   public:
    BlockPartWriter(FSProcessor& target, WriterPool& pool, const BlockWriter::PartWrite& write)
        : target_(target), pool_(pool), write_(write) {}
    void Process(void* job) override;
    void Discard(void*) override {}

   private:
    FSProcessor& target_;
    WriterPool& pool_;
    const BlockWriter::PartWrite& write_;  // the record's
  };
};

}  // namespace resizer
