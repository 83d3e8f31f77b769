// The NTFS driver over any bytes. The first byte picks the disk's sector size (bits 0 and 1); the
// rest is the volume, padded with zeros to at least 2 MiB: the smallest volume mkntfs makes is
// larger than libFuzzer's inputs, so seeds leave out its last, backup boot sector and the zeros
// before it. A mounted volume gives its sizes, label and free clusters; its first records
// are opened through the file record table and their attributes read (at most 32 attributes of
// 64 records, 64 KiB each, 8 extents), then one value is changed: the unnamed $DATA of the first
// user file, else the volume name, written across its resident limit and cut again, which runs
// the log reset of the first write. The "$I30" indexes of the first records are enumerated and
// searched, and a name is put into the root directory's index and taken out again. The tree is
// walked through the directory objects from the root (at most 256 entries, three levels): every
// entry's fields and short name, its subdirectory or its file opened and read, and each name
// looked up again, as the file access layer would.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_directory.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_holders.h"
#include "fsdrivers/ntfs/ntfs_index.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fuzz/fuzz_support.h"
#include "testing/disk_volume.h"

namespace {

constexpr uint64_t kMaxRecords = 64;
constexpr int kMaxAttributes = 32;
constexpr int kMaxExtents = 8;
constexpr uint32_t kMaxRead = 65536;
constexpr uint32_t kDataType = 0x80;
constexpr uint32_t kVolumeNameType = 0x60;
constexpr uint64_t kNoRecord = ~uint64_t{0};
constexpr size_t kMinimumDiskBytes = size_t{2} << 20;
constexpr int kMaxIndexEntries = 4096;
constexpr uint64_t kRootDirectory = 5;
constexpr int kMaxTreeEntries = 256;
constexpr int kMaxTreeLevels = 3;
constexpr uint32_t kMaxFileRead = 4096;

void ReadAttribute(ntfs::Attribute& attribute, std::vector<uint8_t>& buffer) {
  const uint64_t size = attribute.GetSize();
  attribute.GetAllocatedSize();
  const uint32_t length = uint32_t(std::min<uint64_t>(size, kMaxRead));
  attribute.Read(0, length, buffer.data());
  if (size > kMaxRead) attribute.Read(size - 1, 1, buffer.data());
  ntfs::Attribute* extent = &attribute;
  for (int count = 0; extent && count < kMaxExtents; ++count) {
    extent->SectorOf(0);
    extent = extent->NextExtent();
  }
}

// Reads every attribute of the record; whether it has an unnamed $DATA.
bool WalkRecord(ntfs::NTFSDriver& volume, uint64_t number, std::vector<uint8_t>& buffer) {
  ntfs::RecordHolder file(volume);
  file.Assign(volume.file_records->Open(number));
  ntfs::Attribute* attribute = nullptr;
  for (int count = 0; count < kMaxAttributes; ++count) {
    attribute = file->NextAttribute(attribute);
    if (!attribute) break;
    try {
      ReadAttribute(*attribute, buffer);
    } catch (file_error) {
      // A bad value spoils only itself: the walk goes on with the next attribute.
    }
  }
  ntfs::AttributeHolder data(file->OpenAttribute(kDataType, 0, u""), file.get());
  return bool(data);
}

// The first user record with an unnamed $DATA, or kNoRecord.
uint64_t Walk(ntfs::NTFSDriver& volume) {
  uint64_t total = 0, free = 0, available = 0;
  volume.GetSizes(total, free, available);
  char16_t label[64];
  volume.GetLabel(label, 64);
  volume.cluster_allocator->CountFree();
  std::vector<uint8_t> buffer(kMaxRead);
  uint64_t user_file = kNoRecord;
  for (uint64_t number = 0; number < kMaxRecords; ++number) {
    try {
      if (WalkRecord(volume, number, buffer) && number >= ntfs::kFirstAllocatableRecord &&
          user_file == kNoRecord)
        user_file = number;
    } catch (file_error) {
      // Unused and broken records are refused; the next may still open.
    }
  }
  return user_file;
}

// Walks the record's index in order and looks its first name up again.
void WalkIndex(ntfs::NTFSDriver& volume, uint64_t number) {
  ntfs::RecordHolder directory(volume);
  directory.Assign(volume.file_records->Open(number));
  auto index = ntfs::Index::Open(volume, directory.get(), u"$I30", volume.upcase);
  ntfs::IndexCursor cursor(*index);
  std::u16string first;
  for (int count = 0; count < kMaxIndexEntries && cursor.Next(); ++count) {
    if (count == 0) first = ntfs::KeyName(ntfs::EntryKey(cursor.Entry()));
  }
  index->Find(ntfs::MakeSearchKey(first).data());
}

void WalkIndexes(ntfs::NTFSDriver& volume) {
  for (uint64_t number = 0; number < kMaxRecords; ++number) {
    try {
      WalkIndex(volume, number);
    } catch (file_error) {
      // Records without an index, and broken indexes, are refused one by one.
    }
  }
}

// The fields the file access layer asks of a listed entry.
void ReadEntryFields(FileSystemDriver::IteratorObject& entry) {
  entry.GetShortName();
  entry.GetSize();
  entry.GetAllocatedSize();
  entry.GetWriteTime();
  entry.GetCreateTime();
  entry.GetAccessTime();
  entry.GetAttributes();
  entry.IsHidden();
  entry.GetIdentifier();
}

void ReadFile(FileSystemDriver::FileObject* opened) {
  std::unique_ptr<FileSystemDriver::FileObject> file(opened);
  std::vector<uint8_t> buffer(kMaxFileRead);
  uint32_t done = 0;
  file->Read(buffer.data(), 0, kMaxFileRead, done);
  const uint64_t size = file->GetSize();
  if (size > 0) file->Read(buffer.data(), size - 1, 1, done);
  file->GetSector(0);
}

void WalkTree(ntfs::NTFSDriver& volume, uint32_t id, int level, int& budget);

// One listed entry: looked up again by name, then its subdirectory walked or its file read.
void VisitEntry(ntfs::NTFSDirectory& directory, FileSystemDriver::IteratorObject& entry, int level,
                int& budget) {
  const std::u16string name = entry.GetName();
  ReadEntryFields(entry);
  delete directory.IterateAt(name.c_str());
  if (entry.GetType() != 0) {
    if (level + 1 < kMaxTreeLevels) {
      WalkTree(directory.Driver(), directory.FindSubdirectory(name.c_str()), level + 1, budget);
    }
    return;
  }
  ReadFile(directory.OpenFileAt(entry));
  ReadFile(directory.OpenFile(name.c_str()));
}

void WalkTree(ntfs::NTFSDriver& volume, uint32_t id, int level, int& budget) {
  auto* directory = static_cast<ntfs::NTFSDirectory*>(volume.OpenDirectoryObject(id));
  std::unique_ptr<FileSystemDriver::IteratorObject> entry(directory->IterateFirst());
  for (; budget > 0; --budget) {
    try {
      VisitEntry(*directory, *entry, level, budget);
    } catch (file_error) {
      // A broken entry spoils only itself: the listing goes on.
    }
    entry->Next();
  }
}

void WalkDirectories(ntfs::NTFSDriver& volume) {
  int budget = kMaxTreeEntries;
  try {
    WalkTree(volume, 0, 0, budget);
  } catch (file_error) {
    // The listing ends here, by its last name or at a broken node.
  }
}

// A name put into the root directory's index and removed again.
void ChangeIndex(ntfs::NTFSDriver& volume) {
  ntfs::RecordHolder directory(volume);
  directory.Assign(volume.file_records->Open(kRootDirectory));
  auto index = ntfs::Index::Open(volume, directory.get(), u"$I30", volume.upcase);
  const std::vector<uint8_t> key = ntfs::MakeSearchKey(u"fuzzed name");
  index->Insert(
      ntfs::MakeEntry(directory->GetReference(), key.data(), uint32_t(key.size())).data());
  if (auto inserted = index->Find(key.data())) index->Remove(std::move(inserted));
}

void Change(ntfs::NTFSDriver& volume, uint64_t user_file) {
  const bool has_user_file = user_file != kNoRecord;
  ntfs::RecordHolder file(volume);
  file.Assign(volume.file_records->Open(has_user_file ? user_file : ntfs::kVolumeRecord));
  const uint32_t type = has_user_file ? kDataType : kVolumeNameType;
  ntfs::AttributeHolder value(file->OpenAttribute(type, 0, u""), file.get());
  if (!value) return;
  const std::vector<uint8_t> bytes(has_user_file ? 5000 : 100, 'f');
  value->Write(0, uint32_t(bytes.size()), bytes.data());
  value->SetSize(10, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> volume_bytes(std::max(size - 1, kMinimumDiskBytes), 0);
  std::copy(data + 1, data + size, volume_bytes.begin());
  auto disk = fuzz::MemoryDisk(volume_bytes, fuzz::SectorSizeOf(data[0]));
  {
    vtest::DiskVolume device(*disk, 0, disk->last_sector + 1);
    std::unique_ptr<ntfs::NTFSDriver> volume;
    try {
      volume.reset(static_cast<ntfs::NTFSDriver*>(
          ntfs::NTFSDriver::Probe(&device, 0, device.volume_sector_count(), nullptr)));
    } catch (file_error) {
      // A volume whose structures cannot be read is refused as well.
    }
    if (volume) {
      try {
        const uint64_t user_file = Walk(*volume);
        WalkIndexes(*volume);
        WalkDirectories(*volume);
        Change(*volume, user_file);
      } catch (file_error) {
        // Malformed volumes are refused; only a crash or a sanitizer report is a finding.
      }
      try {
        ChangeIndex(*volume);
      } catch (file_error) {
        // So is a directory index that cannot take the name.
      }
    }
  }
  fuzz::ResetGlobals();
  return 0;
}
