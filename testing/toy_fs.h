#pragma once
// A small file system for tests of the driver framework and the mount code: a flat table of
// entries (each naming its parent directory) and files stored as contiguous extents, reached only
// through the block cache. Names compare without regard to ASCII case, like FAT. Tests use only
// the driver contract, so the same tests run on the real drivers' volumes.
//
// Layout, little-endian: sector 0 holds "VTOYFS01", the table's first sector, its sector count,
// the first data sector, the next free data sector and a 16-character UTF-16 label at byte 64;
// the table holds 128-byte entries (used, type, attributes, name length, parent id, first sector,
// capacity in sectors, size, write and creation times, up to 40 UTF-16 name units). An entry's id
// is its index + 1; the root is 0. Data is allocated forward in clusters of 64 sectors and never
// reused.

#include <cstdint>
#include <string>

#include "files/fs_driver.h"

namespace vtest {

class ToyFileSystem : public FileSystemDriver {
 public:
  static constexpr uint32_t kTableSectors = 160;
  static constexpr uint32_t kClusterSectors = 64;
  static constexpr uint32_t kEntryBytes = 128;
  static constexpr size_t kMaxName = 40;

  // Writes an empty file system over the volume's sectors first .. first + count - 1.
  static bool Format(volume_device& volume, uint32_t first, uint32_t count,
                     const std::u16string& label);
  // The probe of the chain: a driver when the boot sector is a toy superblock.
  static FileSystemDriver* Probe(volume_device* volume, uint32_t first, uint32_t count,
                                 const uint8_t* boot_sector);

  ToyFileSystem(volume_device* volume, uint32_t first, uint32_t count, const uint8_t* boot);
  // Writes the dirty blocks before the base drops them.
  ~ToyFileSystem() override;

  DirectoryObject* CreateDirectoryObject(uint32_t id) override;
  void GetSizes(uint64_t& total, uint64_t& free, uint64_t& available) override;
  void GetLabel(char16_t* buffer, uint32_t capacity) override;
  int32_t CompareIds(const file_identifier& a, const file_identifier& b) override;
  void TransformName(std::u16string& name) override;

  // An entry as the table holds it.
  struct Entry {
    uint8_t used = 0;
    uint8_t type = 0;
    uint8_t attributes = 0;
    uint32_t parent = 0;
    uint32_t first = 0;
    uint32_t capacity = 0;
    uint64_t size = 0;
    uint64_t write_time = 0;
    uint64_t create_time = 0;
    std::u16string name;
  };
  uint32_t EntryCount() const { return kTableSectors * sector_size / kEntryBytes; }
  Entry ReadEntry(uint32_t index);
  void WriteEntry(uint32_t index, const Entry& entry);
  // The index of the named entry of directory id, or -1.
  int64_t FindEntry(uint32_t directory, const std::u16string& name);
  // The first used entry of directory id from index on, or -1.
  int64_t NextEntry(uint32_t directory, uint32_t index);
  uint32_t AllocateEntry();
  // A new extent of at least sectors sectors, in whole clusters.
  uint32_t AllocateSectors(uint32_t& sectors);

  class File;
  // Open files by entry index, so every open of one file shares its FileObject.
  std::map<uint32_t, File*> open_files;

 private:
  uint32_t table_first_ = 1;
  uint32_t data_first_ = 0;
  uint32_t next_free_ = 0;
  std::u16string label_;
};

}  // namespace vtest
