#pragma once
// The appender: a new backup run added to an existing archive. It reads the archive's tail and
// item blocks into the item list it shares with its builder part, so that Close writes the old
// items and the new ones behind a new tail. A partition backed up before into the same archive
// can be imaged incrementally: its earlier chunk map and digests seed the partition output
// stream, and chunks whose content did not change are not written again.
//
// Reads and writes go through one archive file object. On a plain file (one whose size can be
// set) they share one position, so the builder part writes through a view that seeks to the end
// of the archive before every write; media appenders answer set_size with "not supported" and
// keep their own write position, and are left to it. An append over a plain file that is not
// closed successfully (failed, cancelled or abandoned) is cut back to the archive's original
// length when the appender is destroyed, so the earlier backups stay readable. One that never
// reaches its destructor (a kill, a crash, a power cut) leaves append marks behind, by which
// the opener finds the earlier state; the next append cuts the unfinished run off first.
//
// One thread uses an appender; the caller owns it, through its BackupImageBuilder interface.

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/backup/backup_image_builder_imp.h"
#include "imaging/backup/backup_image_opener.h"

class rio_file;

namespace resizer {

class BackupImageAppender : public BackupImageOpener, public BackupImageBuilderImp {
 public:
  class ChunkMapAndHash;

  // file is *archive, which the appender takes over; end is the archive's length and the
  // position where the new data starts; plain when reads and writes share the file's position
  // and the file can be cut back to end.
  BackupImageAppender(rio_file& file, std::unique_ptr<rio_file> archive, uint64_t end, bool plain);
  ~BackupImageAppender() override;

  // Reads the tail, and the items of an unprotected archive.
  void ReadArchive();

  // Only with the archive's own password (the empty one for an unprotected archive); then, as
  // in the builder, a new salt and check for the new tail.
  bool SetPassword(const char* text, uint32_t length) override;
  // Marks the earlier backup of the same partition to build on: the last match imaged with the
  // same sector-copy flag, else the first match. False when there is none.
  bool MarkForIncrement(const PartitionParameters& block,
                        const PartitionPlacement& placement) override;
  // Loads the chunk maps and digest tables of the marked items, front to back.
  ErrorText PrepareIncrement() override;
  ErrorText Close() override;
  // The archive itself, rather than the view the builder part writes through.
  o_file* GetOutputFile() const override;
  // Whether the archive's medium answered "WPAD": on a plain file the marks of the appender's own
  // writer are no medium's filler.
  bool ReportsPadding() const override;

  // "Internal error: password required" while a protected archive's items are unread.
  void AddBackupSet() override;
  bool TakeChunkMap(const PartitionParameters& block, bool sectorCopy, uint32_t& sectorsPerCluster,
                    uint32_t& clustersPerChunk, uint32_t& chunkCapacity, uint32_t& gridOffset,
                    std::vector<PartitionChunkEntry>& chunkTable,
                    std::vector<uint8_t>& digestTable) override;

 private:
  // Items read from the archive are listed now; they are the ones an increment may build on.
  void Unlock();
  ChunkMapAndHash* CompatibleMap(PartitionItem& item, const PartitionParameters& block,
                                 bool sectorCopy) const;

  rio_file& file_;
  uint64_t originalEnd_;
  bool plain_;
  bool unlocked_ = false;
  uint32_t archiveItems_ = 0;  // the first items of the list, read from the archive
  bool closed_ = false;
};

// The chunk map of an earlier backup of a partition with its digest table (16 bytes per
// present chunk, in chunk order), hung on the item that PrepareIncrement loaded it for.
class BackupImageAppender::ChunkMapAndHash : public ImageItemAdditions,
                                             public BackupImageOpener::InputStream {
 public:
  // Reads the map and the digest table: "Image corrupted" when the table's length is not 16
  // bytes per present chunk, the mapped "Read error" when it cannot be read.
  ChunkMapAndHash(BackupImageOpener& opener, const PartitionItem& item);
  ~ChunkMapAndHash() override;

  const std::vector<uint8_t>& Digests() const { return digests_; }

 private:
  std::vector<uint8_t> digests_;
};

}  // namespace resizer

// An appender over archive (read, write and seek), which it takes over (and destroys with itself,
// or at once on failure). "Read error" for a null file; the mapped pending error of a file that
// has one ("Read error" by default); else the messages of opening the archive. The new data
// starts at the end of the file plus what the medium reports through "WPAD".
resizer::ErrorText OpenBackupImageAppender(std::unique_ptr<rio_file> archive,
                                           std::unique_ptr<BackupImageBuilder>& builder);
