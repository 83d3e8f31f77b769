// Placing headers in a file's records: inserting in sorted order, resizing, and making room by
// converting a header to non-resident, moving one out or splitting the record.
#include <algorithm>
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_headers.h"
#include "fsdrivers/ntfs/ntfs_mft.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

// How often an insert makes room before it gives up.
constexpr int kRoomAttempts = 8;
// Of the longest headers of a full record, so many are considered for leaving it.
constexpr size_t kRoomCandidates = 3;
// Types up to this one never leave the base record, so a split never moves them.
constexpr uint32_t kLastBaseOnlyType = kAttributeList;

uint16_t TakeInstance(uint8_t* record) {
  const uint16_t instance = U16(record, kRecNextAttributeId);
  Put16(record, kRecNextAttributeId, static_cast<uint16_t>(instance + 1));
  return instance;
}

uint8_t* EndMarkerOf(uint8_t* record) {
  uint8_t* header = FirstHeader(record);
  while (!IsEndMarker(header)) header = NextHeader(header);
  return header;
}

}  // namespace

void BaseFileRecordImpl::ShiftTail(uint8_t* record, uint8_t* at, int64_t delta) {
  uint8_t* end = record + BytesInUse(record);
  std::memmove(at + delta, at, static_cast<size_t>(end - at));
  Put32(record, kRecUsedSize, static_cast<uint32_t>(BytesInUse(record) + delta));
  std::vector<uint8_t*> moved;
  for (auto& [header, entry] : open_) {
    if (header >= at && header < end) moved.push_back(header);
  }
  // Re-keyed from the far end so that no new key meets an old one still waiting.
  if (delta > 0) std::reverse(moved.begin(), moved.end());
  for (uint8_t* header : moved) RepointOpen(header, header + delta);
}

void BaseFileRecordImpl::RepointOpen(uint8_t* old_header, uint8_t* new_header) {
  auto node = open_.extract(old_header);
  if (node.empty()) return;
  node.key() = new_header;
  Attribute* attribute = node.mapped().attribute.get();
  open_.insert(std::move(node));
  attribute->Relocate(new_header);
}

void BaseFileRecordImpl::CutHeader(uint64_t, uint8_t* record, uint8_t* header) {
  const uint32_t length = HeaderLength(header);
  ShiftTail(record, header + length, -static_cast<int64_t>(length));
}

uint8_t* BaseFileRecordImpl::SortedPlace(uint8_t* record, const uint8_t* header) {
  const uint32_t type = HeaderType(header);
  const std::u16string name = HeaderName(header);
  uint8_t* place = FirstHeader(record);
  for (; !IsEndMarker(place); place = NextHeader(place)) {
    const uint32_t here = HeaderType(place);
    if (here > type) break;
    if (here == type && CompareNames(volume_, HeaderName(place), name) >= 0) break;
  }
  return place;
}

uint8_t* BaseFileRecordImpl::InsertPlain(uint64_t number, uint8_t* record, uint8_t* at,
                                         const uint8_t* header) {
  const uint32_t length = HeaderLength(header);
  ShiftTail(record, at, length);
  std::memcpy(at, header, length);
  Put16(at, kAttrId, TakeInstance(record));
  WriteRecord(number);
  return at;
}

uint8_t* BaseFileRecordImpl::InsertHeader(uint64_t number, uint8_t* record, const uint8_t* header) {
  const uint32_t length = HeaderLength(header);
  for (int attempt = 0; attempt < kRoomAttempts; ++attempt) {
    if (BytesFree(record) >= length) {
      return InsertPlain(number, record, SortedPlace(record, header), header);
    }
    MakeRoom(number, record, nullptr, length);
  }
  throw fe_disk_full;
}

Attribute* BaseFileRecordImpl::NewAttribute(uint32_t type, std::u16string_view name,
                                            bool keep_resident) {
  const uint8_t* definition = volume_.AttrDefEntry(type);
  if (!definition) throw fe_not_supported;
  const uint64_t minimum = U64(definition, NTFSDriver::kAttrDefMinimumSize);
  const auto name_bytes = static_cast<uint32_t>(2 * name.size());
  if (minimum > volume_.record_size) throw fe_not_supported;
  std::vector<uint8_t> header(
      RoundUp8(kResidentHeader + name_bytes + static_cast<uint32_t>(minimum)));
  Put32(header.data(), kAttrType, type);
  Put32(header.data(), kAttrLength, static_cast<uint32_t>(header.size()));
  header[kAttrNameLength] = static_cast<uint8_t>(name.size());
  Put16(header.data(), kAttrNameOffset, kResidentHeader);
  Put32(header.data(), kAttrValueLength, static_cast<uint32_t>(minimum));
  Put16(header.data(), kAttrValueOffset, static_cast<uint16_t>(kResidentHeader + name_bytes));
  for (size_t i = 0; i < name.size(); ++i) {
    Put16(header.data(), static_cast<uint32_t>(kResidentHeader + 2 * i), name[i]);
  }
  EnsureList();
  uint8_t* placed = InsertHeader(number_, base_, header.data());
  // Opened first, so that the moves below carry the object along with its header.
  Attribute* attribute = OpenHeader(placed);
  if (!list_.empty()) {
    ListHeader(number_, placed);
    SaveList();
  }
  const bool must_stay =
      (U32(definition, NTFSDriver::kAttrDefFlags) & NTFSDriver::kAttrDefResident) != 0;
  if (!keep_resident && !must_stay) {
    uint64_t number = 0;
    uint8_t* record = RecordOf(attribute->GetHeader(), number);
    MakeNonResident(number, record, attribute->GetHeader());
  }
  return attribute;
}

Attribute* BaseFileRecordImpl::CreateAttribute(uint32_t type, std::u16string_view name,
                                               bool keep_resident) {
  Attribute* attribute = NewAttribute(type, name, keep_resident);
  if (type == kFileName) {
    attribute->MarkIndexed();
    ChangeLinkCount(+1);
  }
  return attribute;
}

bool BaseFileRecordImpl::IsMovable(const uint8_t* header) {
  uint64_t number = 0;
  return IsMovableIn(RecordOf(header, number), header);
}

bool BaseFileRecordImpl::IsMovableIn(const uint8_t*, const uint8_t* header) {
  return HeaderLength(header) >= volume_.record_size * 5 / 16 ||
         HeaderType(header) == kAttributeList;
}

void BaseFileRecordImpl::MakeRoom(uint64_t number, uint8_t* record, uint8_t* header,
                                  uint32_t needed) {
  std::vector<uint8_t*> headers;
  for (uint8_t* h = FirstHeader(record); !IsEndMarker(h); h = NextHeader(h)) headers.push_back(h);
  std::stable_sort(headers.begin(), headers.end(), [](const uint8_t* a, const uint8_t* b) {
    return HeaderLength(a) > HeaderLength(b);
  });
  headers.resize(std::min(headers.size(), kRoomCandidates));
  for (uint8_t* candidate : headers) {
    if (!IsMovableIn(record, candidate)) continue;
    if (!IsNonResident(candidate)) {
      const uint8_t* definition = volume_.AttrDefEntry(HeaderType(candidate));
      if (definition &&
          (U32(definition, NTFSDriver::kAttrDefFlags) & NTFSDriver::kAttrDefResident) == 0) {
        MakeNonResident(number, record, candidate);
        return;
      }
    } else if (HeaderType(candidate) != kAttributeList) {
      MoveAttributeOut(number, record, candidate);
      return;
    }
  }
  SplitRecord(number, record, header, needed);
}

uint8_t* BaseFileRecordImpl::MakeNonResident(uint64_t number, uint8_t* record, uint8_t* header) {
  const std::vector<uint8_t> fresh = volume_.MakeNonResidentHeader(header);
  const uint32_t old_length = HeaderLength(header);
  const auto new_length = static_cast<uint32_t>(fresh.size());
  if (new_length > old_length && new_length - old_length > BytesFree(record)) {
    auto node = open_.extract(header);
    EnsureList();
    UnlistHeader(header);
    CutHeader(number, record, header);
    uint8_t* placed = nullptr;
    try {
      placed = InsertHeader(number, record, fresh.data());
    } catch (const file_error&) {
      throw fe_disk_full;
    }
    if (!list_.empty()) {
      ListHeader(number, placed);
      SaveList();
    }
    if (!node.empty()) {
      node.key() = placed;
      Attribute* attribute = node.mapped().attribute.get();
      open_.insert(std::move(node));
      attribute->Relocate(placed);
    }
    return placed;
  }
  ShiftTail(record, header + old_length, static_cast<int64_t>(new_length) - old_length);
  std::memcpy(header, fresh.data(), new_length);
  WriteRecord(number);
  auto open = open_.find(header);
  if (open != open_.end()) open->second.attribute->Relocate(header);
  return header;
}

void BaseFileRecordImpl::MoveAttributeOut(uint64_t number, uint8_t* record, uint8_t* header) {
  EnsureList();
  uint64_t reference = 0;
  uint8_t* extension = AllocateExtensionRecord(reference);
  const uint64_t extension_number = RecordNumberOf(reference);
  uint8_t* placed = nullptr;
  try {
    placed = InsertPlain(extension_number, extension, EndMarkerOf(extension), header);
  } catch (...) {
    FreeExtensionRecord(reference);
    throw;
  }
  auto node = open_.extract(header);
  UnlistHeader(header);
  CutHeader(number, record, header);
  WriteRecord(number);
  if (list_.empty()) {
    BuildList();
  } else {
    ListHeader(extension_number, placed);
  }
  if (!node.empty()) {
    node.key() = placed;
    Attribute* attribute = node.mapped().attribute.get();
    open_.insert(std::move(node));
    attribute->Relocate(placed);
  }
  SaveList();
}

void BaseFileRecordImpl::SplitRecord(uint64_t number, uint8_t* record, uint8_t* header,
                                     uint32_t needed) {
  EnsureList();
  uint32_t extra = 0;
  if (list_.empty()) {
    BuildList();
    extra = static_cast<uint32_t>(SerialiseList().size()) + kResidentHeader;
  }
  const uint32_t total = BytesInUse(record) + extra;
  const uint32_t threshold = std::min(total - 8, (needed + total + 48) / 2);
  uint8_t* first = FirstHeader(record);
  uint8_t* split = nullptr;
  for (uint8_t* h = first; !IsEndMarker(h); h = NextHeader(h)) {
    uint32_t end = static_cast<uint32_t>(h - record) + HeaderLength(h);
    if (h != first) end += extra;
    if (header && h >= header) end += needed;
    if (h != first && HeaderType(h) > kLastBaseOnlyType && end >= threshold) {
      split = h;
      break;
    }
  }
  if (!split) throw fe_no_memory;
  uint64_t reference = 0;
  uint8_t* extension = AllocateExtensionRecord(reference);
  const uint64_t extension_number = RecordNumberOf(reference);
  uint8_t* at = FirstHeader(extension);
  uint16_t instance = 0;
  std::vector<std::pair<uint8_t*, uint8_t*>> moves;
  for (uint8_t* h = split; !IsEndMarker(h); h = NextHeader(h)) {
    const uint32_t length = HeaderLength(h);
    if (AttributeListEntry* entry = FindListEntry(h)) {
      entry->reference = reference;
      entry->instance = instance;
    }
    std::memcpy(at, h, length);
    Put16(at, kAttrId, instance++);
    moves.emplace_back(h, at);
    at += length;
  }
  Put32(at, 0, kEndMarker);
  Put32(at, 4, 0);
  Put32(extension, kRecUsedSize, static_cast<uint32_t>(at - extension) + 8);
  Put16(extension, kRecNextAttributeId, instance);
  WriteRecord(extension_number);
  Put32(split, 0, kEndMarker);
  Put32(split, 4, 0);
  Put32(record, kRecUsedSize, static_cast<uint32_t>(split - record) + 8);
  for (auto& [from, to] : moves) RepointOpen(from, to);
  WriteRecord(number);
  SaveList();
}

std::vector<uint8_t*> BaseFileRecordImpl::MoveAttributesToNewRecord(
    const std::vector<const uint8_t*>& headers) {
  EnsureList();
  uint64_t reference = 0;
  uint8_t* extension = AllocateExtensionRecord(reference);
  const uint64_t extension_number = RecordNumberOf(reference);
  std::vector<uint8_t*> placed;
  try {
    for (const uint8_t* header : headers) {
      if (BytesFree(extension) < HeaderLength(header)) throw fe_disk_full;
      placed.push_back(InsertPlain(extension_number, extension, EndMarkerOf(extension), header));
    }
    if (list_.empty()) {
      BuildList();
    } else {
      for (uint8_t* header : placed) ListHeader(extension_number, header);
    }
    SaveList();
  } catch (...) {
    for (auto& [type, entries] : list_) {
      std::erase_if(entries, [&](const auto& entry) {
        return RecordNumberOf(entry->reference) == extension_number;
      });
    }
    std::erase_if(list_, [](const auto& item) { return item.second.empty(); });
    FreeExtensionRecord(reference);
    throw;
  }
  return placed;
}

bool BaseFileRecordImpl::ResizeAttribute(uint8_t* header, uint32_t new_length,
                                         bool allow_rearrange) {
  uint64_t number = 0;
  uint8_t* record = RecordOf(header, number);
  const uint32_t old_length = HeaderLength(header);
  const int64_t delta = static_cast<int64_t>(new_length) - old_length;
  if (delta <= 0 || BytesFree(record) >= delta) {
    ShiftTail(record, header + old_length, delta);
    Put32(header, kAttrLength, new_length);
    return true;
  }
  if (!allow_rearrange) throw fe_disk_full;
  MakeRoom(number, record, header, static_cast<uint32_t>(delta));
  return false;
}

uint8_t* BaseFileRecordImpl::AllocateExtensionRecord(uint64_t& reference) {
  uint8_t* record = mft_.Allocate(reference, nullptr);
  Put64(record, kRecBaseReference, GetReference());
  extensions_[RecordNumberOf(reference)] = record;
  return record;
}

void BaseFileRecordImpl::FreeExtensionRecord(uint64_t reference) {
  const uint64_t number = RecordNumberOf(reference);
  mft_.FreeRecord(reference);
  extensions_.erase(number);
  mft_.Release(number);
}

}  // namespace ntfs
