#include "imaging/backup/backup_image_builder_imp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <new>

#include "core/random_bytes.h"
#include "core/scoped_mutex.h"
#include "disk/simpledisk.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/memory_guard.h"
#include "imaging/archive/partition_records.h"
#include "imaging/archive/record_markers.h"
#include "imaging/backup/backup_image_opener.h"
#include "imaging/backup/disk_output_stream.h"
#include "imaging/backup/stream_wrapper.h"

namespace resizer {

namespace {

const char kSectorSizeMismatch[] =
    "\001Internal error: sector size does not match in BackupHardDisk";
const char kEmptyArchive[] = "\001Internal error: can't create empty archive";
const char kUnknownImageType[] = "\001Internal error: unknown image type in Close";
// A disk item counts its sectors in 32 bits: all 2^32 sectors of a disk are one too many.
const char kTooManySectors[] = "\001Internal error: too many sectors";
// Readers refuse a tail comment that starts like a UTF-16 byte-order mark.

constexpr uint32_t kPieceSectors = 63;

using Range = BackupImageBuilder::SectorRange;

// A merged range: 64-bit so that a range reaching past sector 2^32 - 1 cannot wrap.
struct SectorSpan {
  uint64_t start;
  uint64_t end;
};

// Sorted by start, empty ones dropped, touching or overlapping ones joined.
std::vector<SectorSpan> MergeRanges(const Range* ranges, uint32_t count) {
  std::vector<SectorSpan> spans;
  spans.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (ranges[i].count != 0)
      spans.push_back({ranges[i].start, uint64_t(ranges[i].start) + ranges[i].count});
  }
  std::sort(spans.begin(), spans.end(),
            [](const SectorSpan& a, const SectorSpan& b) { return a.start < b.start; });
  std::vector<SectorSpan> merged;
  for (const SectorSpan& span : spans) {
    if (!merged.empty() && span.start <= merged.back().end)
      merged.back().end = std::max(merged.back().end, span.end);
    else
      merged.push_back(span);
  }
  return merged;
}

// Reads the source in pieces of at most 63 sectors, under the source lock, into the disk stream,
// with progress and the cancel test after each piece.
struct DiskCopy {
  simpledisk& source;
  Mutex* lock;
  const CancelFlag* cancel;
  ProgressCallback progress;
  uint64_t total;
  uint64_t done = 0;
  AlignedSectors buffer{source.sector_size, size_t(source.sector_size) * kPieceSectors};

  void Run(const SectorSpan& span, detail::DiskOutputStream& output) {
    for (uint64_t sector = span.start; sector < span.end;) {
      const auto count = uint32_t(std::min<uint64_t>(kPieceSectors, span.end - sector));
      Read(uint32_t(sector), count);
      output.Append(uint32_t(sector), buffer.data(), count);
      sector += count;
      done += count;
      if (progress) progress(uint32_t(done), uint32_t(total));
      ThrowIfCancelled(cancel);
    }
  }

  void Read(uint32_t first, uint32_t count) {
    uint32_t read = 0;
    bool complete;
    {
      ScopedMutex hold(lock);
      complete = source.sector_op(kSectorRead, first, buffer.data(), count, read);
    }
    if (!complete || read != count) throw Error(kReadError);
  }
};

}  // namespace

BackupImageBuilderImp::BackupImageBuilderImp(std::unique_ptr<o_file> output, uint64_t start)
    : stream_(std::make_unique<StreamWrapper>(std::move(output), start)) {}

BackupImageBuilderImp::~BackupImageBuilderImp() = default;

void BackupImageBuilderImp::ThrowPendingStreamError() { stream_->ThrowPendingError(); }

bool BackupImageBuilderImp::SetPassword(const char* text, uint32_t length) {
  if (length == 0) {
    passwordSet_ = false;
    Processor::WipeBytes(passwordCheck_.data(), passwordCheck_.size());
    return true;
  }
  std::array<uint8_t, Processor::kPasswordRecordSize> check{};
  // Without a salt no protection is set, and the caller is told so.
  if (!Processor::ReadRandomBytes(check.data(), Processor::kPasswordSaltSize)) return false;
  Processor::Md5CryptHash(check.data(), text, length);
  passwordCheck_ = check;
  passwordSet_ = true;
  return true;
}

ErrorText BackupImageBuilderImp::SetComment(const char* text) {
  return RunGuarded([&] {
    const bool empty = !text || text[0] == '\0';
    // Refused now rather than at Close, after the whole backup has been written.
    if (!empty) CheckWritableComment(text);
    if (empty)
      comment_.reset();
    else
      comment_.emplace(text);
    stream_->Describe(comment_ ? comment_->c_str() : nullptr);
  });
}

void BackupImageBuilderImp::GetOptions(Parameters& options) const { options = options_; }

void BackupImageBuilderImp::SetOptions(const Parameters& options) { options_ = options; }

bool BackupImageBuilderImp::MarkForIncrement(const PartitionParameters&,
                                             const PartitionPlacement&) {
  return false;
}

ErrorText BackupImageBuilderImp::PrepareIncrement() { return nullptr; }

void BackupImageBuilderImp::AddBackupSet() {
  if (backupSetAdded_) return;
  ImageList::AddBackupSet(uint32_t(std::time(nullptr)), nullptr, 0);
  backupSetAdded_ = true;
}

std::optional<BackupImageBuilderImp::ChunkMapSeed> BackupImageBuilderImp::ResolveChunkMapSeed(
    const PartitionParameters& block, bool sectorCopy) {
  if (options_.digests == 0) return std::nullopt;
  ChunkMapSeed seed;
  if (!TakeChunkMap(block, sectorCopy, seed.sectorsPerCluster, seed.clustersPerChunk,
                    seed.chunkCapacity, seed.gridOffset, seed.chunkTable, seed.digestTable))
    return std::nullopt;
  return seed;
}

bool BackupImageBuilderImp::TakeChunkMap(const PartitionParameters&, bool, uint32_t&, uint32_t&,
                                         uint32_t&, uint32_t&, std::vector<PartitionChunkEntry>&,
                                         std::vector<uint8_t>&) {
  return false;
}

ErrorText BackupImageBuilderImp::BackupHardDisk(const DiskParameters& disk, simpledisk* source,
                                                const SectorRange* ranges, uint32_t rangeCount,
                                                const CancelFlag* cancel, ProgressCallback progress,
                                                bool lockSource) {
  return RunGuarded(
      [&] { ImageHardDisk(disk, source, ranges, rangeCount, cancel, progress, lockSource); });
}

void BackupImageBuilderImp::ImageHardDisk(const DiskParameters& disk, simpledisk* source,
                                          const SectorRange* ranges, uint32_t rangeCount,
                                          const CancelFlag* cancel, ProgressCallback progress,
                                          bool lockSource) {
  stream_->ThrowPendingError();
  AddBackupSet();
  DiskParameters stored = disk;
  stored.storedSectors = 0;
  if (rangeCount == 0) {
    ImageList::AddDisk(stored, 0, 0);
    return;
  }
  // A sector size of 0 (no device) would divide by zero below.
  if (!source || disk.sectorSize != source->sector_size || disk.sectorSize == 0)
    throw Error(kSectorSizeMismatch);
  const std::vector<SectorSpan> spans = MergeRanges(ranges, rangeCount);
  uint64_t total = 0;
  for (const SectorSpan& span : spans) total += span.end - span.start;
  // Sectors are numbered in 32 bits; nothing past the last one can be read.
  if (!spans.empty() && spans.back().end > (uint64_t(1) << 32)) throw Error(kReadError);
  // The stored count and the progress total are 32-bit.
  if (total > UINT32_MAX) throw Error(kTooManySectors);

  stream_->UseSourceLock(lockSource);
  if (progress) progress(0, uint32_t(total));
  // A disk chunk holds each sector behind its 4-byte number.
  const uint32_t sectorsPerChunk = BackupImageOpener::InputStream::SectorsPerChunk(
      options_.chunkSize, disk.sectorSize, disk.sectorSize + 4);
  detail::DiskOutputStream output(*stream_, disk.sectorSize, sectorsPerChunk,
                                  options_.compressionMethod, total / sectorsPerChunk + 1);
  DiskCopy copy{*source, stream_->SourceLock(), cancel, progress, total};
  for (const SectorSpan& span : spans) copy.Run(span, output);
  uint64_t mapOffset = 0;
  uint32_t mapLength = 0;
  output.Finish(mapOffset, mapLength);
  stored.storedSectors = uint32_t(total);
  ImageList::AddDisk(stored, mapOffset, mapLength);
}

ErrorText BackupImageBuilderImp::Close() {
  return RunGuarded([&] {
    stream_->ThrowPendingError();
    if (ItemCount() == 0) throw Error(kEmptyArchive);
    uint64_t itemsOffset = 0;
    uint32_t itemsLength = 0;
    WriteItemBlocks(itemsOffset, itemsLength);
    WriteTail(itemsOffset, itemsLength);
    stream_->flush();
    stream_->ThrowPendingError();
  });
}

namespace {

void EncodeItemRecords(ImageItem& item, RecordWriter& records) {
  if (BackupSetItem* set = item.AsBackupSet()) {
    EncodeBackupSetRecords(records, set->creationTime, set->comment ? &*set->comment : nullptr);
  } else if (DiskItem* disk = item.AsDisk()) {
    AddMarker(records, archive_id::kDiskMarker);
    EncodeDiskParameters(disk->parameters, records);
    records.AddInteger(archive_id::kMapOffset, disk->mapOffset);
    records.AddInteger(archive_id::kMapLength, disk->mapLength);
  } else if (PartitionItem* partition = item.AsPartition()) {
    EncodePartitionRecords(partition->parameters, records);
    EncodePartitionExtra(partition->placement, records);
    records.AddInteger(archive_id::kMapOffset, partition->mapOffset);
    records.AddInteger(archive_id::kMapLength, partition->mapLength);
    records.AddInteger(archive_id::kDigestOffset, partition->digestOffset);
    records.AddInteger(archive_id::kDigestLength, partition->digestLength);
  } else {
    throw Error(kUnknownImageType);
  }
}

}  // namespace

void BackupImageBuilderImp::WriteItemBlocks(uint64_t& itemsOffset, uint32_t& itemsLength) {
  itemsOffset = stream_->Position();
  itemsLength = 0;
  std::vector<uint8_t> block;
  for (ImageItem* item = FirstItem(); item; item = item->Next()) {
    RecordWriter records;
    EncodeItemRecords(*item, records);
    block.clear();
    AppendItemBlock(records, block);
    stream_->Write(block.data(), block.size());
    itemsLength += uint32_t(block.size());
  }
}

void BackupImageBuilderImp::WriteTail(uint64_t itemsOffset, uint32_t itemsLength) {
  ArchiveTail tail;
  tail.itemsOffset = itemsOffset;
  tail.itemsLength = itemsLength;
  tail.comment = comment_;
  tail.passwordProtected = passwordSet_;
  tail.passwordCheck = passwordCheck_;
  const std::vector<uint8_t> bytes = EncodeTailAndTrailer(tail);
  stream_->Write(bytes.data(), bytes.size());
}

bool BackupImageBuilderImp::ReportsPadding() const { return stream_->ReportsPadding(); }

o_file* BackupImageBuilderImp::GetOutputFile() const { return stream_->Output(); }

}  // namespace resizer
