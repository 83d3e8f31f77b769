#include "fsproc/generic/write_behind.h"

#include <cstddef>

#include "fsproc/generic/fs_processor.h"

namespace resizer {

namespace {

const char kBufferTooSmall[] = "\001Internal error: write-behind buffer too small";
const char kPartOverflow[] = "\001Internal error: write-behind part overflow";

// Parts waiting in the queue; with the one being written that leaves the fourth to the reader.
constexpr unsigned kQueuedParts = 2;
constexpr unsigned kQueuedPartCount = 4;

// Part i takes what is left divided by the parts still to come, so later parts take the
// remainder. Every part gets at least one unit or the buffer is refused: an empty part would
// leave the copying loop with nothing to read into.
std::array<std::uint32_t, kQueuedPartCount> SplitCapacity(std::uint32_t capacity, unsigned parts) {
  if (capacity < parts) throw Error(kBufferTooSmall);
  std::array<std::uint32_t, kQueuedPartCount> capacities{};
  std::uint32_t remaining = capacity;
  for (unsigned i = 0; i < parts; ++i) {
    capacities[i] = remaining / (parts - i);
    remaining -= capacities[i];
  }
  return capacities;
}

void WriteSectorPart(FSProcessor& target, const SectorWriter::Part& part) {
  target.WriteSectors(part.firstSector, part.count, part.buffer);
  target.progress(target.sectorsWritten, target.sectorsToCopy);
}

void WriteBlockPart(FSProcessor& target, const BlockWriter::Part& part) {
  target.WriteListedBlocks(part.blocks, part.count, part.data);
}

}  // namespace

void WriteThread::SectorPartWriter::Process(void* job) {
  WriteSectorPart(target_, *static_cast<SectorWriter::Part*>(job));
}

void WriteThread::BlockPartWriter::Process(void* job) {
  WriteBlockPart(target_, *static_cast<BlockWriter::Part*>(job));
}

SectorWriter::~SectorWriter() { Release(); }

void SectorWriter::SetUp(void* buffer, std::uint32_t capacity, std::uint32_t sectorSize,
                         FSProcessor& target, bool sameDevice) {
  Release();
  const unsigned partCount = sameDevice ? 1 : kQueuedPartCount;
  const auto capacities = SplitCapacity(capacity, partCount);
  parts_ = {};
  auto* next = static_cast<std::uint8_t*>(buffer);
  for (unsigned i = 0; i < partCount; ++i) {
    parts_[i].buffer = next;
    parts_[i].capacity = capacities[i];
    next += std::size_t{capacities[i]} * sectorSize;
  }
  partCount_ = partCount;
  current_ = 0;
  sectorSize_ = sectorSize;
  target_ = &target;
  if (!sameDevice) {
    queue_ = std::make_unique<JobQueue>(std::make_unique<WriteThread::SectorPartWriter>(target),
                                        kQueuedParts);
  }
}

void SectorWriter::Submit(std::uint32_t firstSector, std::uint32_t count) {
  Part& part = parts_[current_];
  const std::uint64_t bytes = std::uint64_t{count} * target_->sectorSize;
  if (bytes > std::uint64_t{part.capacity} * sectorSize_) throw Error(kPartOverflow);
  part.firstSector = firstSector;
  part.count = count;
  if (!queue_) {
    WriteSectorPart(*target_, part);
    return;
  }
  queue_->Submit(&part);
  current_ = (current_ + 1) % partCount_;
}

void SectorWriter::Flush() {
  std::unique_ptr<JobQueue> queue = std::move(queue_);
  if (queue) queue->Finish(true);
}

void SectorWriter::Release() { queue_.reset(); }

BlockWriter::~BlockWriter() { Release(); }

void BlockWriter::SetUp(std::uint32_t* blocks, std::uint32_t capacity, void* data,
                        FSProcessor& target, const simpledisk* sourceDevice,
                        std::uint32_t entriesPerBlock) {
  Release();
  const unsigned partCount = PartCount(target, sourceDevice);
  const auto capacities = SplitCapacity(capacity, partCount);
  const std::size_t blockBytes = std::size_t{target.blockSectors} * target.sectorSize;
  parts_ = {};
  std::size_t blocksBefore = 0;
  for (unsigned i = 0; i < partCount; ++i) {
    parts_[i].blocks = blocks + blocksBefore * entriesPerBlock;
    parts_[i].data = static_cast<std::uint8_t*>(data) + blocksBefore * blockBytes;
    parts_[i].capacity = capacities[i];
    blocksBefore += capacities[i];
  }
  partCount_ = partCount;
  current_ = 0;
  target_ = &target;
  if (partCount > 1) {
    queue_ = std::make_unique<JobQueue>(std::make_unique<WriteThread::BlockPartWriter>(target),
                                        kQueuedParts);
  }
}

void BlockWriter::Submit(std::uint32_t count) {
  Part& part = parts_[current_];
  if (count > part.capacity) throw Error(kPartOverflow);
  part.count = count;
  if (!queue_) {
    WriteBlockPart(*target_, part);
    return;
  }
  queue_->Submit(&part);
  current_ = (current_ + 1) % partCount_;
}

void BlockWriter::Flush() {
  std::unique_ptr<JobQueue> queue = std::move(queue_);
  if (queue) queue->Finish(true);
}

void BlockWriter::Release() { queue_.reset(); }

unsigned BlockWriter::PartCount(const FSProcessor& target, const simpledisk* device) {
  return target.disk == device ? 1 : kQueuedPartCount;
}

}  // namespace resizer
