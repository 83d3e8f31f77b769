// Mounting and unmounting an NTFS volume, and the volume-level operations of the driver contract.
#include "fsdrivers/ntfs/ntfs_driver.h"

#include <cstring>

#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "files/fs_probe.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_directory.h"
#include "fsdrivers/ntfs/ntfs_file.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_index_entry.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsproc/ntfs/ntfs_fields.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

constexpr uint32_t kBootOem = 3;
constexpr uint32_t kBootSectorsPerClusterOffset = 0x0D;
constexpr uint32_t kBootTotalSectors = 0x28;
constexpr uint32_t kBootMftCluster = 0x30;
constexpr uint32_t kBootMftMirrCluster = 0x38;
constexpr uint32_t kBootRecordSize = 0x40;
constexpr uint32_t kBootIndexBlockSize = 0x44;
constexpr uint32_t kBootSignature = 0x1FE;
constexpr uint32_t kVolumeInformationBytes = 12;
constexpr uint32_t kBitmapType = 0xB0;
constexpr uint32_t kLastAttrDefType = 0xFFFFFFFF;

bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

[[noreturn]] void NotNtfs() { throw fe_corrupted; }

// A first cluster field: high 32 bits 0, low 32 bits not 0.
uint32_t FirstCluster(const uint8_t* boot, uint32_t offset) {
  const uint64_t cluster = U64(boot, offset);
  if ((cluster >> 32) != 0 || cluster == 0) NotNtfs();
  return static_cast<uint32_t>(cluster);
}

}  // namespace

uint32_t BootSizeInSectors(int8_t value, uint32_t sectors_per_cluster, uint32_t sector_size) {
  if (value > 0) return static_cast<uint32_t>(value) * sectors_per_cluster;
  if (value < -31) return 0;
  return static_cast<uint32_t>((uint64_t{1} << -value) / sector_size);
}

NTFSDriver::NTFSDriver(volume_device* volume, uint32_t first, uint32_t count,
                       const uint8_t* boot_sector)
    : FileSystemDriver(volume, first, count) {
  if (sector_size < 512) NotNtfs();
  if (boot_sector) {
    CheckBootSector(boot_sector);
  } else {
    BlockRef boot = GetBlock(0, 1, false);
    CheckBootSector(boot.data());
  }
  try {
    mft = std::make_unique<Mft>(*this);
    file_records = std::make_unique<FileRecordTable>(*this);
    LoadAttributeDefinitions();
    upcase = LoadUpcaseTable(*this);
    cluster_allocator = std::make_unique<ClusterAllocator>(*this);
  } catch (const std::bad_alloc&) {
    throw fe_no_memory;
  }
  LoadVersion();
}

NTFSDriver::~NTFSDriver() {
  CloseDirectories();
  cluster_allocator.reset();
  upcase.clear();
  attribute_definitions.clear();
  if (mft) mft->FreeSpare();
  if (mft) mft->CloseMirror();
  if (file_records) file_records->CloseAll();
  file_records.reset();
  mft.reset();
  {
    ScopedMutex locked(cache_lock);
    try {
      FileSystemDriver::Flush();
    } catch (...) {
      // The framework's destructor reports what stayed dirty.
    }
  }
  open_files.clear();
}

FileSystemDriver* NTFSDriver::Probe(volume_device* volume, uint32_t first, uint32_t count,
                                    const uint8_t* boot_sector) {
  return ProbeDriver<NTFSDriver>(volume, first, count, boot_sector);
}

void NTFSDriver::CheckBootSector(const uint8_t* boot) {
  if (std::memcmp(boot + kBootOem, "NTFS    ", 8) != 0) NotNtfs();
  if (U16(boot, kBootSignature) != 0xAA55) NotNtfs();
  sectors_per_cluster = boot[kBootSectorsPerClusterOffset];
  if (!IsPowerOfTwo(sectors_per_cluster)) NotNtfs();
  total_sectors = U64(boot, kBootTotalSectors);
  if ((total_sectors >> 32) != 0 || total_sectors > sector_count) NotNtfs();
  mft_first_cluster = FirstCluster(boot, kBootMftCluster);
  if (FirstCluster(boot, kBootMftMirrCluster) == mft_first_cluster) NotNtfs();
  const auto record_value = static_cast<int8_t>(boot[kBootRecordSize]);
  const auto index_value = static_cast<int8_t>(boot[kBootIndexBlockSize]);
  // A negative size must name 512 bytes or more (-9 to -16).
  const auto size_ok = [](int8_t v) { return v > 0 || (v <= -9 && v >= -16); };
  if (!size_ok(record_value) || !size_ok(index_value)) NotNtfs();
  record_sectors = BootSizeInSectors(record_value, sectors_per_cluster, sector_size);
  index_block_sectors = BootSizeInSectors(index_value, sectors_per_cluster, sector_size);
  if (record_sectors == 0 || index_block_sectors == 0) NotNtfs();
  cluster_size = sectors_per_cluster * sector_size;
  record_size = record_sectors * sector_size;
  index_block_size = index_block_sectors * sector_size;
}

void NTFSDriver::LoadAttributeDefinitions() {
  RecordHolder record(*this, file_records->Open(kAttrDefRecord));
  AttributeHolder data(record->OpenAttribute(kData, 0, u""), record.get());
  if (!data) throw fe_corrupted;
  std::vector<uint8_t> entry(kAttrDefEntryBytes);
  for (uint64_t offset = 0; offset < data->GetSize(); offset += kAttrDefEntryBytes) {
    if (data->Read(offset, kAttrDefEntryBytes, entry.data()) != kAttrDefEntryBytes) {
      throw fe_corrupted;
    }
    const uint32_t type = U32(entry.data(), 0x80);
    if (type == kBitmapType && U64(entry.data(), kAttrDefMinimumSize) == 0) {
      // New $BITMAP attributes start with room for 64 bits.
      Put64(entry.data(), kAttrDefMinimumSize, 8);
      if (U64(entry.data(), kAttrDefMaximumSize) < 8) Put64(entry.data(), kAttrDefMaximumSize, 8);
    }
    attribute_definitions.try_emplace(type, entry);
    if (type == kLastAttrDefType) break;
  }
}

void NTFSDriver::LoadVersion() {
  RecordHolder record(*this, file_records->Open(kVolumeRecord));
  AttributeHolder information(record->OpenAttribute(kVolumeInformation, 0, u""), record.get());
  if (!information) throw fe_corrupted;
  uint8_t value[kVolumeInformationBytes] = {};
  if (information->Read(0, kVolumeInformationBytes, value) != kVolumeInformationBytes) {
    throw fe_read;
  }
  ntfs_version = static_cast<uint16_t>(value[8] * 256 + value[9]);
}

const uint8_t* NTFSDriver::AttrDefEntry(uint32_t type) const {
  auto found = attribute_definitions.find(type);
  return found == attribute_definitions.end() ? nullptr : found->second.data();
}

FileSystemDriver::DirectoryObject* NTFSDriver::CreateDirectoryObject(uint32_t id) {
  return new NTFSDirectory(*this, id);
}

void NTFSDriver::GetSizes(uint64_t& total, uint64_t& free, uint64_t& available) {
  total = total_sectors * sector_size;
  free = cluster_allocator->CountFree() * cluster_size;
  available = free;
}

void NTFSDriver::GetLabel(char16_t* buffer, uint32_t capacity) {
  if (!buffer || capacity == 0) return;
  buffer[0] = 0;
  RecordHolder record(*this, file_records->Open(kVolumeRecord));
  AttributeHolder name(record->OpenAttribute(kVolumeName, 0, u""), record.get());
  if (!name || name->GetSize() == 0) return;
  std::vector<uint8_t> bytes(2 * capacity - 2);
  const uint32_t read = bytes.empty() ? 0 : name->Read(0, 2 * capacity - 2, bytes.data());
  const uint32_t units = read / 2;
  for (uint32_t i = 0; i < units; ++i) buffer[i] = static_cast<char16_t>(U16(bytes.data(), 2 * i));
  buffer[units] = 0;
}

int32_t NTFSDriver::CompareIds(const file_identifier& a, const file_identifier& b) {
  const auto* first = dynamic_cast<const the_identifier*>(&a);
  const auto* second = dynamic_cast<const the_identifier*>(&b);
  if (!first || !second) throw fe_cannot_open;
  return CompareNames(upcase, first->name(), second->name(), false);
}

void NTFSDriver::TransformName(std::u16string& name) {
  for (char16_t& unit : name) unit = Upcase(unit);
}

NTFSFile* NTFSDriver::FindOpenFile(uint64_t record) const {
  auto found = open_files.find(record);
  return found == open_files.end() ? nullptr : found->second;
}

void NTFSDriver::RegisterOpenFile(NTFSFile* file) { open_files[file->RecordNumber()] = file; }

void NTFSDriver::UnregisterOpenFile(NTFSFile* file) {
  auto found = open_files.find(file->RecordNumber());
  if (found != open_files.end() && found->second == file) open_files.erase(found);
}

void NTFSDriver::BeforeWrite(const BlockRef& block) {
  ProbeWrite(block);
  if (log_reset) return;
  // The reset's own writes come back here: the flag goes first.
  log_reset = true;
  try {
    ResetLog(*this);
    // The reset pages go to the disk now, not with the sector-ordered flush: a crash must never
    // leave a changed record beside a live log.
    ScopedMutex locked(cache_lock);
    FileSystemDriver::Flush();
  } catch (const file_error&) {
    // Every later change is refused the same way until the log is out of the way.
    log_reset = false;
    throw fe_write_protected;
  }
}

NTFSDriver::ClusterAllocator::ClusterAllocator(NTFSDriver& volume)
    : Bitmap(volume, kBitmapRecord, kData, u"") {}

}  // namespace ntfs
