#include "imaging/backup/backup_image_appender.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "core/md5.h"
#include "files/file_object.h"
#include "fsproc/generic/memory_guard.h"
#include "imaging/archive/append_mark.h"
#include "imaging/backup/file_error_message.h"

namespace resizer {

namespace {

const char kPasswordRequired[] = "\001Internal error: password required";

constexpr size_t kDigestBytes = Processor::MD5::kDigestSize;

using PlacementWords = std::array<uint32_t, kTrackedSectorCount>;

// The builder part's way into the archive. On a plain file every write first seeks to where the
// previous one ended, since the opener part may have read elsewhere in between; a medium with a
// write position of its own is written as it is.
//
// On a plain file the writer also leaves the append marks by which an opener finds the archive's
// earlier end when this run is cut short. The first "WPAD" reserves the room of the mark that
// starts the run; the mark is written with the first byte, after the earlier state has been made
// durable, and is made durable itself before anything follows it. Later "WPAD"s, sent after
// chunks, put in a mark whenever the chunks since the last one reach kAppendMarkSpacing.
class ArchiveEndWriter : public o_file {
 public:
  ArchiveEndWriter(rio_file& file, uint64_t end, bool plain)
      : file_(file), position_(end), stateEnd_(end), plain_(plain) {}

  void write(const void* buffer, uint32_t length, uint32_t& done) override {
    done = 0;
    if (plain_ && !StartRun()) return;
    if (plain_ && !SeekToPosition()) return;
    file_.write(buffer, length, done);
    position_ += done;
    TakeError();
  }
  void flush() override {
    file_.flush();
    TakeError();
  }
  void control(control_request* request) override {
    if (plain_ && request->code == files::kWpad) {
      AnswerPadding(*static_cast<wpad_request*>(request));
      return;
    }
    file_.control(request);
    TakeError();
  }

 private:
  void AnswerPadding(wpad_request& request) {
    request.count = 0;
    if (!started_ && !markReserved_) {
      markReserved_ = true;
      lastMark_ = position_;
      position_ += kAppendMarkSize;
      request.count = kAppendMarkSize;
      return;
    }
    if (!started_ || position_ - lastMark_ < kAppendMarkSpacing) return;
    if (!WriteMark(position_)) return;
    position_ += kAppendMarkSize;
    request.count = kAppendMarkSize;
  }

  // The earlier state reaches the disk before the run's first byte, and the first mark before
  // the data, so that a power cut leaves one of them whole.
  bool StartRun() {
    if (started_) return true;
    started_ = true;
    if (!markReserved_) return true;
    file_.flush();
    if (TakeError()) return false;
    if (!WriteMark(stateEnd_)) return false;
    file_.flush();
    return !TakeError();
  }

  bool WriteMark(uint64_t at) {
    const std::array<uint8_t, kAppendMarkSize> mark = EncodeAppendMark({at, stateEnd_});
    const uint64_t saved = position_;
    position_ = at;
    if (!SeekToPosition()) return false;
    uint32_t done = 0;
    file_.write(mark.data(), uint32_t(mark.size()), done);
    position_ = saved;
    if (TakeError()) return false;
    if (done != mark.size()) {
      last_error = fe_write;
      return false;
    }
    lastMark_ = at;
    return true;
  }

  bool SeekToPosition() {
    const uint64_t at = file_.seek(position_);
    if (file_.last_error == fe_none && at != position_) file_.last_error = fe_seek;
    return !TakeError();
  }

  bool TakeError() {
    if (file_.last_error == fe_none) return false;
    last_error = file_.last_error;
    file_.last_error = fe_none;
    return true;
  }

  rio_file& file_;
  uint64_t position_;        // where the next byte of the run goes
  const uint64_t stateEnd_;  // the archive's end before the run
  const bool plain_;
  bool markReserved_ = false;
  bool started_ = false;
  uint64_t lastMark_ = 0;
};

// A file that can be set to its own size is a plain one; the media appenders answer "not
// supported", as an archive on them only grows by writing.
bool IsPlainFile(rio_file& file, uint64_t end) {
  file.set_size(end);
  const bool plain = file.last_error == fe_none;
  file.last_error = fe_none;
  return plain;
}

void ThrowFileError(file_object& file, ErrorText defaultMessage) {
  const int32_t error = file.last_error;
  file.last_error = fe_none;
  throw Error(FileErrorMessage(error, defaultMessage));
}

// The run continues the last whole state: what an unfinished append left after it is cut off
// first, so that nothing of it is ever taken for data. Returns the archive's end.
uint64_t CutToWholeState(std::unique_ptr<rio_file>& archive) {
  rio_file& file = *archive;
  BackupImageOpener opener(std::move(archive));
  opener.Open();
  archive.reset(static_cast<rio_file*>(opener.ReleaseArchive().release()));
  if (opener.DroppedBytes() == 0) return opener.ArchiveSize();
  file.set_size(opener.ArchiveSize());
  if (file.last_error != fe_none) ThrowFileError(file, kWriteError);
  return opener.ArchiveSize();
}

// The fields that tell an earlier backup of this very partition, with the same file-system
// geometry, from any other item.
bool SamePartition(const PartitionItem& item, const PartitionParameters& block,
                   const PlacementWords& placementWords) {
  const PartitionParameters& old = item.parameters;
  return item.digestLength != 0 && old.sectorSize == block.sectorSize &&
         old.startSector == block.startSector && old.regionSectors == block.regionSectors &&
         old.fsType == block.fsType && old.fsSectors == block.fsSectors &&
         old.blockSectors == block.blockSectors && old.blockCount == block.blockCount &&
         old.metaStart == block.metaStart && old.fatSectors == block.fatSectors &&
         old.fatCount == block.fatCount && old.rootDirSectors == block.rootDirSectors &&
         old.recordSize == block.recordSize && old.volumeId == block.volumeId &&
         item.placement.volumeGuid == placementWords;
}

bool SameSectorCopyFlag(const PartitionPlacement& a, const PartitionPlacement& b) {
  return (a.sectorCopy != 0) == (b.sectorCopy != 0);
}

}  // namespace

// ---- The earlier chunk map ----

BackupImageAppender::ChunkMapAndHash::ChunkMapAndHash(BackupImageOpener& opener,
                                                      const PartitionItem& item)
    : InputStream(opener, item) {
  uint64_t present = 0;
  for (const PartitionChunkEntry& entry : Chunks()) {
    if (entry.storedSize == 0) continue;
    // The old chunks lie in front of the old item blocks; a new map must not point anywhere else.
    if (entry.offset > opener.ItemsOffset() ||
        entry.storedSize > opener.ItemsOffset() - entry.offset)
      throw Error(kImageCorrupted);
    ++present;
  }
  if (item.digestLength != present * kDigestBytes) throw Error(kImageCorrupted);
  digests_ = opener.ReadArea(item.digestOffset, item.digestLength);
}

BackupImageAppender::ChunkMapAndHash::~ChunkMapAndHash() = default;

// ---- The appender ----

BackupImageAppender::BackupImageAppender(rio_file& file, std::unique_ptr<rio_file> archive,
                                         uint64_t end, bool plain)
    : BackupImageOpener(std::move(archive)),
      BackupImageBuilderImp(std::make_unique<ArchiveEndWriter>(file, end, plain), end),
      file_(file),
      originalEnd_(end),
      plain_(plain) {}

// Whatever an unfinished append wrote lies behind the old trailer, which then is no longer the
// file's last 8 bytes; cutting it off gives the archive back as it was.
BackupImageAppender::~BackupImageAppender() {
  if (closed_ || !plain_) return;
  // An error left pending by a caller of GetOutputFile would make the file ignore the cut.
  file_.last_error = fe_none;
  file_.set_size(originalEnd_);
  file_.last_error = fe_none;
}

void BackupImageAppender::ReadArchive() {
  Open();
  if (!IsProtected()) Unlock();
}

void BackupImageAppender::Unlock() {
  if (unlocked_) return;
  unlocked_ = true;
  archiveItems_ = ItemCount();
}

bool BackupImageAppender::SetPassword(const char* text, uint32_t length) {
  bool accepted = false;
  // Items that cannot be read leave the archive locked, as a wrong password does.
  if (RunGuarded([&] { accepted = CheckPassword(text, length); })) return false;
  if (!accepted || !BackupImageBuilderImp::SetPassword(text, length)) return false;
  Unlock();
  return true;
}

void BackupImageAppender::AddBackupSet() {
  if (!unlocked_) throw Error(kPasswordRequired);
  BackupImageBuilderImp::AddBackupSet();
}

bool BackupImageAppender::MarkForIncrement(const PartitionParameters& block,
                                           const PartitionPlacement& placement) {
  PartitionItem* firstMatch = nullptr;
  PartitionItem* lastSameFlag = nullptr;
  uint32_t index = 0;
  for (ImageItem* item = FirstItem(); item && index < archiveItems_; item = item->Next(), ++index) {
    PartitionItem* partition = item->AsPartition();
    if (!partition || !SamePartition(*partition, block, placement.volumeGuid)) continue;
    if (!firstMatch) firstMatch = partition;
    if (SameSectorCopyFlag(partition->placement, placement)) lastSameFlag = partition;
  }
  PartitionItem* base = lastSameFlag ? lastSameFlag : firstMatch;
  if (!base) return false;
  base->additions = std::make_unique<ImageItemAdditions>();
  return true;
}

ErrorText BackupImageAppender::PrepareIncrement() {
  return RunGuarded([&] {
    std::vector<PartitionItem*> marked;
    for (ImageItem* item = FirstItem(); item; item = item->Next()) {
      PartitionItem* partition = item->AsPartition();
      if (partition && partition->additions &&
          !dynamic_cast<ChunkMapAndHash*>(partition->additions.get()))
        marked.push_back(partition);
    }
    // Front to back, so that tapes and volume sets are read in one pass.
    std::stable_sort(
        marked.begin(), marked.end(),
        [](const PartitionItem* a, const PartitionItem* b) { return a->mapOffset < b->mapOffset; });
    for (PartitionItem* partition : marked)
      partition->additions = std::make_unique<ChunkMapAndHash>(*this, *partition);
  });
}

BackupImageAppender::ChunkMapAndHash* BackupImageAppender::CompatibleMap(
    PartitionItem& item, const PartitionParameters& block, bool sectorCopy) const {
  auto* map = dynamic_cast<ChunkMapAndHash*>(item.additions.get());
  // Only marked items hold a map, and marking matched the volume GUID already; the block's own
  // tracked words are no GUID (the recovery loader's sector may sit in the first).
  if (!map || !SamePartition(item, block, item.placement.volumeGuid)) return nullptr;
  if (map->SectorSize() != block.sectorSize) return nullptr;
  if ((map->Coding() == 0) != (options().compressionMethod == 0)) return nullptr;
  if (sectorCopy) return map->GridOffset() == 0 ? map : nullptr;
  // The new clusters must fill whole old clusters, and the data area must still start a chunk.
  const uint64_t span = map->SectorsPerChunk();
  if (block.blockSectors % map->SectorsPerCluster() != 0) return nullptr;
  if ((uint64_t(GetFATDataOffset(block)) + map->GridOffset()) % span != 0) return nullptr;
  return map;
}

bool BackupImageAppender::TakeChunkMap(const PartitionParameters& block, bool sectorCopy,
                                       uint32_t& sectorsPerCluster, uint32_t& clustersPerChunk,
                                       uint32_t& chunkCapacity, uint32_t& gridOffset,
                                       std::vector<PartitionChunkEntry>& chunkTable,
                                       std::vector<uint8_t>& digestTable) {
  PartitionItem* base = nullptr;
  ChunkMapAndHash* map = nullptr;
  for (ImageItem* item = FirstItem(); item; item = item->Next()) {
    PartitionItem* partition = item->AsPartition();
    if (!partition) continue;
    if (ChunkMapAndHash* compatible = CompatibleMap(*partition, block, sectorCopy)) {
      base = partition;
      map = compatible;
    }
  }
  if (!map) return false;

  const uint64_t capacity =
      std::max<uint64_t>(map->ChunkCount(), block.regionSectors / map->SectorsPerChunk() + 2);
  if (capacity > std::numeric_limits<uint32_t>::max()) throw Error(kNotEnoughMemory);
  chunkTable = map->Chunks();
  chunkTable.resize(capacity, PartitionChunkEntry{0, 0});
  // The old digests are packed, one per present chunk; the stream wants one slot per chunk.
  digestTable.assign(capacity * kDigestBytes, 0);
  const uint8_t* packed = map->Digests().data();
  for (uint32_t chunk = 0; chunk < map->ChunkCount(); ++chunk) {
    if (map->Chunks()[chunk].storedSize == 0) continue;
    std::memcpy(&digestTable[size_t(chunk) * kDigestBytes], packed, kDigestBytes);
    packed += kDigestBytes;
  }
  sectorsPerCluster = map->SectorsPerCluster();
  clustersPerChunk = map->ClustersPerChunk();
  gridOffset = map->GridOffset();
  chunkCapacity = uint32_t(capacity);
  base->additions.reset();
  return true;
}

ErrorText BackupImageAppender::Close() {
  // Old items with a tail that has lost its password check would open without one.
  if (!unlocked_) return kPasswordRequired;
  const ErrorText result = BackupImageBuilderImp::Close();
  closed_ = result == nullptr;
  return result;
}

o_file* BackupImageAppender::GetOutputFile() const { return &file_; }

bool BackupImageAppender::ReportsPadding() const {
  return !plain_ && BackupImageBuilderImp::ReportsPadding();
}

}  // namespace resizer

resizer::ErrorText OpenBackupImageAppender(std::unique_ptr<rio_file> archive,
                                           std::unique_ptr<BackupImageBuilder>& builder) {
  using namespace resizer;
  return RunGuarded([&] {
    if (!archive) throw Error(kReadError);
    if (archive->last_error != fe_none) ThrowFileError(*archive, kReadError);
    rio_file& file = *archive;
    uint64_t end = file.seek_from_end(0);
    if (file.last_error != fe_none) ThrowFileError(file, kReadError);
    const bool plain = IsPlainFile(file, end);
    if (plain) end = CutToWholeState(archive);
    auto appender = std::make_unique<BackupImageAppender>(file, std::move(archive), end, plain);
    appender->ThrowPendingStreamError();
    appender->ReadArchive();
    builder = std::move(appender);
  });
}
