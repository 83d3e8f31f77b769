#pragma once
// An open FAT file: one short entry's cluster chain, read and written whole clusters at a time
// through the block cache, with a cursor on the run of consecutive clusters last used. Runs of
// whole clusters without a cached block, new or overwritten, go straight between the caller's
// buffer and the volume in one request each. Made only by its directory (one object per entry);
// it keeps the directory in use while it lives.

#include <cstdint>

#include "fsdrivers/fat/fat_driver.h"

class FATDriver::FATFile : public FileSystemDriver::FileObject {
 public:
  // 7 when the slot is deleted, a directory or a volume label.
  FATFile(FATDirectory* directory, int32_t slot);
  // Leaves the directory's open-file map, without a Commit.
  ~FATFile() override;
  FATFile(const FATFile&) = delete;
  FATFile& operator=(const FATFile&) = delete;

  // Moves the file's first clusters, up to length bytes, into one run of consecutive clusters.
  void MakeContiguous(int64_t length);
  // The placement request: MakeContiguous of the length first + second x 2^32.
  void Relocate(uint32_t first, uint32_t second) override;
  uint64_t GetSize() override { return size_; }
  uint32_t GetSector(uint64_t position) override;
  void Read(void* buffer, uint64_t position, uint32_t length, uint32_t& done) override;
  void Write(const void* buffer, uint64_t position, uint32_t length, uint32_t& done) override;
  void SetSize(uint64_t size) override;
  void SetTimes(uint64_t write_time, uint64_t create_time, uint64_t access_time) override;
  void Commit() override;

  int32_t slot() const { return slot_; }
  // The directory moved the entry.
  void set_slot(int32_t slot) { slot_ = slot; }

 private:
  FATDriver& driver() const;
  uint8_t* Entry() const;
  uint32_t FirstCluster() const;
  void SetFirstCluster(uint32_t cluster);
  // The first-write probe on the entry's block: always read from the volume, unlike a data
  // cluster fetched unread to be overwritten.
  void ProbeWrite() const;
  void ResetCursor();
  // Brings file cluster k into the cached run, or just past it (then it is next).
  void Seek(uint32_t k);
  // Makes the chain's run from next_ the cached one (joined to it when it follows on).
  void LoadNextRun();
  // The volume cluster of file cluster k after Seek(k); 13 when the chain ends first.
  uint32_t ClusterAt(uint32_t k) const;
  // Reads the whole clusters from file cluster k on that lie in the cached run and have no cached
  // block, straight from the volume; how many (0 when fewer than two would be).
  uint32_t ReadWholeClusters(uint32_t k, uint32_t offset, uint32_t remaining, uint8_t* out);
  // Joins the runs that follow on the disk to the cached one (k lies in it) until it reaches
  // wanted clusters from k; how many of them it holds from k on.
  uint32_t JoinFollowingRuns(uint32_t k, uint32_t wanted);
  // Writes the whole clusters of in from file cluster k on that lie in the cached run and have no
  // cached block straight to the volume in one request; how many (0 when fewer than two would be).
  uint32_t OverwriteWholeClusters(uint32_t k, uint32_t wanted, const uint8_t* in);
  // Appends a cluster to the chain after the cached run.
  void AppendCluster();
  // At the chain's end: appends up to wanted clusters while they follow on and writes the whole
  // clusters of in that have no cached block straight to the volume in one request; how many
  // (0 when fewer than two were wanted: then nothing was appended).
  uint32_t AppendWholeClusters(uint32_t wanted, const uint8_t* in);
  void FreeBeyond(uint32_t kept);
  // Finds n consecutive free clusters on the driver's free-run cursor; 4 when there are none.
  uint32_t FindContiguousFree(uint32_t n);
  // Clusters walked since the cursor last restarted; more than the volume holds is a loop.
  uint64_t walked_ = 0;

  int32_t slot_;
  FATDirectory* directory_;
  uint32_t size_ = 0;
  // The largest size since the last Commit: what the chain may hold beyond the entry's size.
  uint32_t high_water_ = 0;
  uint32_t run_index_ = 0;
  uint32_t run_start_ = 0;
  uint32_t run_end_ = 0;
  uint32_t next_ = 0;
  bool changed_ = false;
};
