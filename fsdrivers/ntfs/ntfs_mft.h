#pragma once
// The master file table of a mounted NTFS volume: a cache of FILE records counted by record
// number, their reading and writing with the update sequence (records 0 to 3 also into
// $MFTMirr), the allocation and freeing of record numbers through $MFT's $BITMAP, and one spare
// record kept for the MFT's own growth. Every change is written through at once.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_bitmap.h"
#include "fsdrivers/ntfs/ntfs_holders.h"

namespace ntfs {

class NTFSDriver;
class BaseFileRecord;
class MftBaseFileRecordImpl;

// Record numbers with fixed roles.
inline constexpr uint64_t kMftRecord = 0;
inline constexpr uint64_t kMftMirrRecord = 1;
inline constexpr uint64_t kLogFileRecord = 2;
inline constexpr uint64_t kVolumeRecord = 3;
inline constexpr uint64_t kAttrDefRecord = 4;
inline constexpr uint64_t kBitmapRecord = 6;
inline constexpr uint64_t kUpcaseRecord = 10;
inline constexpr uint64_t kMftExtensionRecord = 15;
// Records below this are never freed.
inline constexpr uint64_t kFirstFreeableRecord = 16;
// Records below this are never handed out.
inline constexpr uint64_t kFirstAllocatableRecord = 24;
// Records written into $MFTMirr as well.
inline constexpr uint64_t kMirroredRecords = 4;
// The smallest update-sequence array offset of a FILE record.
inline constexpr uint32_t kRecordUsaMinimum = 42;

// A file reference: the record number in the low 48 bits, the sequence number above.
inline uint64_t RecordNumberOf(uint64_t reference) { return reference & 0xFFFFFFFFFFFFull; }
inline uint64_t MakeReference(uint64_t number, uint16_t sequence) {
  return (number & 0xFFFFFFFFull) | (uint64_t{sequence} << 48);
}

class Mft {
 public:
  class FileRecordAllocator;

  explicit Mft(NTFSDriver& volume);
  // Frees the spare and drops every cache entry.
  ~Mft();
  // Frees the spare record while the volume's table still reaches the mirror.
  void FreeSpare();
  // Closes $MFTMirr's $DATA, kept open since the first mirrored write, before the table closes;
  // later writes open it for themselves.
  void CloseMirror();
  Mft(const Mft&) = delete;
  Mft& operator=(const Mft&) = delete;

  // The record's bytes with one more reference; 13 for a bad update sequence.
  uint8_t* Load(uint64_t number);
  // Drops one reference; at zero a record flagged for freeing is freed and the entry dropped.
  void Release(uint64_t number);
  // Writes a cached record (not one awaiting its free) with its update sequence.
  void Write(uint64_t number);
  // A new, initialised record with one reference, and its file reference. The requester is
  // $MFT's own file object when the MFT grows itself: that request takes the spare.
  uint8_t* Allocate(uint64_t& reference, BaseFileRecord* requester);
  // Frees the record now, or at its last release when it is cached.
  void FreeRecord(uint64_t reference);

  // The file object of record 0.
  MftBaseFileRecordImpl& MftFile() { return *mft_file_; }
  bool IsCached(uint64_t number) const { return cache_.count(number) != 0; }
  uint32_t References(uint64_t number) const;
  uint64_t SpareNumber() const { return spare_number_; }

  // Initialises a record of size bytes in place: empty, in use, sequence number kept (0 → 1).
  static void InitialiseRecord(uint8_t* record, uint32_t size);

 private:
  struct Entry {
    uint32_t references = 0;
    uint8_t free_on_release = 0;
    std::vector<uint8_t> bytes;
  };
  static constexpr uint64_t kNoSpare = 0xFFFFFFFFull;

  // Calls step(sector, offset in the record, bytes) for each cluster of record 0.
  template <class Step>
  void ForEachRecordZeroCluster(Step step);
  void ReadRecordZero(uint8_t* record);
  void WriteRecordZero(const uint8_t* record);
  void WriteThroughMft(uint64_t number, const uint8_t* record);
  // $MFT's $DATA, opened once and kept open: its runlist is decoded once, not for every record
  // read or written. The open object follows every change of its header (13 when missing).
  Attribute& Data();
  void WriteMirror(uint64_t number, const uint8_t* record);
  // Records kept in $MFTMirr: the first four, or one cluster's worth when that is more.
  uint64_t MirroredRecords() const;
  uint8_t* MakeNewRecord(uint64_t& reference);
  // Reads record number into record, growing $MFT's $DATA to reach it.
  void ReadNewRecord(uint64_t number, uint8_t* record);
  // Grows $MFT's $DATA to end bytes; 4, with $DATA as it was, when the volume has no room.
  void GrowData(Attribute& data, uint64_t end);
  void FreeNow(uint64_t number, uint8_t* record);
  void EnsureSpare();
  FileRecordAllocator& Allocator();

  NTFSDriver& volume_;
  std::map<uint64_t, Entry> cache_;
  std::unique_ptr<MftBaseFileRecordImpl> mft_file_;
  AttributeHolder data_;
  // $MFTMirr and its $DATA, kept open like $MFT's: records 0 to 3 change with every new record.
  std::unique_ptr<RecordHolder> mirror_;
  AttributeHolder mirror_data_;
  bool keep_mirror_open_ = true;
  uint64_t spare_number_ = kNoSpare;
  uint8_t* spare_ = nullptr;
  uint8_t refilling_spare_ = 0;
  std::unique_ptr<FileRecordAllocator> allocator_;
};

// $MFT's $BITMAP: numbers below 24 are never taken, below 16 never freed.
class Mft::FileRecordAllocator : public Bitmap {
 public:
  FileRecordAllocator(NTFSDriver& volume, BaseFileRecord* mft_file);
  void Free(uint64_t first, uint64_t count) override;
  bool IsReserved(uint64_t bit) override { return bit < kFirstAllocatableRecord; }
};

// The open file objects of a volume, one shared object per record number.
class FileRecordTable {
 public:
  explicit FileRecordTable(NTFSDriver& volume) : volume_(volume) {}
  ~FileRecordTable();
  FileRecordTable(const FileRecordTable&) = delete;
  FileRecordTable& operator=(const FileRecordTable&) = delete;

  // The shared object of the record, loaded and checked on first open (13 for a record without
  // links or without $FILE_NAME).
  BaseFileRecord* Open(uint64_t number);
  // An object for a newly allocated record.
  BaseFileRecord* Create();
  // Drops one open; the object is destroyed at zero.
  void Release(BaseFileRecord* file);
  uint32_t OpenCount(uint64_t number) const;
  // Destroys every file, one by one, while the volume still reaches the table (their records'
  // last writes go to the mirror through it).
  void CloseAll();

 private:
  struct Entry {
    uint32_t open_count = 0;
    std::unique_ptr<BaseFileRecord> file;
  };
  // Takes the file's ownership on behalf of the table, with one open.
  BaseFileRecord* Enter(uint64_t number, std::unique_ptr<BaseFileRecord> file);

  NTFSDriver& volume_;
  std::map<uint64_t, Entry> files_;
};

}  // namespace ntfs
