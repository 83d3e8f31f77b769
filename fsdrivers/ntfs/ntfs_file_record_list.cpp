// The attribute list of a file: loading, building from the records, keeping it in step with the
// headers and saving it.
#include <algorithm>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_headers.h"
#include "fsdrivers/ntfs/ntfs_holders.h"
#include "fsdrivers/ntfs/ntfs_mft.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

constexpr uint32_t kMaxListBytes = 0x40000;
constexpr uint32_t kListNameOffsetValue = 26;
// Making room for the list may move headers and so change the list: it is sized until stable.
constexpr int kSizingRounds = 4;

uint32_t EntryBytes(const AttributeListEntry& entry) {
  return RoundUp8(kListNameOffsetValue + 2 * static_cast<uint32_t>(entry.name.size()));
}

}  // namespace

void BaseFileRecordImpl::LoadList() {
  list_.clear();
  uint8_t* header = FindHeader(base_, kAttributeList, 0, u"", nullptr);
  if (!header) return;
  AttributeHolder attribute(OpenHeader(header), this);
  const uint64_t size = attribute->GetSize();
  if (size < 1 || size > kMaxListBytes) throw fe_corrupted;
  std::vector<uint8_t> value(size);
  if (attribute->Read(0, static_cast<uint32_t>(size), value.data()) != size) throw fe_read;
  AttributeList loaded;
  for (uint32_t offset = 0; offset + kListMinimumEntry <= size;) {
    const uint8_t* p = value.data() + offset;
    const uint32_t type = U32(p, kListType);
    if (type == kEndMarker) break;
    const uint32_t length = U16(p, kListLength);
    const uint32_t name_units = p[kListNameLength];
    const uint32_t name_offset = p[kListNameOffset];
    if (length < kListMinimumEntry || offset + length > size ||
        name_offset + 2 * name_units > length) {
      throw fe_corrupted;
    }
    auto entry = std::make_unique<AttributeListEntry>();
    entry->type = type;
    entry->name = ReadName(p + name_offset, name_units);
    entry->lowest_vcn = U64(p, kListLowestVcn);
    entry->reference = U64(p, kListReference);
    entry->instance = U16(p, kListAttributeId);
    loaded[type].push_back(std::move(entry));
    offset += length;
  }
  list_ = std::move(loaded);
}

void BaseFileRecordImpl::ListHeader(uint64_t record_number, const uint8_t* header) {
  if (HeaderType(header) == kAttributeList) return;
  auto entry = std::make_unique<AttributeListEntry>();
  entry->type = HeaderType(header);
  entry->name = HeaderName(header);
  entry->lowest_vcn = HeaderLowestVcn(header);
  entry->reference = MakeReference(record_number, U16(RecordBytes(record_number), kRecSequence));
  entry->instance = HeaderInstance(header);
  list_[entry->type].push_back(std::move(entry));
}

void BaseFileRecordImpl::UnlistHeader(const uint8_t* header) {
  AttributeListEntry* entry = FindListEntry(header);
  if (!entry) return;
  auto& entries = list_[entry->type];
  std::erase_if(entries, [entry](const auto& e) { return e.get() == entry; });
  if (entries.empty()) list_.erase(HeaderType(header));
}

void BaseFileRecordImpl::BuildList() {
  list_.clear();
  std::vector<uint64_t> records{number_};
  for (auto& [number, record] : extensions_) records.push_back(number);
  for (uint64_t number : records) {
    for (uint8_t* header = FirstHeader(RecordBytes(number)); !IsEndMarker(header);
         header = NextHeader(header)) {
      ListHeader(number, header);
    }
  }
}

std::vector<uint8_t> BaseFileRecordImpl::SerialiseList() const {
  std::vector<const AttributeListEntry*> ordered;
  for (auto& [type, entries] : list_) {
    for (auto& entry : entries) ordered.push_back(entry.get());
  }
  std::stable_sort(ordered.begin(), ordered.end(), [this](const auto* a, const auto* b) {
    if (a->type != b->type) return a->type < b->type;
    const int names = CompareNames(volume_, a->name, b->name);
    if (names != 0) return names < 0;
    return a->lowest_vcn < b->lowest_vcn;
  });
  std::vector<uint8_t> value;
  for (const AttributeListEntry* entry : ordered) {
    std::vector<uint8_t> bytes(EntryBytes(*entry));
    uint8_t* p = bytes.data();
    Put32(p, kListType, entry->type);
    Put16(p, kListLength, static_cast<uint16_t>(bytes.size()));
    p[kListNameLength] = static_cast<uint8_t>(entry->name.size());
    p[kListNameOffset] = kListNameOffsetValue;
    Put64(p, kListLowestVcn, entry->lowest_vcn);
    Put64(p, kListReference, entry->reference);
    Put16(p, kListAttributeId, entry->instance);
    for (size_t i = 0; i < entry->name.size(); ++i) {
      Put16(p, static_cast<uint32_t>(kListNameOffsetValue + 2 * i), entry->name[i]);
    }
    value.insert(value.end(), bytes.begin(), bytes.end());
  }
  return value;
}

void BaseFileRecordImpl::SaveList() {
  if (saving_list_ || list_.empty()) return;
  saving_list_ = 1;
  try {
    uint8_t* header = FindHeader(base_, kAttributeList, 0, u"", nullptr);
    if (!header) {
      std::vector<uint8_t> fresh(RoundUp8(kResidentHeader));
      Put32(fresh.data(), kAttrType, kAttributeList);
      Put32(fresh.data(), kAttrLength, static_cast<uint32_t>(fresh.size()));
      Put16(fresh.data(), kAttrNameOffset, kResidentHeader);
      Put16(fresh.data(), kAttrValueOffset, kResidentHeader);
      header = InsertHeader(number_, base_, fresh.data());
    }
    AttributeHolder attribute(OpenHeader(header), this);
    for (int round = 0; round < kSizingRounds; ++round) {
      const size_t wanted = SerialiseList().size();
      if (attribute->SetSize(wanted, true) < wanted) throw fe_disk_full;
      if (SerialiseList().size() == wanted) break;
    }
    const std::vector<uint8_t> value = SerialiseList();
    if (attribute->Write(0, static_cast<uint32_t>(value.size()), value.data()) != value.size()) {
      throw fe_write;
    }
  } catch (...) {
    saving_list_ = 0;
    throw;
  }
  saving_list_ = 0;
}

}  // namespace ntfs
