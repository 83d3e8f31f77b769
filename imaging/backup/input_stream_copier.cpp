#include "imaging/backup/input_stream_copier.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/md5.h"
#include "core/scoped_mutex.h"
#include "disk/simpledisk.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/job_queue.h"
#include "fsproc/generic/writer_pool.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/backup/chunk_map_checks.h"

namespace resizer {

namespace {

// Bytes of chunks the queues may hold, besides their 4 spare slots.
constexpr uint64_t kQueuedChunkBytes = 0x400000;
constexpr unsigned kSpareSlots = 4;

struct ChunkGeometry {
  uint32_t sectorSize;
  uint32_t sectorsPerCluster;
  uint32_t clustersPerChunk;
  size_t bitmapBytes;
};

using ChunkMap = BackupImageOpener::InputStream;

uint32_t ProgressValue(uint64_t sectors) {
  return uint32_t(std::min<uint64_t>(sectors, std::numeric_limits<uint32_t>::max()));
}

// A chunk as stored: cluster bitmap and coded payload, and the digest the backup recorded for
// it (null when the item has none).
struct CodedChunk {
  uint32_t index;
  std::vector<uint8_t> bytes;
  const uint8_t* digest;
};

// A chunk ready to write: its bitmap and the stored clusters one after another. Its buffer
// holds a fully stored chunk, so that any chunk may reuse it.
struct DecodedChunk {
  DecodedChunk(uint32_t sectorSize, size_t dataBytes) : data(sectorSize, dataBytes) {}

  uint32_t index = 0;
  std::vector<uint8_t> bitmap;
  AlignedSectors data;
};

// Chunks the writers are done with, for the decoders to fill again: a fresh buffer for every
// chunk costs a page fault per page decoded, more than the inflating itself. A chunk is made only
// when none is spare, so there are never more than the most in flight at once, which the queues'
// slots bound.
class SpareChunks {
 public:
  SpareChunks(uint32_t sectorSize, size_t dataBytes)
      : sectorSize_(sectorSize), dataBytes_(dataBytes) {}

  std::unique_ptr<DecodedChunk> Take() {
    {
      ScopedMutex hold(lock_);
      if (!spare_.empty()) {
        std::unique_ptr<DecodedChunk> chunk = std::move(spare_.back());
        spare_.pop_back();
        return chunk;
      }
    }
    return std::make_unique<DecodedChunk>(sectorSize_, dataBytes_);
  }

  void Give(std::unique_ptr<DecodedChunk> chunk) {
    ScopedMutex hold(lock_);
    spare_.push_back(std::move(chunk));
  }

 private:
  const uint32_t sectorSize_;
  const size_t dataBytes_;
  Mutex lock_;
  std::vector<std::unique_ptr<DecodedChunk>> spare_;
};

// Where the partition goes: partition sector s (grid sector s + grid offset) is written to
// target sector start + s, for s below fsSectors.
struct WriteTarget {
  simpledisk* disk;
  uint32_t start;
  uint32_t fsSectors;
  uint32_t gridOffset;
};

// What the writers share: the sectors written so far, and the progress they report.
class WriteProgress {
 public:
  WriteProgress(ProgressCallback progress, uint64_t totalSectors)
      : progress_(progress), total_(totalSectors) {}

  // Reported under the lock, so the caller sees the count grow.
  void Add(uint64_t sectors) {
    ScopedMutex hold(lock_);
    written_ += sectors;
    if (progress_) progress_(ProgressValue(written_), ProgressValue(total_));
  }

 private:
  ProgressCallback progress_;
  uint64_t total_;
  uint64_t written_ = 0;
  Mutex lock_;
};

// One of a few writers: every chunk writes its own sectors, so they write side by side.
class WriteThread : public JobQueue::Thread {
 public:
  WriteThread(const ChunkGeometry& geometry, const WriteTarget& target, WriteProgress& progress,
              SpareChunks& spare)
      : geometry_(geometry), target_(target), progress_(progress), spare_(spare) {}

  void Process(void* job) override {
    std::unique_ptr<DecodedChunk> chunk(static_cast<DecodedChunk*>(job));
    progress_.Add(WriteRuns(*chunk));
    spare_.Give(std::move(chunk));
  }

  void Discard(void* job) override { delete static_cast<DecodedChunk*>(job); }

  std::unique_ptr<JobQueue::Thread> Clone() override {
    return std::make_unique<WriteThread>(geometry_, target_, progress_, spare_);
  }

 private:
  // Each run of consecutive stored clusters is written in one piece. Returns the sectors
  // written.
  uint64_t WriteRuns(const DecodedChunk& chunk) {
    const uint8_t* bitmap = chunk.bitmap.data();
    uint64_t rank = 0;  // stored clusters before the run
    uint64_t written = 0;
    uint32_t cluster = 0;
    while (cluster < geometry_.clustersPerChunk) {
      if (!ChunkMap::ClusterStored(bitmap, cluster)) {
        ++cluster;
        continue;
      }
      uint32_t end = cluster + 1;
      while (end < geometry_.clustersPerChunk && ChunkMap::ClusterStored(bitmap, end)) ++end;
      written += WriteRun(chunk, cluster, end, rank);
      rank += end - cluster;
      cluster = end;
    }
    return written;
  }

  uint32_t WriteRun(const DecodedChunk& chunk, uint32_t firstCluster, uint32_t endCluster,
                    uint64_t rank) {
    const uint64_t perCluster = geometry_.sectorsPerCluster;
    const uint64_t runStart =
        (uint64_t(chunk.index) * geometry_.clustersPerChunk + firstCluster) * perCluster;
    const uint64_t runEnd = runStart + uint64_t(endCluster - firstCluster) * perCluster;
    const uint64_t first = std::max<uint64_t>(runStart, target_.gridOffset);
    const uint64_t end =
        std::min<uint64_t>(runEnd, uint64_t(target_.gridOffset) + target_.fsSectors);
    if (first >= end) return 0;
    const uint64_t dataSector = rank * perCluster + (first - runStart);
    const uint8_t* data = chunk.data.data() + dataSector * geometry_.sectorSize;
    const uint64_t targetSector = uint64_t(target_.start) + (first - target_.gridOffset);
    const auto count = uint32_t(end - first);
    uint32_t done = 0;
    // sector_op takes a mutable buffer but does not change what it writes.
    if (!target_.disk->sector_op(kSectorWrite, uint32_t(targetSector), const_cast<uint8_t*>(data),
                                 count, done) ||
        done != count)
      throw Error(kWriteError);
    return count;
  }

  ChunkGeometry geometry_;
  WriteTarget target_;
  WriteProgress& progress_;
  SpareChunks& spare_;
};

class DecompressThread : public JobQueue::Thread {
 public:
  DecompressThread(const ChunkGeometry& geometry, int coding, JobQueue& writeQueue,
                   SpareChunks& spare)
      : geometry_(geometry),
        coding_(coding),
        decompressor_(CreateDecompressor(coding)),
        writeQueue_(writeQueue),
        spare_(spare) {}

  void Process(void* job) override {
    std::unique_ptr<CodedChunk> coded(static_cast<CodedChunk*>(job));
    const uint8_t* bitmap = coded->bytes.data();
    if (coded->bytes.size() <= geometry_.bitmapBytes) throw Error(kImageCorrupted);
    // Only the first clustersPerChunk bits count: the rest of the last byte is padding.
    const uint64_t clusters = Bitmap::CountSetBits(bitmap, 0, geometry_.clustersPerChunk);
    if (clusters == 0) throw Error(kImageCorrupted);
    const size_t expected = size_t(clusters * geometry_.sectorsPerCluster * geometry_.sectorSize);
    std::unique_ptr<DecodedChunk> decoded = spare_.Take();
    decoded->index = coded->index;
    decoded->bitmap.assign(bitmap, bitmap + geometry_.bitmapBytes);
    const size_t length = decompressor_->Process(bitmap + geometry_.bitmapBytes,
                                                 coded->bytes.size() - geometry_.bitmapBytes,
                                                 decoded->data.data(), expected);
    if (length != expected) throw Error(kImageCorrupted);
    // Damage that still decodes to the right size is caught here, before it is written.
    if (coded->digest && !ChunkDigestMatches(bitmap, geometry_.bitmapBytes, decoded->data.data(),
                                             expected, coded->digest))
      throw Error(kImageCorrupted);
    coded.reset();  // not held while waiting for a free write slot
    writeQueue_.Submit(decoded.release());
  }

  void Discard(void* job) override { delete static_cast<CodedChunk*>(job); }

  std::unique_ptr<JobQueue::Thread> Clone() override {
    return std::make_unique<DecompressThread>(geometry_, coding_, writeQueue_, spare_);
  }

 private:
  ChunkGeometry geometry_;
  int coding_;
  std::unique_ptr<Compressor> decompressor_;
  JobQueue& writeQueue_;
  SpareChunks& spare_;
};

}  // namespace

BackupImageReaderImp::InputStreamCopier::InputStreamCopier(BackupImageOpener& opener,
                                                           const PartitionItem& item)
    : BackupImageOpener::InputStream(opener, item),
      digests_(ReadChunkDigests(opener, item, Chunks())) {}

BackupImageReaderImp::InputStreamCopier::~InputStreamCopier() = default;

std::vector<uint32_t> BackupImageReaderImp::InputStreamCopier::PresentChunksByOffset() const {
  std::vector<uint32_t> present;
  for (uint32_t index = 0; index < ChunkCount(); ++index)
    if (Chunks()[index].storedSize != 0) present.push_back(index);
  std::stable_sort(present.begin(), present.end(), [this](uint32_t a, uint32_t b) {
    return Chunks()[a].offset < Chunks()[b].offset;
  });
  return present;
}

std::vector<const uint8_t*> BackupImageReaderImp::InputStreamCopier::DigestsByChunk() const {
  std::vector<const uint8_t*> byChunk(ChunkCount(), nullptr);
  if (digests_.empty()) return byChunk;
  const uint8_t* next = digests_.data();
  for (uint32_t index = 0; index < ChunkCount(); ++index) {
    if (Chunks()[index].storedSize == 0) continue;
    byChunk[index] = next;
    next += Processor::MD5::kDigestSize;
  }
  return byChunk;
}

void BackupImageReaderImp::InputStreamCopier::Copy(simpledisk& target, uint32_t targetStart,
                                                   uint32_t fsSectors, const CancelFlag* cancel,
                                                   ProgressCallback progress) {
  const ChunkGeometry geometry{SectorSize(), SectorsPerCluster(), ClustersPerChunk(),
                               BitmapBytes()};
  const auto slots = unsigned(kQueuedChunkBytes / ChunkDataBytes() + kSpareSlots);
  const uint64_t total = uint64_t(StoredClusters()) * SectorsPerCluster();
  // A stored chunk can be no longer than its bitmap and a fully stored payload, coded.
  const size_t largestChunk = BitmapBytes() + CreateDecompressor(Coding())->Bound(ChunkDataBytes());

  WriteProgress written(progress, total);
  SpareChunks spare(SectorSize(), ChunkDataBytes());  // outlives both queues' workers
  // Declared before the decompress queue, so destroyed after it: the decompress workers feed it
  // until they are joined.
  JobQueue writeQueue(
      std::make_unique<WriteThread>(
          geometry, WriteTarget{&target, targetStart, fsSectors, GridOffset()}, written, spare),
      slots, Processor::CreateThread, WriterPool::WriterLimit());
  JobQueue decompressQueue(
      std::make_unique<DecompressThread>(geometry, Coding(), writeQueue, spare), slots);
  if (progress) progress(0, ProgressValue(total));

  const std::vector<const uint8_t*> digests = DigestsByChunk();
  for (uint32_t index : PresentChunksByOffset()) {
    const PartitionChunkEntry& entry = Chunks()[index];
    if (entry.storedSize > largestChunk) throw Error(kImageCorrupted);
    auto job = std::make_unique<CodedChunk>(
        CodedChunk{index, std::vector<uint8_t>(entry.storedSize), digests[index]});
    opener().ReadAt(entry.offset, job->bytes.data(), job->bytes.size());
    decompressQueue.Submit(job.release());
    ThrowIfCancelled(cancel);
  }
  decompressQueue.Finish(true);
  writeQueue.Finish(true);
}

}  // namespace resizer
