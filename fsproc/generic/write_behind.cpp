#include "fsproc/generic/write_behind.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "fsproc/generic/fs_processor.h"

namespace resizer {

namespace {

const char kBufferTooSmall[] = "\001Internal error: write-behind buffer too small";
const char kPartOverflow[] = "\001Internal error: write-behind part overflow";

// Besides the queued parts: the one being written and the one being read.
constexpr unsigned kUnqueuedParts = 2;
constexpr unsigned kQueuedPartCount = BlockWriter::kPartsApart;
// Parts waiting in the queue; with the one being written that leaves the fourth to the reader.
constexpr unsigned kQueuedParts = kQueuedPartCount - kUnqueuedParts;
const char kBadPartCount[] = "\001Internal error: write-behind part count";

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

void WriteBlockPart(FSProcessor& target, const BlockWriter::Part& part,
                    const BlockWriter::PartWrite& write) {
  if (write) {
    write(part);
    return;
  }
  target.WriteListedBlocks(part.blocks, part.count, part.data);
}

// The runs go to the pool; the counting, the cancel test and the progress stay as a write on
// this thread does them.
void WriteThroughPool(FSProcessor& target, WriterPool& pool, const std::vector<SectorRun>& runs) {
  target.sectorsWritten += static_cast<std::uint32_t>(pool.Write(runs));
  if (target.cancelFlag->load(std::memory_order_relaxed) != 0) throw Error(kOperationCanceled);
  target.progress(target.sectorsWritten, target.sectorsToCopy);
}

// The part's runs of consecutive blocks, or nothing when a block lies beyond what sector numbers
// reach: the write on this thread refuses those.
bool BlockRuns(const FSProcessor& target, const BlockWriter::Part& part,
               std::vector<SectorRun>& runs) {
  const std::size_t blockBytes = std::size_t{target.blockSectors} * target.sectorSize;
  std::uint32_t start = 0;
  while (start < part.count) {
    std::uint32_t end = start + 1;
    while (end < part.count && std::uint64_t{part.blocks[end - 1]} + 1 == part.blocks[end]) ++end;
    const std::uint64_t sector = std::uint64_t{part.blocks[start]} * target.blockSectors;
    const std::uint64_t count = std::uint64_t{end - start} * target.blockSectors;
    if (sector + count > UINT32_MAX) return false;
    runs.push_back({static_cast<std::uint32_t>(sector), static_cast<std::uint32_t>(count),
                    part.data + start * blockBytes});
    start = end;
  }
  return true;
}

}  // namespace

void WriteThread::SectorPartWriter::Process(void* job) {
  const auto& part = *static_cast<SectorWriter::Part*>(job);
  WriteThroughPool(target_, pool_, {{part.firstSector, part.count, part.buffer}});
}

void WriteThread::BlockPartWriter::Process(void* job) {
  const auto& part = *static_cast<BlockWriter::Part*>(job);
  std::vector<SectorRun> runs;
  if (write_ || !BlockRuns(target_, part, runs)) {
    WriteBlockPart(target_, part, write_);
    return;
  }
  WriteThroughPool(target_, pool_, runs);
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
    pool_ = std::make_unique<WriterPool>(target);
    queue_ = std::make_unique<JobQueue>(
        std::make_unique<WriteThread::SectorPartWriter>(target, *pool_), kQueuedParts);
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
  pool_.reset();
}

void SectorWriter::Release() {
  queue_.reset();
  pool_.reset();
}

BlockWriter::~BlockWriter() { Release(); }

void BlockWriter::SetUp(std::uint32_t* blocks, std::uint32_t capacity, void* data,
                        FSProcessor& target, const simpledisk* sourceDevice,
                        std::uint32_t entriesPerBlock) {
  SetUpParts(blocks, capacity, data, target, PartCount(target, sourceDevice), entriesPerBlock,
             nullptr);
}

void BlockWriter::SetUp(std::uint32_t* blocks, std::uint32_t capacity, void* data,
                        FSProcessor& target, const simpledisk* sourceDevice, PartWrite write,
                        unsigned partsApart) {
  if (partsApart <= kUnqueuedParts || partsApart > kPartsApart) throw Error(kBadPartCount);
  SetUpParts(blocks, capacity, data, target, PartCount(target, sourceDevice, partsApart), 1,
             std::move(write));
}

void BlockWriter::SetUpParts(std::uint32_t* blocks, std::uint32_t capacity, void* data,
                             FSProcessor& target, unsigned partCount, std::uint32_t entriesPerBlock,
                             PartWrite write) {
  Release();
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
  write_ = std::move(write);
  if (partCount > 1) {
    pool_ = std::make_unique<WriterPool>(target);
    queue_ = std::make_unique<JobQueue>(
        std::make_unique<WriteThread::BlockPartWriter>(target, *pool_, write_),
        partCount - kUnqueuedParts);
  }
}

void BlockWriter::Submit(std::uint32_t count) {
  Part& part = parts_[current_];
  if (count > part.capacity) throw Error(kPartOverflow);
  part.count = count;
  if (!queue_) {
    WriteBlockPart(*target_, part, write_);
    return;
  }
  queue_->Submit(&part);
  current_ = (current_ + 1) % partCount_;
}

void BlockWriter::Flush() {
  std::unique_ptr<JobQueue> queue = std::move(queue_);
  if (queue) queue->Finish(true);
  pool_.reset();
}

void BlockWriter::Release() {
  queue_.reset();
  pool_.reset();
}

unsigned BlockWriter::PartCount(const FSProcessor& target, const simpledisk* device,
                                unsigned partsApart) {
  return target.disk == device ? 1 : partsApart;
}

std::uint32_t BlockWriter::BufferUnits(const FSProcessor& target, const simpledisk* device,
                                       std::uint32_t batchUnits) {
  return batchUnits * PartCount(target, device);
}

}  // namespace resizer
