#pragma once
// The NTFS driver: one mounted NTFS volume under the driver framework. Mounting checks the boot
// sector (any failed test throws 13, so the probe chain tries the next family), derives the
// geometry and builds what the record and attribute layers work through: the MFT with its record
// cache, the table of open file records, the attribute definitions, the upcase table and the
// cluster allocator.
//
// Threads: no locks of its own; the adapters hold the operation lock around every call into the
// driver and its objects. Flush at unmount runs under the cache lock.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/fs_driver.h"
#include "fsdrivers/ntfs/ntfs_bitmap.h"

namespace ntfs {

class Mft;
class FileRecordTable;
class NTFSFile;

class NTFSDriver : public FileSystemDriver {
 public:
  class ClusterAllocator;

  static constexpr uint32_t kAttrDefEntryBytes = 160;
  // Where an $AttrDef entry keeps its flags, minimum and maximum value size.
  static constexpr uint32_t kAttrDefFlags = 0x8C;
  static constexpr uint32_t kAttrDefMinimumSize = 0x90;
  static constexpr uint32_t kAttrDefMaximumSize = 0x98;
  // The entry's flag for attributes that must stay resident.
  static constexpr uint32_t kAttrDefResident = 0x40;

  // Checks the boot sector (read from sector 0 when boot_sector is null) and mounts; 13 when it
  // is not an NTFS volume this driver can mount.
  NTFSDriver(volume_device* volume, uint32_t first, uint32_t count, const uint8_t* boot_sector);
  // Drops the record layer, then writes every dirty block.
  ~NTFSDriver() override;

  // The chain family's probe: a driver, or null when the volume is not NTFS.
  static FileSystemDriver* Probe(volume_device* volume, uint32_t first, uint32_t count,
                                 const uint8_t* boot_sector);

  DirectoryObject* CreateDirectoryObject(uint32_t id) override;
  void GetSizes(uint64_t& total, uint64_t& free, uint64_t& available) override;
  void GetLabel(char16_t* buffer, uint32_t capacity) override;
  int32_t CompareIds(const file_identifier& a, const file_identifier& b) override;
  void TransformName(std::u16string& name) override;

  // Open files by record number.
  NTFSFile* FindOpenFile(uint64_t record) const;
  // Enter and remove a file under its record number.
  void RegisterOpenFile(NTFSFile* file);
  void UnregisterOpenFile(NTFSFile* file);

  // The first-write hook, run before a block of the volume is changed: before the first change
  // the block's first sector is written back unchanged (12 when that fails, and nothing has
  // changed), then the volume's log is reset and written out. Once per volume; while the reset
  // cannot be written every change is refused with 12.
  void BeforeWrite(const BlockRef& block);

  // A non-resident header for the attribute of the resident header, its value written into new
  // clusters (with the attributes).
  std::vector<uint8_t> MakeNonResidentHeader(const uint8_t* resident_header);

  // The 160-byte $AttrDef entry of the type, or null.
  const uint8_t* AttrDefEntry(uint32_t type) const;
  // The unit in upper case through the volume's upcase table.
  char16_t Upcase(char16_t unit) const { return unit < upcase.size() ? upcase[unit] : unit; }

  uint32_t ClusterSector(uint64_t cluster) const {
    return static_cast<uint32_t>(cluster * sectors_per_cluster);
  }

  uint64_t total_sectors = 0;
  uint8_t sectors_per_cluster = 0;
  uint32_t cluster_size = 0;
  uint32_t record_sectors = 0;
  uint32_t record_size = 0;
  uint32_t index_block_sectors = 0;
  uint32_t index_block_size = 0;
  uint32_t mft_first_cluster = 0;
  std::unique_ptr<Mft> mft;
  std::unique_ptr<FileRecordTable> file_records;
  std::map<uint32_t, std::vector<uint8_t>> attribute_definitions;
  std::vector<char16_t> upcase;
  std::unique_ptr<ClusterAllocator> cluster_allocator;
  uint16_t ntfs_version = 0;
  std::map<uint64_t, NTFSFile*> open_files;
  // Set before the log reset runs, so that the reset's own writes do not start it again.
  bool log_reset = false;

 private:
  void CheckBootSector(const uint8_t* boot);
  void LoadAttributeDefinitions();
  void LoadVersion();
  void LoadUpcase();
};

// The volume's cluster bitmap: the unnamed $DATA of record 6, one bit per cluster.
class NTFSDriver::ClusterAllocator : public Bitmap {
 public:
  explicit ClusterAllocator(NTFSDriver& volume);
};

// Makes the volume's log harmless before its first change (with the log file).
void ResetLog(NTFSDriver& volume);

// The size field of a boot sector (record or index block size) in sectors: a negative value v
// stands for 2^-v bytes, any other for so many clusters; 0 when it gives no whole sector.
uint32_t BootSizeInSectors(int8_t value, uint32_t sectors_per_cluster, uint32_t sector_size);

}  // namespace ntfs
