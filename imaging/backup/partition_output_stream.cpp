#include "imaging/backup/partition_output_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/md5.h"
#include "fsproc/generic/job_queue.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/backup/backup_image_opener.h"
#include "imaging/backup/chunk_workers.h"
#include "imaging/backup/stream_wrapper.h"

namespace resizer {

namespace {

const char kAttemptToRead[] = "\001Internal error: attempt to read from PartitionOutputStream";
const char kWriteOutside[] = "\001Internal error: attempt to write outside OutputStream";
const char kOverwrite[] = "\001Internal error: attempt to overwrite sector in OutputStream";
const char kInconsistentBitmap[] = "\001Internal error: iconsistent chunk bitmap";

// Bytes of chunks each queue may hold, besides its spare slots.
constexpr uint64_t kQueuedChunkBytes = 0x400000;
constexpr unsigned kSpareSlots = 4;
// The uncoded job keeps room for the Adler-32 that method 0 appends.
constexpr size_t kSpareBytes = 4;
constexpr size_t kDigestBytes = Processor::MD5::kDigestSize;
constexpr uint32_t kSectorsPerTrack = 63;
constexpr uint32_t kHeads = 16;

uint32_t ClusterSectorsWithin(uint32_t blockSectors, uint32_t sectorsPerChunk) {
  uint32_t sectors = std::max(blockSectors, 1u);
  while (sectors > sectorsPerChunk) sectors = sectors % 2 != 0 ? 1 : sectors / 2;
  return sectors;
}

// Shifts the grid so that a FAT data area starts a chunk.
uint32_t GridOffsetFor(const PartitionParameters& block, bool sectorCopy, uint32_t span) {
  if (sectorCopy) return 0;
  const uint32_t rest = GetFATDataOffset(block) % span;
  return rest == 0 ? 0 : span - rest;
}

}  // namespace

BackupImageBuilderImp::OutputStream::OutputStream(BackupImageBuilderImp& builder,
                                                  const PartitionParameters& block, bool sectorCopy)
    : OutputStream(*builder.stream_, builder.options_, block, sectorCopy,
                   builder.ResolveChunkMapSeed(block, sectorCopy)) {}

BackupImageBuilderImp::OutputStream::OutputStream(StreamWrapper& stream, const Parameters& options,
                                                  const PartitionParameters& block, bool sectorCopy,
                                                  std::optional<ChunkMapSeed> seed)
    : stream_(stream), method_(options.compressionMethod), digests_(options.digests != 0) {
  sector_size = block.sectorSize;
  TakeGeometry(block, sectorCopy, options.chunkSize, std::move(seed));
  bitmapBytes_ = (size_t(clustersPerChunk_) + 7) / 8;
  jobCapacity_ = bitmapBytes_ + size_t(span_) * sector_size + kSpareBytes;
  chunkTable_.resize(chunkCapacity_, PartitionChunkEntry{0, 0});
  if (digests_) digestTable_.resize(size_t(chunkCapacity_) * kDigestBytes, 0);
  assembled_.Allocate(chunkCapacity_);

  const uint64_t gridSectors = uint64_t(span_) * chunkCapacity_ - gridOffset_;
  last_sector = uint32_t(std::min<uint64_t>(gridSectors - 1, std::numeric_limits<uint32_t>::max()));
  sectors_per_track = kSectorsPerTrack;
  highest_head = kHeads - 1;
  cylinders = uint32_t((uint64_t(last_sector) + 1) / (kSectorsPerTrack * kHeads));
  StartQueues();
}

// Members go in reverse order: the compress queue, then the write queue, each stopping its
// workers and discarding what they still held, and only then the tables the workers write into.
BackupImageBuilderImp::OutputStream::~OutputStream() = default;

void BackupImageBuilderImp::OutputStream::TakeGeometry(const PartitionParameters& block,
                                                       bool sectorCopy, uint32_t chunkSize,
                                                       std::optional<ChunkMapSeed> seed) {
  const uint32_t sectorsPerChunk = BackupImageOpener::InputStream::SectorsPerChunk(
      chunkSize, block.sectorSize, block.sectorSize);
  sectorsPerCluster_ = ClusterSectorsWithin(block.blockSectors, sectorsPerChunk);
  clustersPerChunk_ = sectorsPerChunk / sectorsPerCluster_;
  span_ = sectorsPerCluster_ * clustersPerChunk_;
  gridOffset_ = GridOffsetFor(block, sectorCopy, span_);
  uint64_t capacity = block.regionSectors / span_ + 2;

  if (seed) {
    chunkTable_ = std::move(seed->chunkTable);
    digestTable_ = std::move(seed->digestTable);
    sectorsPerCluster_ = seed->sectorsPerCluster;
    clustersPerChunk_ = seed->clustersPerChunk;
    span_ = sectorsPerCluster_ * clustersPerChunk_;
    gridOffset_ = seed->gridOffset;
    capacity = seed->chunkCapacity;
  }
  // Tables of four billion chunks would not fit in memory anyway.
  if (capacity > std::numeric_limits<uint32_t>::max()) throw Error(kNotEnoughMemory);
  chunkCapacity_ = uint32_t(capacity);
}

void BackupImageBuilderImp::OutputStream::StartQueues() {
  const auto slots = unsigned(kQueuedChunkBytes / (uint64_t(sector_size) * span_) + kSpareSlots);
  writeQueue_ = std::make_unique<JobQueue>(detail::CreateChunkWriter(stream_), slots);
  compressQueue_ = std::make_unique<JobQueue>(
      detail::CreateChunkCoder(method_, bitmapBytes_, *writeQueue_), slots);
}

bool BackupImageBuilderImp::OutputStream::sector_op(int32_t op, uint32_t first, void* buffer,
                                                    uint32_t count, uint32_t& done) {
  done = 0;
  if (op != kSectorWrite) throw Error(kAttemptToRead);
  if (count == 0) return true;
  uint64_t grid = uint64_t(first) + gridOffset_;
  if (grid + count > uint64_t(span_) * chunkCapacity_) throw Error(kWriteOutside);
  const auto* sectors = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    const auto chunk = uint32_t(grid / span_);
    const auto within = uint32_t(grid % span_);
    const uint32_t piece = std::min(count - done, span_ - within);
    if (job_ && chunk != jobChunk_) SubmitAssembled();
    if (job_ && within < fill_) throw Error(kOverwrite);
    if (!job_) StartChunk(chunk);
    Append(within, sectors, piece);
    if (fill_ == span_) SubmitAssembled();
    sectors += size_t(piece) * sector_size;
    grid += piece;
    done += piece;
  }
  return true;
}

// A chunk is assembled once: coming back to one already handed on would give it a second job
// that replaces the first one's clusters in the table.
void BackupImageBuilderImp::OutputStream::StartChunk(uint32_t chunk) {
  if (assembled_.Test(chunk)) throw Error(kOverwrite);
  assembled_.Set(chunk);
  uint8_t* digest = digests_ ? &digestTable_[size_t(chunk) * kDigestBytes] : nullptr;
  job_ = std::make_unique<detail::ChunkJob>(&chunkTable_[chunk], digest, jobCapacity_);
  std::memset(job_->payload.get(), 0, bitmapBytes_);
  job_->length = bitmapBytes_;
  jobChunk_ = chunk;
  fill_ = 0;
}

void BackupImageBuilderImp::OutputStream::Append(uint32_t within, const uint8_t* sectors,
                                                 uint32_t count) {
  const uint32_t perCluster = sectorsPerCluster_;
  if (fill_ % perCluster != 0) {
    // The stored cluster in progress is filled up to the new sector, or to its end.
    const uint32_t clusterEnd = fill_ - fill_ % perCluster + perCluster;
    AppendZeros(std::min(within, clusterEnd) - fill_);
  }
  if (fill_ != within) {
    // fill_ is on a cluster boundary: the clusters before the new sector's are not stored.
    fill_ = within - within % perCluster;
    if (within % perCluster != 0) {
      MarkCluster(within / perCluster);
      AppendZeros(within % perCluster);
    }
  }
  const uint32_t firstNew = (within + perCluster - 1) / perCluster;  // not stored yet
  const uint32_t last = (within + count - 1) / perCluster;
  for (uint32_t cluster = firstNew; cluster <= last; ++cluster) MarkCluster(cluster);
  const size_t bytes = size_t(count) * sector_size;
  std::memcpy(job_->payload.get() + job_->length, sectors, bytes);
  job_->length += bytes;
  fill_ += count;
}

void BackupImageBuilderImp::OutputStream::AppendZeros(uint32_t count) {
  const size_t bytes = size_t(count) * sector_size;
  std::memset(job_->payload.get() + job_->length, 0, bytes);
  job_->length += bytes;
  fill_ += count;
}

void BackupImageBuilderImp::OutputStream::MarkCluster(uint32_t cluster) {
  job_->payload[cluster / 8] |= uint8_t(1u << (cluster % 8));
  ++storedClusters_;
}

void BackupImageBuilderImp::OutputStream::SubmitAssembled() {
  if (!job_) return;
  if (fill_ % sectorsPerCluster_ != 0) AppendZeros(sectorsPerCluster_ - fill_ % sectorsPerCluster_);
  compressQueue_->Submit(job_.release());  // a failed submit releases the job itself
}

void BackupImageBuilderImp::OutputStream::Finish(uint64_t& mapOffset, uint32_t& mapLength,
                                                 uint64_t& digestOffset, uint32_t& digestLength) {
  SubmitAssembled();
  compressQueue_->Finish(true);
  writeQueue_->Finish(true);
  const uint32_t digestCount = digests_ ? PackDigests() : 0;

  StreamWrapper& stream = stream_;
  const PartitionMapHeader header{sector_size, sectorsPerCluster_, clustersPerChunk_,
                                  gridOffset_, storedClusters_,    method_ == 0};
  const std::unique_ptr<Compressor> coder = CreateCompressor(method_);
  // The encoder ends the table at the last present chunk.
  const std::vector<uint8_t> map = EncodePartitionChunkMap(header, chunkTable_, *coder);
  mapOffset = stream.Position();
  stream.Write(map.data(), map.size());
  mapLength = uint32_t(stream.Position() - mapOffset);
  WriteDigests(digestCount, digestOffset, digestLength);
}

uint32_t BackupImageBuilderImp::OutputStream::PackDigests() {
  uint32_t packed = 0;
  for (uint32_t chunk = 0; chunk < chunkCapacity_; ++chunk) {
    if (!assembled_.Test(chunk)) {
      chunkTable_[chunk] = PartitionChunkEntry{0, 0};  // the partition no longer uses it
      continue;
    }
    if (chunkTable_[chunk].storedSize == 0) throw Error(kInconsistentBitmap);
    if (packed != chunk)
      std::memcpy(&digestTable_[size_t(packed) * kDigestBytes],
                  &digestTable_[size_t(chunk) * kDigestBytes], kDigestBytes);
    ++packed;
  }
  return packed;
}

void BackupImageBuilderImp::OutputStream::WriteDigests(uint32_t count, uint64_t& offset,
                                                       uint32_t& length) {
  offset = 0;
  length = 0;
  if (count == 0) return;
  StreamWrapper& stream = stream_;
  offset = stream.Position();
  stream.Write(digestTable_.data(), size_t(count) * kDigestBytes);
  length = uint32_t(stream.Position() - offset);
}

}  // namespace resizer
