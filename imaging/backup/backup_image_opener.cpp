#include "imaging/backup/backup_image_opener.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "core/format_argument.h"
#include "core/log.h"
#include "core/message_catalogue.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/memory_guard.h"
#include "imaging/archive/append_mark.h"
#include "imaging/archive/disk_parameters.h"
#include "imaging/archive/partition_records.h"
#include "imaging/archive/placement_record.h"
#include "imaging/archive/record.h"
#include "imaging/backup/chunk_map_checks.h"
#include "imaging/backup/file_error_message.h"

namespace resizer {

namespace {

// Pieces of one read call; well inside the 32-bit length of the file interface.
constexpr size_t kLargestRead = size_t(1) << 30;

constexpr uint64_t kMillisecondsPerSecond = 1000;

// The sector sizes of the disks an item can come from: powers of two in this range.
constexpr uint32_t kSmallestSectorSize = 512;
constexpr uint32_t kLargestSectorSize = 65536;

// The form in which a UTF-16 comment is handed out: FF FE, the UTF-16LE text, a zero character.
std::string WideCommentBytes(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += char(unit & 0xFF);
    bytes += char(unit >> 8);
  }
  bytes.append(2, '\0');
  return bytes;
}

// One item block, decoded whole before anything is added to the list: item blocks that fail
// half way leave the list as it was, so a later attempt starts afresh.
struct DecodedItem {
  ArchiveItemKind kind = ArchiveItemKind::kBackupSet;
  uint32_t creationTime = 0;
  std::optional<std::string> comment;
  DiskParameters disk{};
  PartitionParameters partition{};
  PartitionPlacement placement{};
  uint64_t mapOffset = 0;
  uint32_t mapLength = 0;
  uint64_t digestOffset = 0;
  uint32_t digestLength = 0;
};

bool IsSectorSize(uint32_t bytes) {
  return bytes >= kSmallestSectorSize && bytes <= kLargestSectorSize && std::has_single_bit(bytes);
}

DecodedItem DecodeItem(std::span<const uint8_t> block) {
  RecordReader records;
  records.Parse(block.data(), block.size());
  DecodedItem item;
  item.kind = DecideItemKind(records);
  switch (item.kind) {
    case ArchiveItemKind::kBackupSet:
      DecodeBackupSetRecords(records, item.creationTime, item.comment);
      break;
    case ArchiveItemKind::kDisk:
      DecodeDiskParameters(item.disk, records);
      break;
    case ArchiveItemKind::kPartition:
      DecodePartitionParameters(item.partition, records);
      // Every sector of the item is read and written in this size: one no disk has is damage.
      if (!IsSectorSize(item.partition.sectorSize)) throw Error(kImageCorrupted);
      DecodePartitionExtra(item.placement, records);
      records.GetInteger(archive_id::kDigestOffset, item.digestOffset);
      records.GetInteger(archive_id::kDigestLength, item.digestLength);
      break;
  }
  if (item.kind != ArchiveItemKind::kBackupSet) {
    records.GetInteger(archive_id::kMapOffset, item.mapOffset);
    records.GetInteger(archive_id::kMapLength, item.mapLength);
  }
  records.CheckAllUsed();
  return item;
}

void AddDecodedItem(DecodedItem& item, ImageList& list) {
  switch (item.kind) {
    case ArchiveItemKind::kBackupSet:
      list.AddBackupSet(item.creationTime, nullptr, 0)->comment = std::move(item.comment);
      break;
    case ArchiveItemKind::kDisk:
      list.AddDisk(item.disk, item.mapOffset, item.mapLength);
      break;
    case ArchiveItemKind::kPartition:
      list.AddPartition(item.partition, item.placement, item.mapOffset, item.mapLength,
                        item.digestOffset, item.digestLength);
      break;
  }
}

// The bytes read back at a time while looking for append marks, and how far the search goes
// past the last mark it found (a mark follows at least every MiB of chunks; a digest table of a
// few TiB stretches a gap to this).
constexpr uint64_t kMarkScanBlock = uint64_t(1) << 20;
constexpr uint64_t kMarkSearchLimit = uint64_t(256) << 20;

// The catalogue's log line for an archive opened at its last whole state.
constexpr int kDroppedAppendSlot = 2630;
constexpr uint16_t kArchiveLogModule = 3;
constexpr uint16_t kDroppedAppendNumber = 1;

void LogDroppedAppend(uint64_t bytes) {
  const char16_t* pattern = CatalogText(kDroppedAppendSlot);
  if (!pattern) return;
  const Processor::FormatArgument count = Processor::FormatArgument::Int64(int64_t(bytes));
  Processor::LogMessage(Processor::kLogInformation, kArchiveLogModule, kDroppedAppendNumber, 0,
                        pattern, &count, 1);
}

bool EndsBefore(uint64_t offset, uint64_t length, uint64_t limit) {
  return offset <= limit && length <= limit - offset;
}

// What an item of a whole state points at lies before that state's item blocks: its chunk map,
// its digest table and every chunk the map lists.
void CheckItemLiesBefore(const DecodedItem& item, uint64_t itemsAt, BackupImageOpener& opener) {
  if (item.kind == ArchiveItemKind::kBackupSet || item.mapLength == 0) return;
  if (!EndsBefore(item.mapOffset, item.mapLength, itemsAt) ||
      !EndsBefore(item.digestOffset, item.digestLength, itemsAt))
    throw Error(kImageCorrupted);
  const std::vector<uint8_t> map = opener.ReadArea(item.mapOffset, item.mapLength);
  if (item.kind == ArchiveItemKind::kDisk) {
    DiskMapHeader header{};
    std::vector<DiskChunkEntry> chunks;
    DecodeDiskChunkMap(map, header, chunks);
    for (const DiskChunkEntry& chunk : chunks)
      if (!EndsBefore(chunk.offset, chunk.storedSize, item.mapOffset)) throw Error(kImageCorrupted);
    return;
  }
  PartitionMapHeader header{};
  std::vector<PartitionChunkEntry> chunks;
  DecodePartitionChunkMap(map, header, chunks);
  for (const PartitionChunkEntry& chunk : chunks)
    if (!EndsBefore(chunk.offset, chunk.storedSize, item.mapOffset)) throw Error(kImageCorrupted);
}

}  // namespace

BackupImageOpener::BackupImageOpener(std::unique_ptr<ri_file> archive)
    : archive_(std::move(archive)) {}

BackupImageOpener::~BackupImageOpener() = default;

void BackupImageOpener::ThrowArchiveError(ErrorText defaultMessage) {
  const int32_t error = archive_->last_error;
  archive_->last_error = fe_none;
  throw Error(FileErrorMessage(error, defaultMessage));
}

void BackupImageOpener::Open() {
  ReadTail();
  if (!protected_) ReadItems();
}

struct BackupImageOpener::WholeState {
  uint64_t end;
  ArchiveTail tail;
};

void BackupImageOpener::ReadTail() {
  const uint64_t trailerAt = archive_->seek_from_end(-int64_t(kTrailerSize));
  if (archive_->last_error != fe_none) ThrowArchiveError();
  // A file shorter than the trailer: the seek could only wrap around.
  if (trailerAt > std::numeric_limits<uint64_t>::max() - kTrailerSize) throw Error(kReadError);
  archiveSize_ = trailerAt + kTrailerSize;
  try {
    TakeTail(ReadStateTail(archiveSize_));
  } catch (const Error& damage) {
    if (damage.Message() != kImageCorrupted && damage.Message() != kUnsupportedImageVersion) throw;
    std::optional<WholeState> earlier;
    // A failure while looking back leaves the end's own fault as the answer.
    if (MayHoldAppendMarks()) RunGuarded([&] { earlier = FindLastWholeState(); });
    if (!earlier) throw;
    droppedBytes_ = archiveSize_ - earlier->end;
    archiveSize_ = earlier->end;
    LogDroppedAppend(droppedBytes_);
    TakeTail(std::move(earlier->tail));
  }
}

ArchiveTail BackupImageOpener::ReadStateTail(uint64_t end) {
  if (end < kTrailerSize) throw Error(kImageCorrupted);
  const uint64_t trailerAt = end - kTrailerSize;
  uint8_t trailer[kTrailerSize];
  ReadAt(trailerAt, trailer, sizeof trailer);
  const uint32_t tailLength = DecodeTrailer(trailer);
  if (tailLength > trailerAt) throw Error(kImageCorrupted);
  // The tail block lies 8 + L bytes before the end.
  const uint64_t tailAt = trailerAt - tailLength;
  ArchiveTail tail = DecodeTail(ReadArea(tailAt, tailLength));
  // The item blocks lie between the data and the tail.
  if (tail.itemsOffset > tailAt || tail.itemsLength > tailAt - tail.itemsOffset)
    throw Error(kImageCorrupted);
  return tail;
}

void BackupImageOpener::TakeTail(ArchiveTail tail) {
  itemsOffset_ = tail.itemsOffset;
  itemsLength_ = tail.itemsLength;
  if (tail.comment)
    comment_ = std::move(tail.comment);
  else if (tail.wideComment)
    comment_ = WideCommentBytes(*tail.wideComment);
  protected_ = tail.passwordProtected;
  passwordCheck_ = tail.passwordCheck;
}

bool BackupImageOpener::MayHoldAppendMarks() {
  gvbn_request request;
  archive_->control(&request);
  const bool volumeSet = archive_->last_error != fe_not_supported;
  archive_->last_error = fe_none;
  return !volumeSet;
}

// Reads back from the end in blocks, each overlapping the one after it by a mark less a byte.
// Every mark found restarts the allowance, so the search follows the marks of a long append and
// gives up after kMarkSearchLimit bytes without one: a file that holds none is not read whole.
std::optional<BackupImageOpener::WholeState> BackupImageOpener::FindLastWholeState() {
  if (std::optional<WholeState> state = FindStateBeforeCutMark()) return state;
  std::vector<uint64_t> tried;
  uint64_t scanned = archiveSize_;  // marks at or after this offset have been looked at
  uint64_t lastMark = archiveSize_;
  while (scanned > 0 && lastMark - scanned < kMarkSearchLimit) {
    const uint64_t begin = scanned > kMarkScanBlock ? scanned - kMarkScanBlock : 0;
    const uint64_t end = std::min(archiveSize_, scanned + kAppendMarkSize - 1);
    const std::vector<uint8_t> bytes = ReadArea(begin, uint32_t(end - begin));
    for (const size_t offset : AppendMarkCandidates(bytes)) {
      const uint64_t at = begin + offset;
      if (at >= scanned) continue;
      const std::optional<AppendMark> mark = DecodeAppendMark(
          std::span<const uint8_t, kAppendMarkSize>(&bytes[offset], kAppendMarkSize), at);
      if (!mark) continue;
      lastMark = at;
      if (std::find(tried.begin(), tried.end(), mark->stateEnd) != tried.end()) continue;
      tried.push_back(mark->stateEnd);
      if (std::optional<WholeState> state = CheckWholeState(mark->stateEnd)) return state;
    }
    scanned = begin;
  }
  return std::nullopt;
}

// A run cut short inside its first mark ends in a part of it, which names its own place.
std::optional<BackupImageOpener::WholeState> BackupImageOpener::FindStateBeforeCutMark() {
  const size_t length = size_t(std::min<uint64_t>(archiveSize_, kAppendMarkSize - 1));
  const std::vector<uint8_t> last = ReadArea(archiveSize_ - length, uint32_t(length));
  for (size_t cut = 1; cut <= length; ++cut) {
    const std::span<const uint8_t> part(last.end() - ptrdiff_t(cut), last.end());
    if (!IsStartMarkPrefix(part, archiveSize_ - cut)) continue;
    if (std::optional<WholeState> state = CheckWholeState(archiveSize_ - cut)) return state;
  }
  return std::nullopt;
}

std::optional<BackupImageOpener::WholeState> BackupImageOpener::CheckWholeState(uint64_t end) {
  std::optional<WholeState> state;
  RunGuarded([&] {
    ArchiveTail tail = ReadStateTail(end);
    const uint64_t itemsAt = tail.itemsOffset;
    const std::vector<uint8_t> area = ReadArea(itemsAt, tail.itemsLength);
    uint32_t items = 0;
    ForEachItemBlock(area, [&](std::span<const uint8_t> block) {
      CheckItemLiesBefore(DecodeItem(block), itemsAt, *this);
      ++items;
    });
    // A builder never closes an archive without items.
    if (items == 0) throw Error(kImageCorrupted);
    state = WholeState{end, std::move(tail)};
  });
  return state;
}

bool BackupImageOpener::CheckPassword(const char* text, uint32_t length) {
  if (!protected_) return length == 0;
  std::array<uint8_t, Processor::kPasswordRecordSize> check{};
  std::copy_n(passwordCheck_.begin(), Processor::kPasswordSaltSize, check.begin());
  Processor::Md5CryptHash(check.data(), text, length);
  const bool match =
      Processor::PasswordDigestsEqual(check.data() + Processor::kPasswordSaltSize,
                                      passwordCheck_.data() + Processor::kPasswordSaltSize);
  Processor::WipeBytes(check.data(), check.size());
  if (!match) return false;
  ReadItems();
  return true;
}

void BackupImageOpener::ReadItems() {
  if (itemsRead_) return;
  const std::vector<uint8_t> area = ReadArea(itemsOffset_, itemsLength_);
  std::vector<DecodedItem> items;
  ForEachItemBlock(area,
                   [&](std::span<const uint8_t> block) { items.push_back(DecodeItem(block)); });
  // A run's items follow its backup set; one the archive lacks is dated from the medium.
  if (!items.empty() && items.front().kind != ArchiveItemKind::kBackupSet) {
    DecodedItem implied;
    implied.creationTime = ArchiveTimeSeconds();
    items.insert(items.begin(), std::move(implied));
  }
  // The tail carries the comment of the last backup run.
  const auto lastSet = std::find_if(items.rbegin(), items.rend(), [](const DecodedItem& item) {
    return item.kind == ArchiveItemKind::kBackupSet;
  });
  if (lastSet != items.rend()) lastSet->comment = comment_;
  for (DecodedItem& item : items) AddDecodedItem(item, *this);
  itemsRead_ = true;
  itemsLength_ = 0;
}

// The medium's file time for an archive whose items do not begin with a backup set.
uint32_t BackupImageOpener::ArchiveTimeSeconds() {
  gftm_request request;
  archive_->control(&request);
  if (archive_->last_error == fe_not_supported) {
    archive_->last_error = fe_none;
    return 0;
  }
  if (archive_->last_error != fe_none) ThrowArchiveError();
  return uint32_t(request.time / kMillisecondsPerSecond);
}

PartitionItem& BackupImageOpener::PartitionAt(uint32_t index) const {
  ImageItem* item = ItemAt(index);
  PartitionItem* partition = item ? item->AsPartition() : nullptr;
  if (!partition) throw Error(kInvalidFormat);
  return *partition;
}

DiskItem& BackupImageOpener::DiskAt(uint32_t index) const {
  ImageItem* item = ItemAt(index);
  DiskItem* disk = item ? item->AsDisk() : nullptr;
  if (!disk) throw Error(kInvalidFormat);
  return *disk;
}

void BackupImageOpener::ReadAt(uint64_t offset, void* buffer, size_t length) {
  // A map of a damaged or cut archive may point past its end; such a read would come up short.
  if (offset > archiveSize_ || length > archiveSize_ - offset) throw Error(kReadError);
  archive_->seek(offset);
  if (archive_->last_error != fe_none) ThrowArchiveError();
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (length > 0) {
    const auto piece = uint32_t(std::min(length, kLargestRead));
    uint32_t done = 0;
    archive_->read(bytes, piece, done);
    if (archive_->last_error != fe_none) ThrowArchiveError();
    if (done != piece) throw Error(kReadError);
    bytes += piece;
    length -= piece;
  }
}

std::vector<uint8_t> BackupImageOpener::ReadArea(uint64_t offset, uint32_t length) {
  if (offset > archiveSize_ || length > archiveSize_ - offset) throw Error(kReadError);
  std::vector<uint8_t> area(length);
  ReadAt(offset, area.data(), area.size());
  return area;
}

// ---- The parsed chunk map of a partition item ----

BackupImageOpener::InputStream::InputStream(BackupImageOpener& opener, const PartitionItem& item)
    : opener_(opener) {
  if (item.mapLength == 0) throw Error(kImageCorrupted);
  const std::vector<uint8_t> map = opener.ReadArea(item.mapOffset, item.mapLength);
  DecodePartitionChunkMap(map, header_, chunks_);
  const uint64_t sectorsPerChunk = uint64_t(header_.sectorsPerCluster) * header_.clustersPerChunk;
  if (sectorsPerChunk > std::numeric_limits<uint32_t>::max() ||
      sectorsPerChunk * header_.sectorSize > kMaxChunkBytes)
    throw Error(kImageCorrupted);
  CheckMapFitsItem(header_, chunks_.size(), item);
}

BackupImageOpener::InputStream::~InputStream() = default;

}  // namespace resizer
