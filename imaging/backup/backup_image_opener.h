#pragma once
// The opening half of every archive reader: the archive file, the tail, the password check and
// the item blocks, read into the item list. The reader and the appender derive from it and share
// its item list (a virtual base, as in the builder). The opener reads through one file position:
// one thread at a time. Failures are thrown as resizer::Error.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/md5_crypt.h"
#include "files/file_object.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/image_list.h"

namespace resizer {

class BackupImageOpener : public virtual ImageList {
 public:
  class InputStream;

  // Takes the archive over.
  explicit BackupImageOpener(std::unique_ptr<ri_file> archive);
  ~BackupImageOpener() override;

  // Reads the trailer and the tail block, and the item blocks of an unprotected archive. A plain
  // file whose end is not a whole archive (an append cut short) opens as the last whole state
  // that an append mark leads back to, when there is one; the dropped bytes are logged.
  void Open();

  bool IsProtected() const { return protected_; }
  // False while a protected archive waits for its password: no item is listed yet.
  bool ItemsRead() const { return itemsRead_; }
  // Unprotected: true exactly for length 0. Protected: true when the password matches the
  // stored check; the item blocks are read then (once).
  bool CheckPassword(const char* text, uint32_t length);

  // The tail's comment: 8-bit text, or FF FE, UTF-16LE text and a zero character. Null when none.
  const char* Comment() const { return comment_ ? comment_->c_str() : nullptr; }
  // Offset of the item-block area.
  uint64_t ItemsOffset() const { return itemsOffset_; }
  // Bytes in the archive, as its end told when it was opened; nothing is read beyond them.
  uint64_t ArchiveSize() const { return archiveSize_; }
  // Bytes after the archive's whole state, left by an unfinished append; 0 for a whole file.
  uint64_t DroppedBytes() const { return droppedBytes_; }

  // The item at index as a partition or a disk; "Invalid format" for any other item.
  PartitionItem& PartitionAt(uint32_t index) const;
  DiskItem& DiskAt(uint32_t index) const;

  // Reads exactly length bytes from offset: a file error is thrown mapped ("Read error" by
  // default), a short read as "Read error", and so is a range beyond the archive's end, which
  // is never asked of the file.
  void ReadAt(uint64_t offset, void* buffer, size_t length);
  // A chunk map or any other area of the archive, read whole.
  std::vector<uint8_t> ReadArea(uint64_t offset, uint32_t length);

  ri_file& Archive() const { return *archive_; }
  // Hands the archive back to a caller that only looked at it; the opener is of no use after.
  std::unique_ptr<ri_file> ReleaseArchive() { return std::move(archive_); }
  // Throws the mapped message of the archive's pending error and clears it.
  void ThrowArchiveError(ErrorText defaultMessage = kReadError);

 private:
  struct WholeState;

  void ReadTail();
  // The tail of the archive state that ends at end; throws when it does not read back whole.
  ArchiveTail ReadStateTail(uint64_t end);
  void TakeTail(ArchiveTail tail);
  // The whole state that the latest append mark before the end leads back to.
  std::optional<WholeState> FindLastWholeState();
  std::optional<WholeState> FindStateBeforeCutMark();
  // Whether the state ending at end has a tail, item blocks and chunk maps that parse, with
  // everything they point at lying before its item blocks.
  std::optional<WholeState> CheckWholeState(uint64_t end);
  // A volume set finds its own state before an interrupted append and writes no marks.
  bool MayHoldAppendMarks();
  void ReadItems();
  uint32_t ArchiveTimeSeconds();

  std::unique_ptr<ri_file> archive_;
  std::optional<std::string> comment_;
  uint64_t archiveSize_ = 0;
  uint64_t droppedBytes_ = 0;
  uint64_t itemsOffset_ = 0;
  uint32_t itemsLength_ = 0;  // cleared once the items are read
  bool itemsRead_ = false;
  std::array<uint8_t, Processor::kPasswordRecordSize> passwordCheck_{};
  bool protected_ = false;
};

// The parsed chunk map of a partition item: the header, the stored-cluster count, the coding and
// the table with absolute offsets (an absent chunk has size 0). The restore copier and the
// appender's map of an earlier run derive from it.
class BackupImageOpener::InputStream {
 public:
  // The largest uncoded chunk a reader holds in memory (a chunk is a quarter of a MiB by
  // default); a map that asks for more is taken for damage. A reader keeps a coded and a decoded
  // buffer of this size, the verifier a pair per worker: a few-byte map must not make it take
  // more memory than a user's machine has. The builder writes no larger chunk.
  static constexpr uint64_t kMaxChunkBytes = uint64_t(16) << 20;

  // Sectors per chunk for the options' chunk size in bytes: at least one, and no more than fit
  // kMaxChunkBytes when each sector takes recordBytes there.
  static uint32_t SectorsPerChunk(uint32_t chunkSize, uint32_t sectorSize, uint32_t recordBytes) {
    const auto most = uint32_t(std::max<uint64_t>(kMaxChunkBytes / recordBytes, 1));
    return std::clamp<uint32_t>(chunkSize / sectorSize, 1, most);
  }

  // Reads and decodes the item's map. "Image corrupted" for a map length of 0, for a chunk
  // geometry too large to hold in memory (above kMaxChunkBytes) and for one that does not fit
  // the item.
  InputStream(BackupImageOpener& opener, const PartitionItem& item);
  virtual ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  uint32_t SectorSize() const { return header_.sectorSize; }
  uint32_t SectorsPerCluster() const { return header_.sectorsPerCluster; }
  uint32_t ClustersPerChunk() const { return header_.clustersPerChunk; }
  uint32_t GridOffset() const { return header_.gridOffset; }
  uint32_t StoredClusters() const { return header_.storedClusters; }
  // 0 for chunks coded by method 0, else 2 (any zlib stream).
  int Coding() const { return header_.stored ? 0 : 2; }
  uint32_t SectorsPerChunk() const { return header_.sectorsPerCluster * header_.clustersPerChunk; }
  size_t BitmapBytes() const { return (size_t(header_.clustersPerChunk) + 7) / 8; }
  // Whether a chunk's cluster bitmap marks the cluster stored (bit c of byte c / 8).
  static bool ClusterStored(const uint8_t* bitmap, uint32_t cluster) {
    return (bitmap[cluster / 8] >> (cluster % 8)) & 1;
  }
  // Uncoded payload of a chunk with every cluster stored.
  size_t ChunkDataBytes() const { return size_t(SectorsPerChunk()) * header_.sectorSize; }
  uint32_t ChunkCount() const { return uint32_t(chunks_.size()); }
  const std::vector<PartitionChunkEntry>& Chunks() const { return chunks_; }

 protected:
  BackupImageOpener& opener() const { return opener_; }

 private:
  BackupImageOpener& opener_;
  PartitionMapHeader header_{};
  std::vector<PartitionChunkEntry> chunks_;
};

}  // namespace resizer
