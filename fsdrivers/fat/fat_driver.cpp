#include "fsdrivers/fat/fat_driver.h"

#include <bit>
#include <cstring>

#include "core/byte_order.h"
#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "files/file_identifier.h"
#include "files/fs_probe.h"
#include "files/name_converter.h"
#include "fsdrivers/fat/fat_directory.h"
#include "fsdrivers/fat/fat_entry.h"
#include "fsdrivers/fat/fat_handler.h"
#include "fsproc/fat/fat_entry_width.h"

namespace {

// Boot sector fields.
constexpr uint32_t kSectorsPerCluster = 0x0D;
constexpr uint32_t kReservedSectors = 0x0E;
constexpr uint32_t kFatCount = 0x10;
constexpr uint32_t kRootEntriesField = 0x11;
constexpr uint32_t kTotal16 = 0x13;
constexpr uint32_t kFatSize16 = 0x16;
constexpr uint32_t kTotal32 = 0x20;
constexpr uint32_t kFatSize32 = 0x24;
constexpr uint32_t kFat32Flags = 0x28;
constexpr uint32_t kFat32Version = 0x2A;
constexpr uint32_t kLabel16 = 0x2B;
constexpr uint32_t kRootCluster = 0x2C;
constexpr uint32_t kFsInfoField = 0x30;
constexpr uint32_t kLabel32 = 0x47;
constexpr uint32_t kMaxFatCount = 127;
constexpr uint32_t kActiveFatMask = 0x0F;
constexpr uint32_t kNoMirroring = 0x80;
constexpr uint32_t kMinSectorSize = 512;
constexpr uint32_t kShortNameBytes = fat_entry::kNameBytes;

uint16_t Le16(const uint8_t* bytes, uint32_t offset) {
  return Processor::LoadLe<uint16_t>(bytes + offset);
}
uint32_t Le32(const uint8_t* bytes, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(bytes + offset);
}

[[noreturn]] void NotFat() { throw fe_corrupted; }

}  // namespace

FATDriver::FATDriver(volume_device* volume_handle, uint32_t first, uint32_t count,
                     const uint8_t* boot_sector)
    : FileSystemDriver(volume_handle, first, count) {
  if (sector_size < kMinSectorSize) NotFat();
  ReadBootSector(boot_sector);
}

FATDriver::~FATDriver() {
  if (free_count != stored_free_count && fsinfo_sector != 0) {
    try {
      StoreFreeCountInFsInfo();
    } catch (...) {
      // The FSInfo count is a hint: a volume without it is still whole.
    }
  }
  {
    ScopedMutex cache(cache_lock);
    try {
      Flush();
    } catch (...) {
      // The base destructor logs the blocks that stayed unwritten.
    }
  }
  handler.reset();
}

FileSystemDriver* FATDriver::Probe(volume_device* volume, uint32_t first, uint32_t count,
                                   const uint8_t* boot_sector) {
  return ProbeDriver<FATDriver>(volume, first, count, boot_sector);
}

void FATDriver::ReadBootSector(const uint8_t* boot_sector) {
  BlockRef sector0;
  if (!boot_sector) {
    sector0 = GetBlock(0, 1, false);
    boot_sector = sector0.data();
  }
  const uint8_t* boot = boot_sector;
  if (Le16(boot, kSignatureOffset) != kSignature || (boot[0] != 0xE9 && boot[0] != 0xEB)) NotFat();
  sectors_per_cluster = boot[kSectorsPerCluster];
  reserved_sectors = Le16(boot, kReservedSectors);
  fat_count = boot[kFatCount];
  if (!std::has_single_bit(sectors_per_cluster) || sectors_per_cluster > 128) NotFat();
  if (reserved_sectors == 0 || fat_count < 1 || fat_count > kMaxFatCount) NotFat();
  const uint32_t total16 = Le16(boot, kTotal16);
  const uint32_t total32 = Le32(boot, kTotal32);
  if (Le16(boot, kFatSize16) == 0) {
    MountFat32(boot, total32 != 0 ? total32 : total16);
  } else {
    MountFat12Or16(boot, total16 != 0 ? total16 : total32);
  }
}

void FATDriver::MountFat32(const uint8_t* boot, uint32_t total) {
  fat_size = Le32(boot, kFatSize32);
  if (Le16(boot, kFat32Version) != 0 || fat_size == 0) NotFat();
  const uint64_t data_start = uint64_t{reserved_sectors} + uint64_t{fat_count} * fat_size;
  if (data_start >= (uint64_t{1} << 32) || data_start >= total) NotFat();
  first_data_sector = uint32_t(data_start);
  cluster_count = (total - first_data_sector) / sectors_per_cluster;
  if (cluster_count < 1 || cluster_count > kMaxFat32Clusters) NotFat();
  const uint32_t per_sector = sector_size / 4;
  if ((cluster_count + 1) / per_sector >= fat_size) {
    const uint64_t described = uint64_t{fat_size} * per_sector - 2;
    if (described < 1) NotFat();
    cluster_count = uint32_t(std::min<uint64_t>(described, kMaxFat32Clusters));
  }
  if (uint64_t{first_data_sector} + uint64_t{cluster_count} * sectors_per_cluster > sector_count) {
    NotFat();
  }
  root_cluster = Le32(boot, kRootCluster);
  if (!IsValidCluster(root_cluster)) NotFat();
  const uint32_t flags = Le16(boot, kFat32Flags);
  const uint32_t active = flags & kActiveFatMask;
  if (active >= fat_count) NotFat();
  active_fat_start = reserved_sectors + active * fat_size;
  fsinfo_sector = Le16(boot, kFsInfoField);
  if (fsinfo_sector >= reserved_sectors) fsinfo_sector = 0;
  mirror = fat_count > 1 && (flags & kNoMirroring) == 0;
  root_directory_sectors = 0;
  kind = Kind::kFat32;
  std::memcpy(boot_label, boot + kLabel32, sizeof boot_label);
  handler = std::make_unique<FATXXHandler<uint32_t, 0x0FFFFFFF>>(*this);
}

void FATDriver::MountFat12Or16(const uint8_t* boot, uint32_t total) {
  if (total > sector_count) NotFat();
  fat_size = Le16(boot, kFatSize16);
  const uint32_t root_entries = Le16(boot, kRootEntriesField);
  const uint32_t entries_per_sector = sector_size / kEntryBytes;
  if (root_entries == 0 || root_entries % entries_per_sector != 0) NotFat();
  root_directory_sectors = root_entries / entries_per_sector;
  const uint64_t data_start =
      uint64_t{reserved_sectors} + uint64_t{fat_count} * fat_size + root_directory_sectors;
  if (data_start >= total) NotFat();
  first_data_sector = uint32_t(data_start);
  cluster_count = (total - first_data_sector) / sectors_per_cluster;
  if (cluster_count < 1 || cluster_count > kMaxFat16Clusters) NotFat();
  const bool twelve = resizer::fat::HasTwelveBitEntries(cluster_count, fat_size, sector_size, boot);
  const uint64_t nibbles = twelve ? 3 : 4;
  if (((uint64_t{cluster_count} + 2) * nibbles - 1) / (2 * sector_size) >= fat_size) {
    const uint64_t described = uint64_t{fat_size} * 2 * sector_size / nibbles;
    if (described < 3) NotFat();
    cluster_count = uint32_t(described - 2);
    if (resizer::fat::HasTwelveBitEntries(cluster_count, fat_size, sector_size, boot) != twelve)
      NotFat();
  }
  if (uint64_t{first_data_sector} + uint64_t{cluster_count} * sectors_per_cluster > sector_count) {
    NotFat();
  }
  root_cluster = 0;
  active_fat_start = reserved_sectors;
  mirror = fat_count > 1;
  fsinfo_sector = 0;
  std::memcpy(boot_label, boot + kLabel16, sizeof boot_label);
  if (twelve) {
    kind = Kind::kFat12;
    handler = std::make_unique<FAT12Handler>(*this);
  } else {
    kind = Kind::kFat16;
    handler = std::make_unique<FATXXHandler<uint16_t, 0xFFFF>>(*this);
  }
}

FileSystemDriver::DirectoryObject* FATDriver::CreateDirectoryObject(uint32_t id) {
  if (id != 0 && !IsValidCluster(id)) throw fe_cannot_open;
  return new FATDirectory(this, id);
}

void FATDriver::GetSizes(uint64_t& total, uint64_t& free, uint64_t& available) {
  total = (uint64_t{sectors_per_cluster} * cluster_count + first_data_sector) * sector_size;
  free = uint64_t{GetFreeClusterCount()} * ClusterBytes();
  available = free;
}

int32_t FATDriver::CompareIds(const file_identifier& a, const file_identifier& b) {
  auto* first = dynamic_cast<const the_identifier*>(&a);
  auto* second = dynamic_cast<const the_identifier*>(&b);
  const uint8_t* key_a = first && first->key_length() >= kShortNameBytes ? first->key() : nullptr;
  const uint8_t* key_b =
      second && second->key_length() >= kShortNameBytes ? second->key() : nullptr;
  if (!key_a || !key_b) return key_a == key_b ? 0 : (key_a ? 1 : -1);
  const int order = std::memcmp(key_a, key_b, kShortNameBytes);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void FATDriver::TransformName(std::u16string& name) {
  icu::UnicodeString text(name.data(), int32_t(name.size()));
  UpcaseName(text);
  name.assign(reinterpret_cast<const char16_t*>(text.getBuffer()), size_t(text.length()));
}

void FATDriver::GetLabel(char16_t* buffer, uint32_t capacity) {
  if (capacity == 0) return;
  buffer[0] = 0;
  uint8_t label[kShortNameBytes];
  if (!FindLabelEntry(label)) std::memcpy(label, boot_label, sizeof label);
  for (uint8_t& byte : label) {
    if (byte == 0) byte = ' ';
  }
  icu::UnicodeString text;
  if (!DecodeDiskName(text, reinterpret_cast<const char*>(label), kShortNameBytes)) return;
  int32_t length = text.length();
  while (length > 0 && text.charAt(length - 1) == u' ') --length;
  const uint32_t copied = std::min<uint32_t>(uint32_t(length), capacity - 1);
  text.extract(0, int32_t(copied), buffer);
  buffer[copied] = 0;
}

bool FATDriver::FindLabelEntry(uint8_t label[11]) {
  // Scans the root's entries block by block: the fixed root is one block, a root chain one block
  // per cluster (the directory objects use the same blocks).
  auto scan = [&](const uint8_t* entries, uint32_t count, bool& ended) {
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* entry = entries + i * kEntryBytes;
      if (fat_entry::IsEnd(entry)) {
        ended = true;
        return false;
      }
      if (fat_entry::IsDeleted(entry) || fat_entry::IsLongName(entry)) continue;
      if (fat_entry::Attributes(entry) & fat_entry::kVolumeLabel) {
        std::memcpy(label, entry, kShortNameBytes);
        return true;
      }
    }
    return false;
  };
  bool ended = false;
  if (kind != Kind::kFat32) {
    BlockRef root = GetBlock(RootSector(), root_directory_sectors, false);
    return scan(root.data(), RootEntries(), ended);
  }
  ChainWalk walk(*this, root_cluster);
  for (uint32_t cluster; !ended && walk.Next(cluster);) {
    BlockRef block = GetCluster(cluster, false);
    if (scan(block.data(), ClusterBytes() / kEntryBytes, ended)) return true;
  }
  return false;
}
