#include "imaging/backup/archive_check.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "core/md5.h"
#include "files/control_request.h"
#include "files/local_extent.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/job_queue.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/archive/image_list.h"
#include "imaging/backup/backup_image_opener.h"
#include "imaging/backup/chunk_map_checks.h"

namespace resizer {

namespace {

const char kUnknownImageType[] = "\001Internal error: unknown image type in CheckArchive";

// Read-ahead jobs waiting for a decode worker.
constexpr unsigned kQueueSlots = 8;
constexpr size_t kDigestBytes = Processor::MD5::kDigestSize;
// A disk chunk is a run of records {u32 sector number, one sector}.
constexpr uint32_t kSectorNumberBytes = 4;
// Codings a map can name: method 0, or any zlib stream.
constexpr int kStoredCoding = 0;
constexpr int kZlibCoding = 2;

// One chunk map to check: where it lies and, once it has been read, how its chunks are cut and
// coded. A partition map keeps its digest table, one digest per present chunk.
struct MapEntry {
  bool partition = false;
  uint64_t mapOffset = 0;
  uint32_t mapLength = 0;
  const PartitionItem* item = nullptr;  // a partition's, for its geometry and digests
  // Partition: clusters per chunk, sectors per cluster, sector size. Disk: sectors per chunk,
  // 0, sector size.
  uint32_t chunkUnits = 0;
  uint32_t sectorsPerCluster = 0;
  uint32_t sectorSize = 0;
  int coding = kStoredCoding;
  std::vector<uint8_t> digests;

  // Two maps may share a chunk only when they read it the same way.
  bool ReadsLike(const MapEntry& other) const {
    return partition == other.partition && chunkUnits == other.chunkUnits &&
           sectorsPerCluster == other.sectorsPerCluster && sectorSize == other.sectorSize &&
           coding == other.coding;
  }
  size_t BitmapBytes() const { return (size_t(chunkUnits) + 7) / 8; }
};

MapEntry DiskMap(const DiskItem& item) {
  MapEntry map;
  map.mapOffset = item.mapOffset;
  map.mapLength = item.mapLength;
  return map;
}

MapEntry PartitionMap(const PartitionItem& item) {
  MapEntry map;
  map.partition = true;
  map.mapOffset = item.mapOffset;
  map.mapLength = item.mapLength;
  map.item = &item;
  return map;
}

// A chunk to read. The map and digest belong to the map entries, which outlive every job.
struct ChunkRecord {
  uint64_t offset;
  uint32_t storedSize;
  const MapEntry* map;
  const uint8_t* digest;  // null when the map has no digest table

  uint64_t End() const { return offset + storedSize; }
};

// A job carries its stored bytes, or, when they lie in a local file, only where they lie: the
// worker then reads them itself, so that reads run on every worker at once. The job holds the
// file open, even after the archive has closed the volume it belongs to.
struct ChunkJob {
  const MapEntry* map;
  const uint8_t* digest;
  uint32_t length;
  std::unique_ptr<uint8_t[]> bytes;
  LocalExtent extent;
};

// Reads the whole of a job's stored bytes at its offset: "Read error" when the file ends first
// or the system refuses.
void ReadAtOffset(ChunkJob& job) {
  job.bytes = std::make_unique_for_overwrite<uint8_t[]>(job.length);
  uint32_t done = 0;
  while (done < job.length) {
    const ssize_t got = pread(job.extent.file->get(), job.bytes.get() + done, job.length - done,
                              off_t(job.extent.offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw Error(kReadError);
    done += uint32_t(got);
  }
  job.extent.file.reset();
}

// Decodes chunks only to prove that they decode; the output is thrown away. A worker keeps the
// decompressor of the last coding it met and an output buffer grown to the largest chunk.
class DecompressThread : public JobQueue::Thread {
 public:
  void Process(void* raw) override {
    const std::unique_ptr<ChunkJob> job(static_cast<ChunkJob*>(raw));
    if (!job->bytes) ReadAtOffset(*job);
    if (job->map->partition)
      CheckPartitionChunk(*job);
    else
      CheckDiskChunk(*job);
  }

  void Discard(void* raw) override { delete static_cast<ChunkJob*>(raw); }

  std::unique_ptr<JobQueue::Thread> Clone() override {
    return std::make_unique<DecompressThread>();
  }

 private:
  Compressor& DecoderFor(int coding) {
    if (!decompressor_ || coding_ != coding) {
      decompressor_ = CreateDecompressor(coding);
      coding_ = coding;
    }
    return *decompressor_;
  }

  uint8_t* Output(size_t bytes) {
    if (output_.size() < bytes) output_.resize(bytes);
    return output_.data();
  }

  // The bitmap says how many clusters the payload must decode to.
  void CheckPartitionChunk(const ChunkJob& job) {
    const MapEntry& map = *job.map;
    const size_t bitmapBytes = map.BitmapBytes();
    if (job.length <= bitmapBytes) throw Error(kImageCorrupted);
    const uint8_t* bitmap = job.bytes.get();
    // Only the first clusters-per-chunk bits count: the rest of the last byte is padding.
    const uint64_t clusters = Bitmap::CountSetBits(bitmap, 0, map.chunkUnits);
    const auto expected = size_t(clusters * map.sectorsPerCluster * map.sectorSize);
    if (expected == 0) throw Error(kImageCorrupted);
    uint8_t* data = Output(expected);
    const size_t decoded =
        DecoderFor(map.coding)
            .Process(bitmap + bitmapBytes, job.length - bitmapBytes, data, expected);
    if (decoded != expected) throw Error(kImageCorrupted);
    if (job.digest && !ChunkDigestMatches(bitmap, bitmapBytes, data, expected, job.digest))
      throw Error(kImageCorrupted);
  }

  void CheckDiskChunk(const ChunkJob& job) {
    const MapEntry& map = *job.map;
    const size_t recordBytes = size_t(map.sectorSize) + kSectorNumberBytes;
    const size_t capacity = size_t(map.chunkUnits) * recordBytes;
    const size_t decoded =
        DecoderFor(map.coding).Process(job.bytes.get(), job.length, Output(capacity), capacity);
    if (decoded % recordBytes != 0) throw Error(kImageCorrupted);
  }

  int coding_ = kStoredCoding;
  std::unique_ptr<Compressor> decompressor_;
  std::vector<uint8_t> output_;
};

class ArchiveChecker {
 public:
  ArchiveChecker(BackupImageOpener& opener, const CancelFlag* cancel, ProgressCallback progress)
      : opener_(opener), archive_(opener.Archive()), cancel_(cancel), progress_(progress) {
    // Chunks in local files, whole or as the volumes of a set, are read at their offsets by the
    // workers; any other medium (discs, tapes, volumes not at hand) in order on this thread.
    extents_ = dynamic_cast<LocalExtentSource*>(&archive_);
  }

  void Run() {
    // A protected archive lists no items until its password is given; passing it would vouch
    // for chunks nobody read. Refused as the item slots refuse it.
    if (!opener_.ItemsRead()) throw Error(kInvalidFormat);
    CollectMaps();
    StartProgress();
    queue_ = std::make_unique<JobQueue>(std::make_unique<DecompressThread>(), kQueueSlots);
    for (size_t index = maps_.size(); index-- > 0;) {
      ThrowIfCancelled(cancel_);
      ReadMap(maps_[index]);
      // Chunks below the next map's offset are read with that map's, from the volumes before.
      ReadVolumes(index > 0 ? maps_[index - 1].mapOffset : 0);
    }
    queue_->Finish(true);
  }

 private:
  static constexpr uint64_t kNoPosition = ~uint64_t(0);

  // ---- Maps ----

  void CollectMaps() {
    for (ImageItem* item = opener_.FirstItem(); item; item = item->Next()) {
      switch (item->kind) {
        case ArchiveItemKind::kBackupSet:
          break;
        case ArchiveItemKind::kDisk: {
          const DiskItem& disk = *item->AsDisk();
          if (disk.mapLength != 0) maps_.push_back(DiskMap(disk));
          break;
        }
        case ArchiveItemKind::kPartition: {
          const PartitionItem& partition = *item->AsPartition();
          if (partition.mapLength == 0) throw Error(kImageCorrupted);
          maps_.push_back(PartitionMap(partition));
          break;
        }
        default:
          throw Error(kUnknownImageType);
      }
    }
    std::stable_sort(maps_.begin(), maps_.end(), [](const MapEntry& a, const MapEntry& b) {
      return a.mapOffset < b.mapOffset;
    });
  }

  void ReadMap(MapEntry& map) {
    const std::vector<uint8_t> bytes = opener_.ReadArea(map.mapOffset, map.mapLength);
    const size_t firstNew = records_.size();
    if (map.partition)
      AddPartitionRecords(map, bytes);
    else
      AddDiskRecords(map, bytes);
    MergeRecords(firstNew);
  }

  void AddPartitionRecords(MapEntry& map, const std::vector<uint8_t>& bytes) {
    PartitionMapHeader header{};
    std::vector<PartitionChunkEntry> entries;
    DecodePartitionChunkMap(bytes, header, entries);
    map.chunkUnits = header.clustersPerChunk;
    map.sectorsPerCluster = header.sectorsPerCluster;
    map.sectorSize = header.sectorSize;
    map.coding = header.stored ? kStoredCoding : kZlibCoding;
    const uint64_t dataBytes = uint64_t(map.chunkUnits) * map.sectorsPerCluster * map.sectorSize;
    // Decode buffers are sized from the geometry: one no reader would hold is damage.
    if (dataBytes > BackupImageOpener::InputStream::kMaxChunkBytes) throw Error(kImageCorrupted);
    const uint64_t largest = map.BitmapBytes() + CreateDecompressor(map.coding)->Bound(dataBytes);
    CheckMapFitsItem(header, entries.size(), *map.item);
    map.digests = ReadChunkDigests(opener_, *map.item, entries);

    const uint8_t* digest = map.digests.empty() ? nullptr : map.digests.data();
    for (const PartitionChunkEntry& entry : entries) {
      if (entry.storedSize == 0) continue;
      if (entry.storedSize > largest) throw Error(kImageCorrupted);
      records_.push_back({entry.offset, entry.storedSize, &map, digest});
      if (digest) digest += kDigestBytes;
    }
  }

  void AddDiskRecords(MapEntry& map, const std::vector<uint8_t>& bytes) {
    DiskMapHeader header{};
    std::vector<DiskChunkEntry> entries;
    DecodeDiskChunkMap(bytes, header, entries);
    map.chunkUnits = header.sectorsPerChunk;
    map.sectorsPerCluster = 0;
    map.sectorSize = header.sectorSize;
    map.coding = header.stored ? kStoredCoding : kZlibCoding;
    const uint64_t decodedBytes = uint64_t(map.chunkUnits) * (map.sectorSize + kSectorNumberBytes);
    if (decodedBytes > BackupImageOpener::InputStream::kMaxChunkBytes) throw Error(kImageCorrupted);
    const uint64_t largest = CreateDecompressor(map.coding)->Bound(decodedBytes);
    for (const DiskChunkEntry& entry : entries) {
      if (entry.storedSize == 0 || entry.storedSize > largest) throw Error(kImageCorrupted);
      records_.push_back({entry.offset, entry.storedSize, &map, nullptr});
    }
  }

  // Sorts the records left over from later maps together with the new ones. A chunk listed
  // twice is read once: both entries must describe it alike and, when both carry a digest,
  // agree on it. Any other overlap is damage. Of two equal entries the later map's is kept.
  void MergeRecords(size_t firstNew) {
    if (firstNew == records_.size()) return;
    std::stable_sort(
        records_.begin(), records_.end(),
        [](const ChunkRecord& a, const ChunkRecord& b) { return a.offset < b.offset; });
    size_t kept = 0;
    for (size_t next = 1; next < records_.size(); ++next) {
      ChunkRecord& record = records_[kept];
      const ChunkRecord& other = records_[next];
      if (record.End() <= other.offset) {
        records_[++kept] = other;
        continue;
      }
      if (record.offset != other.offset || record.storedSize != other.storedSize ||
          !record.map->ReadsLike(*other.map))
        throw Error(kImageCorrupted);
      if (record.digest && other.digest &&
          std::memcmp(record.digest, other.digest, kDigestBytes) != 0)
        throw Error(kImageCorrupted);
      if (!record.digest) record.digest = other.digest;
    }
    records_.resize(kept + 1);
  }

  // ---- Chunks ----

  // Reads the records at or above lowerBound, one volume at a time from the last.
  void ReadVolumes(uint64_t lowerBound) {
    while (!records_.empty() && records_.back().offset >= lowerBound) {
      const size_t first = FirstRecordAtOrAfter(VolumeStart(lowerBound));
      const uint64_t handledBefore = Handled(records_.back().End());
      uint64_t position = kNoPosition;
      for (size_t index = first; index < records_.size(); ++index) {
        const ChunkRecord& record = records_[index];
        ThrowIfCancelled(cancel_);
        Report(handledBefore + (record.offset - records_[first].offset));
        Submit(record, position);
      }
      records_.resize(first);
    }
  }

  // Where the volume that holds the last record begins, asked of the medium; lowerBound when
  // the medium cannot tell. Never above the last record, so that every pass reads something: a
  // last chunk that crosses into a later volume is read with the volume it begins in.
  uint64_t VolumeStart(uint64_t lowerBound) {
    const ChunkRecord& last = records_.back();
    uint64_t start = 0;
    if (!AskVolumeStart(last.End() - 1, start)) return lowerBound;
    if (start > last.offset && !AskVolumeStart(last.offset, start)) start = last.offset;
    return std::max(std::min(start, last.offset), lowerBound);
  }

  // "GVBN" at position: false when the medium does not answer it.
  bool AskVolumeStart(uint64_t position, uint64_t& start) {
    Seek(position);
    gvbn_request request;
    archive_.control(&request);
    if (archive_.last_error == fe_not_supported) {
      archive_.last_error = fe_none;
      return false;
    }
    if (archive_.last_error != fe_none) opener_.ThrowArchiveError();
    start = request.offset;
    return true;
  }

  size_t FirstRecordAtOrAfter(uint64_t offset) const {
    const auto found = std::lower_bound(
        records_.begin(), records_.end(), offset,
        [](const ChunkRecord& record, uint64_t value) { return record.offset < value; });
    return size_t(found - records_.begin());
  }

  // Reads a record into a job for the workers; the archive is sought only when the record does
  // not follow the one read before.
  void Submit(const ChunkRecord& record, uint64_t& position) {
    const uint64_t size = opener_.ArchiveSize();
    if (record.offset > size || record.storedSize > size - record.offset) throw Error(kReadError);
    if (LocalExtent extent = FindLocalExtent(record); extent.file) {
      position = kNoPosition;
      auto job = std::make_unique<ChunkJob>(
          ChunkJob{record.map, record.digest, record.storedSize, nullptr, std::move(extent)});
      queue_->Submit(job.release());
      return;
    }
    if (position != record.offset) Seek(record.offset);
    position = kNoPosition;
    auto job = std::make_unique<ChunkJob>(
        ChunkJob{record.map, record.digest, record.storedSize,
                 std::make_unique_for_overwrite<uint8_t[]>(record.storedSize), LocalExtent{}});
    uint32_t done = 0;
    archive_.read(job->bytes.get(), job->length, done);
    if (archive_.last_error != fe_none) opener_.ThrowArchiveError();
    if (done != job->length) throw Error(kReadError);
    position = record.End();
    queue_->Submit(job.release());  // a failed submit discards the job itself
  }

  LocalExtent FindLocalExtent(const ChunkRecord& record) {
    return extents_ ? extents_->FindLocalExtent(record.offset, record.storedSize) : LocalExtent{};
  }

  void Seek(uint64_t offset) {
    archive_.seek(offset);
    if (archive_.last_error != fe_none) opener_.ThrowArchiveError();
  }

  // ---- Progress ----

  // Archive bytes are counted in units of 2^shift so that the size fits 32 bits.
  void StartProgress() {
    archiveSize_ = opener_.ArchiveSize();
    while ((archiveSize_ >> shift_) >> 32 != 0) ++shift_;
    Report(0);
  }

  // The bytes from the end of the last record still to read up to the archive's end count as
  // handled: later volumes and the metadata behind the chunks.
  uint64_t Handled(uint64_t lastEnd) const {
    return archiveSize_ > lastEnd ? archiveSize_ - lastEnd : 0;
  }

  void Report(uint64_t handled) {
    if (!progress_) return;
    progress_(uint32_t(std::min(handled, archiveSize_) >> shift_),
              uint32_t(archiveSize_ >> shift_));
  }

  BackupImageOpener& opener_;
  ri_file& archive_;
  const CancelFlag* cancel_;
  ProgressCallback progress_;
  LocalExtentSource* extents_ = nullptr;  // the archive's, when its bytes can lie in local files
  uint64_t archiveSize_ = 0;
  unsigned shift_ = 0;
  // The records point into the map entries, and the queue's jobs into both: the queue is
  // declared last so that its workers stop first.
  std::vector<MapEntry> maps_;
  std::vector<ChunkRecord> records_;
  std::unique_ptr<JobQueue> queue_;
};

}  // namespace

void CheckArchiveChunks(BackupImageOpener& opener, const CancelFlag* cancel,
                        ProgressCallback progress) {
  ArchiveChecker(opener, cancel, progress).Run();
}

}  // namespace resizer
