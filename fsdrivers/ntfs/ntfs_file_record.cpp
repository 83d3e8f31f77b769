// The file object's records, finding and opening attributes, closing and removing them, and the
// deletion of an unlinked file.
#include "fsdrivers/ntfs/ntfs_file_record.h"

#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_headers.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

BaseFileRecordImpl::BaseFileRecordImpl(NTFSDriver& volume, uint64_t number, uint8_t* record,
                                       bool check)
    : BaseFileRecordImpl(volume, *volume.mft, number, record, check) {}

BaseFileRecordImpl::BaseFileRecordImpl(NTFSDriver& volume, Mft& mft, uint64_t number,
                                       uint8_t* record, bool check)
    : volume_(volume), mft_(mft), number_(number) {
  base_ = record ? record : mft_.Load(number);
  if (!check) return;
  const bool has_name = FindHeader(base_, kFileName, 0, {}, nullptr) != nullptr ||
                        FindHeader(base_, kAttributeList, 0, u"", nullptr) != nullptr;
  if (U16(base_, kRecLinkCount) == 0 || !has_name) {
    mft_.Release(number);
    throw fe_corrupted;
  }
}

BaseFileRecordImpl::~BaseFileRecordImpl() {
  if (owner_ && U16(base_, kRecLinkCount) == 0) {
    try {
      DeleteFileContents();
    } catch (...) {
      // What could not be freed stays allocated: lost space, never a shared cluster.
    }
  }
  ReleaseRecords();
}

void BaseFileRecordImpl::ReleaseRecords() {
  // Attribute objects may close their next extents through this object while they go.
  std::map<uint8_t*, OpenEntry> open;
  open.swap(open_);
  open.clear();
  for (auto& [number, record] : extensions_) mft_.Release(number);
  extensions_.clear();
  if (base_) mft_.Release(number_);
  base_ = nullptr;
}

uint64_t BaseFileRecordImpl::GetReference() const {
  return MakeReference(number_, U16(base_, kRecSequence));
}

BaseFileRecord* BaseFileRecordImpl::Acquire() {
  owner_ = 1;
  return this;
}

uint32_t BaseFileRecordImpl::MaxAttributeSpace() const {
  const uint32_t size = volume_.record_size;
  return size - 56 - 8 * ((2 * (size / volume_.sector_size) + 7) / 8);
}

void BaseFileRecordImpl::WriteRecord(uint64_t number) { mft_.Write(number); }

void BaseFileRecordImpl::Flush() {
  WriteRecord(number_);
  for (auto& [number, record] : extensions_) WriteRecord(number);
}

uint8_t* BaseFileRecordImpl::RecordBytes(uint64_t number) const {
  if (number == number_) return base_;
  auto found = extensions_.find(number);
  return found == extensions_.end() ? nullptr : found->second;
}

uint8_t* BaseFileRecordImpl::RecordOf(const uint8_t* header, uint64_t& number) const {
  const uint32_t size = volume_.record_size;
  if (header >= base_ && header < base_ + size) {
    number = number_;
    return base_;
  }
  for (auto& [n, record] : extensions_) {
    if (header >= record && header < record + size) {
      number = n;
      return record;
    }
  }
  throw fe_corrupted;
}

uint8_t* BaseFileRecordImpl::FindHeader(uint8_t* record, uint32_t type, uint64_t lowest_vcn,
                                        std::u16string_view name, const uint16_t* instance) const {
  // A null name data pointer matches any name (used for "has a $FILE_NAME").
  const bool any_name = name.data() == nullptr;
  for (uint8_t* header = FirstHeader(record); !IsEndMarker(header); header = NextHeader(header)) {
    const uint32_t here = HeaderType(header);
    if (here < type) continue;
    if (here > type) break;
    if (HeaderLowestVcn(header) != lowest_vcn) continue;
    if (instance && HeaderInstance(header) != *instance) continue;
    if (any_name || HeaderNameIs(header, name)) return header;
  }
  return nullptr;
}

uint8_t* BaseFileRecordImpl::LoadExtension(uint64_t reference) {
  const uint64_t number = RecordNumberOf(reference);
  if (number == number_) return base_;
  auto found = extensions_.find(number);
  if (found != extensions_.end()) return found->second;
  uint8_t* record = mft_.Load(number);
  extensions_[number] = record;
  return record;
}

Attribute* BaseFileRecordImpl::OpenHeader(uint8_t* header) {
  auto found = open_.find(header);
  if (found != open_.end()) {
    ++found->second.open_count;
    return found->second.attribute.get();
  }
  std::unique_ptr<Attribute> attribute;
  try {
    attribute = MakeAttribute(volume_, *this, header);
  } catch (const std::bad_alloc&) {
    throw fe_no_memory;
  }
  OpenEntry& entry = open_[header];
  entry.open_count = 1;
  entry.attribute = std::move(attribute);
  return entry.attribute.get();
}

bool BaseFileRecordImpl::HasList() {
  return FindHeader(base_, kAttributeList, 0, u"", nullptr) != nullptr;
}

void BaseFileRecordImpl::EnsureList() {
  if (list_.empty() && HasList()) LoadList();
}

Attribute* BaseFileRecordImpl::OpenAttribute(uint32_t type, uint64_t lowest_vcn,
                                             std::u16string_view name) {
  if (!HasList()) {
    uint8_t* header = FindHeader(base_, type, lowest_vcn, name, nullptr);
    return header ? OpenHeader(header) : nullptr;
  }
  EnsureList();
  auto of_type = list_.find(type);
  if (of_type == list_.end()) return nullptr;
  for (const auto& entry : of_type->second) {
    if (entry->lowest_vcn != lowest_vcn || entry->name != name) continue;
    uint8_t* record = LoadExtension(entry->reference);
    uint8_t* header = FindHeader(record, type, lowest_vcn, name, &entry->instance);
    return header ? OpenHeader(header) : nullptr;
  }
  return nullptr;
}

AttributeListEntry* BaseFileRecordImpl::FindListEntry(const uint8_t* header) {
  uint64_t number = 0;
  RecordOf(header, number);
  auto of_type = list_.find(HeaderType(header));
  if (of_type == list_.end()) return nullptr;
  for (auto& entry : of_type->second) {
    if (RecordNumberOf(entry->reference) == number && entry->instance == HeaderInstance(header) &&
        entry->lowest_vcn == HeaderLowestVcn(header) && HeaderNameIs(header, entry->name)) {
      return entry.get();
    }
  }
  return nullptr;
}

Attribute* BaseFileRecordImpl::NextAttribute(Attribute* after) {
  if (!HasList()) {
    uint8_t* header = after ? NextHeader(after->GetHeader()) : FirstHeader(base_);
    return IsEndMarker(header) ? nullptr : OpenHeader(header);
  }
  EnsureList();
  const AttributeListEntry* current = after ? FindListEntry(after->GetHeader()) : nullptr;
  bool passed = current == nullptr;
  for (auto& [type, entries] : list_) {
    for (auto& entry : entries) {
      if (!passed) {
        passed = entry.get() == current;
        continue;
      }
      uint8_t* record = LoadExtension(entry->reference);
      uint8_t* header =
          FindHeader(record, entry->type, entry->lowest_vcn, entry->name, &entry->instance);
      if (header) return OpenHeader(header);
    }
  }
  return nullptr;
}

void BaseFileRecordImpl::CloseAttribute(Attribute* attribute) {
  if (!attribute) return;
  auto found = open_.find(attribute->GetHeader());
  if (found == open_.end() || found->second.attribute.get() != attribute) {
    found = open_.begin();
    while (found != open_.end() && found->second.attribute.get() != attribute) ++found;
    if (found == open_.end()) return;
  }
  if (--found->second.open_count != 0) return;
  if (found->second.remove_on_close) {
    RemoveHeaderNow(found->first);
    return;
  }
  std::unique_ptr<Attribute> closing = std::move(found->second.attribute);
  open_.erase(found);
}

Attribute* BaseFileRecordImpl::RemoveAttribute(Attribute* attribute, bool only_if_unshared) {
  auto found = open_.find(attribute->GetHeader());
  if (found == open_.end()) return attribute;
  if (only_if_unshared && found->second.open_count > 1) return attribute;
  found->second.remove_on_close = 1;
  CloseAttribute(attribute);
  return nullptr;
}

Attribute* BaseFileRecordImpl::DeleteAttribute(Attribute* attribute, bool only_if_unshared) {
  const bool is_name = HeaderType(attribute->GetHeader()) == kFileName;
  Attribute* kept = RemoveAttribute(attribute, only_if_unshared);
  if (!kept && is_name) ChangeLinkCount(-1);
  return kept;
}

void BaseFileRecordImpl::ChangeLinkCount(int delta) {
  Put16(base_, kRecLinkCount, static_cast<uint16_t>(U16(base_, kRecLinkCount) + delta));
  WriteRecord(number_);
}

void BaseFileRecordImpl::RemoveHeaderNow(uint8_t* header) {
  {
    auto found = open_.find(header);
    if (found != open_.end()) {
      std::unique_ptr<Attribute> closing = std::move(found->second.attribute);
      open_.erase(found);
    }
  }
  EnsureList();
  UnlistHeader(header);
  if (IsNonResident(header)) FreeClustersOf(header);
  uint64_t number = 0;
  uint8_t* record = RecordOf(header, number);
  CutHeader(number, record, header);
  SaveList();
  if (number != number_ && IsEndMarker(FirstHeader(record))) {
    FreeExtensionRecord(MakeReference(number, U16(record, kRecSequence)));
  } else {
    WriteRecord(number);
  }
}

void BaseFileRecordImpl::FreeClustersOf(const uint8_t* header) {
  const uint64_t clusters = volume_.total_sectors / volume_.sectors_per_cluster;
  BitRuns runs;
  try {
    resizer::RunlistReader reader(header, static_cast<uint32_t>(clusters));
    resizer::Run run;
    while (reader.Next(run)) {
      if (run.lcn != resizer::kSparseRun) {
        runs.push_back({static_cast<uint64_t>(run.lcn), static_cast<uint32_t>(run.length)});
      }
    }
  } catch (const file_error&) {
    throw;
  } catch (...) {
    throw fe_corrupted;
  }
  volume_.cluster_allocator->Free(runs);
}

void BaseFileRecordImpl::DeleteFileContents() {
  EnsureList();
  for (auto& [type, entries] : list_) {
    for (auto& entry : entries) LoadExtension(entry->reference);
  }
  std::vector<uint64_t> records{number_};
  for (auto& [number, record] : extensions_) records.push_back(number);
  for (uint64_t number : records) {
    uint8_t* record = RecordBytes(number);
    for (uint8_t* header = FirstHeader(record); !IsEndMarker(header); header = NextHeader(header)) {
      if (IsNonResident(header)) FreeClustersOf(header);
    }
  }
  for (uint64_t number : records) {
    mft_.FreeRecord(MakeReference(number, U16(RecordBytes(number), kRecSequence)));
  }
}

}  // namespace ntfs
