#include "testing/toy_fs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "files/fs_probe.h"

namespace vtest {

namespace {

using Processor::LoadLe;
using Processor::StoreLe;

constexpr char kMagic[8] = {'V', 'T', 'O', 'Y', 'F', 'S', '0', '1'};
constexpr size_t kLabelOffset = 64;
constexpr size_t kLabelUnits = 16;
constexpr uint8_t kHidden = 0x02;

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

bool SameName(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return Upper(x) == Upper(y); });
}

uint32_t KeyIndex(const file_identifier& id) {
  auto* named = dynamic_cast<const the_identifier*>(&id);
  if (!named || !named->key() || named->key_length() != 4) throw fe_cannot_open;
  return LoadLe<uint32_t>(named->key());
}

std::unique_ptr<file_identifier> IdentifierOf(const std::u16string& name, uint32_t index) {
  uint8_t key[4];
  StoreLe<uint32_t>(key, index);
  return std::make_unique<the_identifier>(name.c_str(), key, 4);
}

void WriteSuperblock(uint8_t* sector, uint32_t table_first, uint32_t data_first, uint32_t next_free,
                     const std::u16string& label) {
  std::memcpy(sector, kMagic, sizeof kMagic);
  StoreLe<uint32_t>(sector + 8, table_first);
  StoreLe<uint32_t>(sector + 12, ToyFileSystem::kTableSectors);
  StoreLe<uint32_t>(sector + 16, data_first);
  StoreLe<uint32_t>(sector + 20, next_free);
  for (size_t i = 0; i < kLabelUnits; ++i) {
    StoreLe<uint16_t>(sector + kLabelOffset + 2 * i, i < label.size() ? label[i] : 0);
  }
}

class ToyIterator;

class ToyDirectory : public FileSystemDriver::DirectoryObject {
 public:
  using IteratorObject = FileSystemDriver::IteratorObject;
  using FileObject = FileSystemDriver::FileObject;

  ToyDirectory(ToyFileSystem* toy, uint32_t directory_id)
      : DirectoryObject(toy, directory_id), toy_(toy) {}

  IteratorObject* IterateFirst() override;
  IteratorObject* IterateAt(const char16_t* name) override;
  IteratorObject* IterateAtId(const file_identifier& id) override;
  uint32_t FindSubdirectory(const char16_t* name) override {
    int64_t index = toy_->FindEntry(id, name);
    if (index < 0 || toy_->ReadEntry(uint32_t(index)).type != 128) throw fe_cannot_open;
    return uint32_t(index) + 1;
  }
  FileObject* OpenFile(const char16_t* name) override { return OpenIndex(Find(name)); }
  FileObject* OpenFileAt(IteratorObject& at) override;
  FileObject* OpenFileById(const file_identifier& identifier) override {
    return OpenIndex(KeyIndex(identifier));
  }
  FileObject* CreateFile(const char16_t* name) override;
  void DeleteFile(const char16_t* name) override;
  void RemoveEntry(const char16_t* name) override {
    uint32_t index = Find(name);
    ToyFileSystem::Entry entry = toy_->ReadEntry(index);
    entry.used = 0;
    toy_->WriteEntry(index, entry);
  }
  void MakeDirectory(const char16_t* name) override {
    CheckNewName(name);
    if (toy_->FindEntry(id, name) >= 0) throw fe_cannot_create;
    ToyFileSystem::Entry entry;
    entry.used = 1;
    entry.type = 128;
    entry.parent = id;
    entry.name = name;
    toy_->WriteEntry(toy_->AllocateEntry(), entry);
  }
  void MoveEntry(const char16_t* name, DirectoryObject& target, const char16_t* new_name) override {
    uint32_t index = Find(name);
    CheckNewName(new_name);
    int64_t clash = toy_->FindEntry(target.id, new_name);
    if (clash >= 0 && uint32_t(clash) != index) throw fe_cannot_rename;
    ToyFileSystem::Entry entry = toy_->ReadEntry(index);
    entry.parent = target.id;
    entry.name = new_name;
    toy_->WriteEntry(index, entry);
  }
  void SetAttributes(const char16_t* name, uint8_t attributes) override {
    uint32_t index = Find(name);
    ToyFileSystem::Entry entry = toy_->ReadEntry(index);
    entry.attributes = attributes;
    toy_->WriteEntry(index, entry);
  }

 private:
  uint32_t Find(const char16_t* name) {
    int64_t index = toy_->FindEntry(id, name);
    if (index < 0) throw fe_cannot_open;
    return uint32_t(index);
  }
  // Names the entries cannot hold are reported as the look-ups of the real drivers do.
  static void CheckNewName(const char16_t* name) {
    if (std::u16string(name).size() > ToyFileSystem::kMaxName) throw fe_not_found;
  }
  FileObject* OpenIndex(uint32_t index);

  ToyFileSystem* toy_;
};

class ToyIterator : public FileSystemDriver::IteratorObject {
 public:
  ToyIterator(ToyFileSystem* toy, uint32_t directory, uint32_t index)
      : toy_(toy), directory_(directory), index_(index), entry_(toy->ReadEntry(index)) {}

  void Next() override {
    int64_t next = toy_->NextEntry(directory_, index_ + 1);
    if (next < 0) throw fe_end_of_data;
    index_ = uint32_t(next);
    entry_ = toy_->ReadEntry(index_);
  }
  std::unique_ptr<file_identifier> GetIdentifier() override {
    return IdentifierOf(entry_.name, index_);
  }
  const char16_t* GetName() override { return entry_.name.c_str(); }
  const char16_t* GetShortName() override { return entry_.name.c_str(); }
  uint64_t GetSize() override { return entry_.size; }
  uint64_t GetAllocatedSize() override { return uint64_t(entry_.capacity) * toy_->sector_size; }
  int32_t GetType() override { return entry_.type; }
  uint64_t GetWriteTime() override { return entry_.write_time; }
  uint64_t GetCreateTime() override { return entry_.create_time; }
  uint64_t GetAccessTime() override { return entry_.write_time; }
  int32_t GetAttributes() override { return entry_.attributes; }
  bool IsHidden() override { return entry_.attributes & kHidden; }

  uint32_t index() const { return index_; }

 private:
  ToyFileSystem* toy_;
  uint32_t directory_;
  uint32_t index_;
  ToyFileSystem::Entry entry_;
};

}  // namespace

// An open file: its extent, size and times live here until Commit stores them in the entry.
class ToyFileSystem::File : public FileSystemDriver::FileObject {
 public:
  File(ToyFileSystem* toy, uint32_t index)
      : toy_(toy), index_(index), entry_(toy->ReadEntry(index)) {
    toy_->open_files[index_] = this;
  }
  ~File() override { toy_->open_files.erase(index_); }

  uint64_t GetSize() override { return entry_.size; }
  uint32_t GetSector(uint64_t position) override {
    return toy_->first_sector + entry_.first + uint32_t(position / toy_->sector_size);
  }
  void Read(void* buffer, uint64_t position, uint32_t length, uint32_t& done) override {
    done = 0;
    if (position >= entry_.size) return;
    length = uint32_t(std::min<uint64_t>(length, entry_.size - position));
    Transfer(static_cast<uint8_t*>(buffer), position, length, done, false);
  }
  void Write(const void* buffer, uint64_t position, uint32_t length, uint32_t& done) override {
    done = 0;
    Reserve(position + length);
    Transfer(static_cast<uint8_t*>(const_cast<void*>(buffer)), position, length, done, true);
    entry_.size = std::max<uint64_t>(entry_.size, position + done);
    toy_->written = true;
  }
  void SetSize(uint64_t size) override {
    Reserve(size);
    entry_.size = size;
  }
  void SetTimes(uint64_t write_time, uint64_t create_time, uint64_t) override {
    entry_.write_time = write_time;
    entry_.create_time = create_time;
  }
  void Commit() override {
    ToyFileSystem::Entry stored = toy_->ReadEntry(index_);
    stored.first = entry_.first;
    stored.capacity = entry_.capacity;
    stored.size = entry_.size;
    stored.write_time = entry_.write_time;
    stored.create_time = entry_.create_time;
    toy_->WriteEntry(index_, stored);
  }
  void Truncate() { entry_.size = 0; }

 private:
  uint64_t ClusterBytes() const { return uint64_t(kClusterSectors) * toy_->sector_size; }

  // Grows the extent to hold size bytes, moving the old clusters' blocks to the new place.
  void Reserve(uint64_t size) {
    uint64_t capacity_bytes = uint64_t(entry_.capacity) * toy_->sector_size;
    if (size <= capacity_bytes) return;
    uint64_t wanted = std::max<uint64_t>(size, 2 * capacity_bytes);
    uint32_t sectors = uint32_t((wanted + toy_->sector_size - 1) / toy_->sector_size);
    uint32_t first = toy_->AllocateSectors(sectors);
    for (uint32_t offset = 0;
         offset < entry_.capacity && offset * uint64_t(toy_->sector_size) < entry_.size;
         offset += kClusterSectors) {
      BlockRef cluster = toy_->GetBlock(entry_.first + offset, kClusterSectors, false);
      toy_->MoveBlock(cluster, first + offset);
    }
    entry_.first = first;
    entry_.capacity = sectors;
  }

  void Transfer(uint8_t* bytes, uint64_t position, uint32_t length, uint32_t& done, bool write) {
    while (done < length) {
      uint64_t at = position + done;
      uint64_t cluster = at / ClusterBytes();
      uint32_t offset = uint32_t(at % ClusterBytes());
      uint32_t piece = uint32_t(std::min<uint64_t>(length - done, ClusterBytes() - offset));
      bool whole = write && offset == 0 && piece == ClusterBytes();
      BlockRef block = toy_->GetBlock(entry_.first + uint32_t(cluster) * kClusterSectors,
                                      kClusterSectors, whole);
      if (write) {
        std::memcpy(block.data() + offset, bytes + done, piece);
        block.MarkDirty();
      } else {
        std::memcpy(bytes + done, block.data() + offset, piece);
      }
      done += piece;
    }
  }

  ToyFileSystem* toy_;
  uint32_t index_;
  ToyFileSystem::Entry entry_;
};

namespace {

FileSystemDriver::IteratorObject* ToyDirectory::IterateFirst() {
  int64_t first = toy_->NextEntry(id, 0);
  if (first < 0) throw fe_end_of_data;
  return new ToyIterator(toy_, id, uint32_t(first));
}

FileSystemDriver::IteratorObject* ToyDirectory::IterateAt(const char16_t* name) {
  return new ToyIterator(toy_, id, Find(name));
}

FileSystemDriver::IteratorObject* ToyDirectory::IterateAtId(const file_identifier& identifier) {
  uint32_t index = KeyIndex(identifier);
  if (index >= toy_->EntryCount() || !toy_->ReadEntry(index).used ||
      toy_->ReadEntry(index).parent != id) {
    throw fe_cannot_open;
  }
  return new ToyIterator(toy_, id, index);
}

FileSystemDriver::FileObject* ToyDirectory::OpenFileAt(IteratorObject& at) {
  return OpenIndex(static_cast<ToyIterator&>(at).index());
}

FileSystemDriver::FileObject* ToyDirectory::OpenIndex(uint32_t index) {
  if (index >= toy_->EntryCount()) throw fe_cannot_open;
  ToyFileSystem::Entry entry = toy_->ReadEntry(index);
  if (!entry.used || entry.type != 0) throw fe_cannot_open;
  auto open = toy_->open_files.find(index);
  if (open != toy_->open_files.end()) return open->second;
  return new ToyFileSystem::File(toy_, index);
}

FileSystemDriver::FileObject* ToyDirectory::CreateFile(const char16_t* name) {
  int64_t existing = toy_->FindEntry(id, name);
  if (existing >= 0) {
    auto* file = static_cast<ToyFileSystem::File*>(OpenIndex(uint32_t(existing)));
    file->Truncate();
    return file;
  }
  CheckNewName(name);
  ToyFileSystem::Entry entry;
  entry.used = 1;
  entry.parent = id;
  entry.name = name;
  uint32_t index = toy_->AllocateEntry();
  toy_->WriteEntry(index, entry);
  return OpenIndex(index);
}

void ToyDirectory::DeleteFile(const char16_t* name) {
  uint32_t index = Find(name);
  ToyFileSystem::Entry entry = toy_->ReadEntry(index);
  if (entry.type != 0) throw fe_cannot_delete;
  for (uint32_t offset = 0; offset < entry.capacity; offset += ToyFileSystem::kClusterSectors) {
    toy_->DiscardBlock(entry.first + offset);
  }
  entry.used = 0;
  toy_->WriteEntry(index, entry);
}

}  // namespace

bool ToyFileSystem::Format(volume_device& volume, uint32_t first, uint32_t count,
                           const std::u16string& label) {
  uint32_t size = volume.volume_sector_size();
  uint32_t data_first = 1 + kTableSectors;
  if (count < data_first + kClusterSectors) return false;
  std::vector<uint8_t> bytes(size_t(data_first) * size, 0);
  WriteSuperblock(bytes.data(), 1, data_first, data_first, label);
  uint32_t done = 0;
  return volume.transfer_sectors(kVolumeWrite, first, bytes.data(), data_first, done);
}

FileSystemDriver* ToyFileSystem::Probe(volume_device* volume, uint32_t first, uint32_t count,
                                       const uint8_t* boot_sector) {
  if (std::memcmp(boot_sector, kMagic, sizeof kMagic) != 0) return nullptr;
  return ProbeDriver<ToyFileSystem>(volume, first, count, boot_sector);
}

ToyFileSystem::ToyFileSystem(volume_device* volume, uint32_t first, uint32_t count,
                             const uint8_t* boot)
    : FileSystemDriver(volume, first, count) {
  table_first_ = LoadLe<uint32_t>(boot + 8);
  data_first_ = LoadLe<uint32_t>(boot + 16);
  next_free_ = LoadLe<uint32_t>(boot + 20);
  if (LoadLe<uint32_t>(boot + 12) != kTableSectors || next_free_ > count) throw fe_corrupted;
  for (size_t i = 0; i < kLabelUnits; ++i) {
    char16_t unit = LoadLe<uint16_t>(boot + kLabelOffset + 2 * i);
    if (!unit) break;
    label_ += unit;
  }
}

ToyFileSystem::~ToyFileSystem() {
  // Under both locks, as every write-back: another driver's eviction may be looking at our blocks.
  ScopedMutex operation(operation_lock);
  ScopedMutex cache(cache_lock);
  try {
    Flush();
  } catch (file_error) {
    // Logged by the base as it drops them.
  }
}

FileSystemDriver::DirectoryObject* ToyFileSystem::CreateDirectoryObject(uint32_t id) {
  if (id != 0 && (id > EntryCount() || ReadEntry(id - 1).type != 128 || !ReadEntry(id - 1).used)) {
    throw fe_cannot_open;
  }
  return new ToyDirectory(this, id);
}

void ToyFileSystem::GetSizes(uint64_t& total, uint64_t& free, uint64_t& available) {
  total = uint64_t(sector_count) * sector_size;
  free = available = uint64_t(sector_count - next_free_) * sector_size;
}

void ToyFileSystem::GetLabel(char16_t* buffer, uint32_t capacity) {
  size_t units = std::min<size_t>(label_.size(), capacity - 1);
  std::copy_n(label_.begin(), units, buffer);
  buffer[units] = 0;
}

int32_t ToyFileSystem::CompareIds(const file_identifier& a, const file_identifier& b) {
  uint32_t x = KeyIndex(a), y = KeyIndex(b);
  return x == y ? 0 : x < y ? -1 : 1;
}

void ToyFileSystem::TransformName(std::u16string& name) {
  for (char16_t& c : name) c = Upper(c);
}

ToyFileSystem::Entry ToyFileSystem::ReadEntry(uint32_t index) {
  uint32_t per_sector = sector_size / kEntryBytes;
  BlockRef sector = GetBlock(table_first_ + index / per_sector, 1, false);
  const uint8_t* bytes = sector.data() + (index % per_sector) * kEntryBytes;
  Entry entry;
  entry.used = bytes[0];
  entry.type = bytes[1];
  entry.attributes = bytes[2];
  uint8_t length = std::min<uint8_t>(bytes[3], kMaxName);
  entry.parent = LoadLe<uint32_t>(bytes + 4);
  entry.first = LoadLe<uint32_t>(bytes + 8);
  entry.capacity = LoadLe<uint32_t>(bytes + 12);
  entry.size = LoadLe<uint64_t>(bytes + 16);
  entry.write_time = LoadLe<uint64_t>(bytes + 24);
  entry.create_time = LoadLe<uint64_t>(bytes + 32);
  for (uint8_t i = 0; i < length; ++i) entry.name += char16_t(LoadLe<uint16_t>(bytes + 40 + 2 * i));
  return entry;
}

void ToyFileSystem::WriteEntry(uint32_t index, const Entry& entry) {
  uint32_t per_sector = sector_size / kEntryBytes;
  BlockRef sector = GetBlock(table_first_ + index / per_sector, 1, false);
  uint8_t* bytes = sector.data() + (index % per_sector) * kEntryBytes;
  std::memset(bytes, 0, kEntryBytes);
  bytes[0] = entry.used;
  bytes[1] = entry.type;
  bytes[2] = entry.attributes;
  bytes[3] = uint8_t(entry.name.size());
  StoreLe<uint32_t>(bytes + 4, entry.parent);
  StoreLe<uint32_t>(bytes + 8, entry.first);
  StoreLe<uint32_t>(bytes + 12, entry.capacity);
  StoreLe<uint64_t>(bytes + 16, entry.size);
  StoreLe<uint64_t>(bytes + 24, entry.write_time);
  StoreLe<uint64_t>(bytes + 32, entry.create_time);
  for (size_t i = 0; i < entry.name.size(); ++i)
    StoreLe<uint16_t>(bytes + 40 + 2 * i, entry.name[i]);
  sector.MarkDirty();
  written = true;
}

int64_t ToyFileSystem::FindEntry(uint32_t directory, const std::u16string& name) {
  for (int64_t index = NextEntry(directory, 0); index >= 0;
       index = NextEntry(directory, uint32_t(index) + 1)) {
    if (SameName(ReadEntry(uint32_t(index)).name, name)) return index;
  }
  return -1;
}

int64_t ToyFileSystem::NextEntry(uint32_t directory, uint32_t index) {
  for (; index < EntryCount(); ++index) {
    Entry entry = ReadEntry(index);
    if (entry.used && entry.parent == directory) return index;
  }
  return -1;
}

uint32_t ToyFileSystem::AllocateEntry() {
  for (uint32_t index = 0; index < EntryCount(); ++index) {
    if (!ReadEntry(index).used) return index;
  }
  throw fe_disk_full;
}

uint32_t ToyFileSystem::AllocateSectors(uint32_t& sectors) {
  sectors = (sectors + kClusterSectors - 1) / kClusterSectors * kClusterSectors;
  if (uint64_t(next_free_) + sectors > sector_count) throw fe_disk_full;
  uint32_t first = next_free_;
  next_free_ += sectors;
  BlockRef super = GetBlock(0, 1, false);
  StoreLe<uint32_t>(super.data() + 20, next_free_);
  super.MarkDirty();
  return first;
}

}  // namespace vtest
