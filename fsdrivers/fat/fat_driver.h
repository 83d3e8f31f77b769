#pragma once
// The FAT12/16/32 driver: one mounted FAT volume under the driver framework. It checks the boot
// sector at construction (any failed test throws 13, so the probe chain tries the next family),
// reaches the allocation table through one FATHandler, allocates and frees clusters, keeps the
// free-cluster count with the FSInfo sector, and writes every FAT copy when it flushes.
//
// Threads: like every driver it has no locks of its own; the adapters hold the operation lock
// around every call into it and its objects. Flush runs with the cache lock held.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/fs_driver.h"

class FATDriver : public FileSystemDriver {
 public:
  class FATHandler;
  class FAT12Handler;
  template <class Entry, uint32_t kMask>
  class FATXXHandler;
  // Defined in fsdrivers/fat/fat_directory.h.
  class FATDirectory;
  class FATIterator;
  class FATFile;
  class ChainWalk;

  enum class Kind : uint8_t { kFat12, kFat16, kFat32 };

  // A run of consecutive clusters: [start, end). For a chain run next is the FAT value of the
  // run's last cluster; for a free run it is where the next search begins.
  struct Run {
    uint32_t start = 2;
    uint32_t end = 2;
    uint32_t next = 2;
  };

  static constexpr uint32_t kEntryBytes = 32;
  // Where boot and FSInfo sectors carry their closing signature.
  static constexpr uint32_t kSignatureOffset = 510;
  static constexpr uint16_t kSignature = 0xAA55;
  static constexpr uint32_t kMaxFat16Clusters = 65525;
  static constexpr uint32_t kMaxFat32Clusters = 0x0FFFFFEE;

  // Checks the boot sector (read from sector 0 when boot_sector is null); 13 when it is not a FAT
  // volume this driver can mount.
  FATDriver(volume_device* volume, uint32_t first, uint32_t count, const uint8_t* boot_sector);
  // Stores the free count in FSInfo, writes every dirty block, releases the FAT.
  ~FATDriver() override;

  // The chain family's probe: a driver, or null when the volume is not FAT.
  static FileSystemDriver* Probe(volume_device* volume, uint32_t first, uint32_t count,
                                 const uint8_t* boot_sector);

  DirectoryObject* CreateDirectoryObject(uint32_t id) override;
  void GetSizes(uint64_t& total, uint64_t& free, uint64_t& available) override;
  void GetLabel(char16_t* buffer, uint32_t capacity) override;
  int32_t CompareIds(const file_identifier& a, const file_identifier& b) override;
  void TransformName(std::u16string& name) override;
  void Flush() override;
  // Puts one or two named root entries (8.3 names) into the root's first slots.
  void MoveToFront(const char16_t* name, const char16_t* second) override;

  // n when it is a valid cluster, else 2.
  uint32_t ClampCluster(uint32_t n) const { return IsValidCluster(n) ? n : 2; }
  bool IsValidCluster(uint32_t n) const { return n - 2 < cluster_count; }

  // The next cluster of the free-run cursor, marked end-of-chain; 4 when the volume is full.
  uint32_t AllocateCluster();
  // Frees every cluster of the chain that starts at first (0 frees nothing).
  void FreeChain(uint32_t first);
  // 13 when require_valid and the FSInfo sector turns out damaged.
  uint32_t GetFreeClusterCount(bool require_valid = false);

  // The next run of a chain from run.next; false when run.next is no valid cluster. A looping
  // chain is not detected here: walkers go through a ChainWalk, which counts.
  bool GetRun(Run& run);
  bool FindFreeRun(Run& run);
  // Writes a FAT entry (after the first-write probe).
  void SetEntry(uint32_t cluster, uint32_t value);
  uint32_t EndOfChain() const;
  // The number of clusters of the chain from first; 13 when it loops.
  uint32_t CountChain(uint32_t first);

  // 12 once a write-back of this volume has failed: data that callers took as written is not.
  void CheckWriteFailure() const;

  uint32_t ClusterBytes() const { return sectors_per_cluster * sector_size; }
  uint32_t ClusterSector(uint32_t cluster) const {
    return (cluster - 2) * sectors_per_cluster + first_data_sector;
  }
  // The whole cluster as one cached block (what the write-behind holds of it written first).
  BlockRef GetCluster(uint32_t cluster, bool skip_read) {
    FlushWriteBehindOver(ClusterSector(cluster), sectors_per_cluster);
    return GetBlock(ClusterSector(cluster), sectors_per_cluster, skip_read);
  }
  // Of count clusters from cluster on, how many leading ones have no cached block.
  uint32_t UncachedClusters(uint32_t cluster, uint32_t count);
  // Reads count consecutive clusters that have no cached block straight from the volume, in
  // transfers of up to kDirectReadBytes: a large sequential read then costs a few transfers
  // instead of a cache block per cluster. 1 when a read fails.
  void ReadClustersDirect(uint32_t cluster, uint32_t count, uint8_t* out);
  static constexpr uint32_t kDirectReadBytes = 1 << 20;
  // Writes count consecutive clusters that have no cached block from in. Writes that follow on
  // one another gather in the write-behind and reach the volume as one transfer of up to
  // kWriteBehindBytes: a file copied through a small buffer then costs the volume few large
  // writes. Larger runs go straight. 3 when a transfer fails.
  void WriteClustersDirect(uint32_t cluster, uint32_t count, const uint8_t* in);
  static constexpr uint32_t kWriteBehindBytes = 1 << 20;
  // Writes what the write-behind holds. A failure marks the volume's write-back failed (see
  // CheckWriteFailure) and throws 3. Every path that reads, maps or frees clusters, a file's
  // Commit and the volume's Flush call it first.
  void FlushWriteBehind();
  // FlushWriteBehind when it holds any of count sectors from first.
  void FlushWriteBehindOver(uint32_t first, uint32_t count) {
    if (write_behind_sectors_ != 0 && first < write_behind_first_ + write_behind_sectors_ &&
        write_behind_first_ < first + count) {
      FlushWriteBehind();
    }
  }
  // First sector and entry count of the fixed FAT12/16 root.
  uint32_t RootSector() const { return first_data_sector - root_directory_sectors; }
  uint32_t RootEntries() const { return root_directory_sectors * sector_size / kEntryBytes; }

  Kind kind = Kind::kFat12;
  uint32_t cluster_count = 0;
  uint32_t root_cluster = 0;
  uint32_t sectors_per_cluster = 0;
  uint32_t reserved_sectors = 0;
  uint32_t fsinfo_sector = 0;
  uint32_t fat_size = 0;
  uint32_t fat_count = 0;
  uint32_t active_fat_start = 0;
  uint32_t root_directory_sectors = 0;
  uint32_t first_data_sector = 0;
  uint32_t stored_free_count = 0;
  uint32_t free_count = 0;
  bool free_count_valid = false;
  bool mirror = false;
  std::unique_ptr<FATHandler> handler;
  Run free_run;
  // The boot sector's label bytes, for volumes without a label entry.
  uint8_t boot_label[11] = {};
  // Sector-aligned, for ReadClustersDirect; made on first use.
  std::unique_ptr<uint8_t[]> direct_storage;
  uint8_t* direct_buffer = nullptr;

 private:
  void ReadBootSector(const uint8_t* boot_sector);
  void MountFat32(const uint8_t* boot, uint32_t total);
  void MountFat12Or16(const uint8_t* boot, uint32_t total);
  bool ReadFsInfo(bool require_valid);
  void StoreFreeCountInFsInfo();
  bool FindLabelEntry(uint8_t label[11]);
  void WriteSectors(uint32_t sector, uint32_t count, const uint8_t* in);

  // Sector-aligned, kWriteBehindBytes; made on first use.
  std::unique_ptr<uint8_t[]> write_behind_storage_;
  uint8_t* write_behind_ = nullptr;
  uint32_t write_behind_first_ = 0;
  uint32_t write_behind_sectors_ = 0;
  // False when a copy could not be written (that block stays dirty).
  bool WriteFatCopies();
  // Writes a run of FAT blocks adjacent on the disk (sectors in all) into every copy; false when
  // a block could not be written to every copy (it stays dirty).
  bool WriteFatRun(const std::vector<Block*>& run, uint32_t sectors);
  // Writes count sectors at sector of the volume; false when the transfer fails.
  bool WriteSectorsAt(uint32_t sector, const uint8_t* data, uint32_t count);
};

// Walks a chain run by run, joining adjacent runs; 13 once it has passed more clusters than the
// volume holds, which only a chain that runs back into itself can.
class FATDriver::ChainWalk {
 public:
  ChainWalk(FATDriver& driver, uint32_t first) : driver_(driver) { run_.next = first; }
  // The next run of consecutive clusters; false at the chain's end.
  bool NextRun(Run& run);
  // The next cluster; false at the chain's end.
  bool Next(uint32_t& cluster);
  // The FAT value that ended the last run (the chain's end mark once NextRun answered false).
  uint32_t next() const { return run_.next; }

 private:
  void Count(uint32_t clusters);

  FATDriver& driver_;
  Run run_{0, 0, 0};
  uint64_t walked_ = 0;
  uint32_t cluster_ = 0;
};

// The access to the allocation table. Run and search semantics are FATDriver's.
class FATDriver::FATHandler {
 public:
  explicit FATHandler(FATDriver& driver) : driver_(driver) {}
  virtual ~FATHandler() = default;
  virtual bool GetRun(Run& run) = 0;
  virtual bool FindFreeRun(Run& run) = 0;
  virtual void SetEntry(uint32_t cluster, uint32_t value) = 0;
  virtual uint32_t CountFree() = 0;
  // The value of one entry.
  virtual uint32_t GetEntry(uint32_t cluster) = 0;

 protected:
  FATDriver& driver_;
};
