#include "fsproc/ntfs/ntfs_attribute_enumerator.h"

#include <algorithm>
#include <cstring>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

[[noreturn]] void ListCorrupted() { throw Error(kAttributeListCorrupted); }

}  // namespace

AttributeEnumerator::AttributeEnumerator(NTFSProcessor& owner)
    : owner_(owner), base_(owner), extension_(owner) {}

void AttributeEnumerator::Open(uint32_t base, const uint8_t* image) {
  list_.clear();
  listSectors_ = 0;
  extension_.Invalidate();
  base_.Read(base, image);
  if (!base_.InUse() || U64(base_.Data(), kRecBaseReference) != 0) {
    throw Error(kInvalidFileReference);
  }
  const uint8_t* attribute = base_.FindAttr(kAttributeList);
  if (!attribute) return;
  uint32_t length = 0;
  if (AttributeIsNonResident(attribute)) {
    ReadNonResidentList(attribute);
    length = static_cast<uint32_t>(list_.size());
  } else {
    const uint8_t* value = ResidentValue(attribute, &length);
    list_.assign(value, value + length);
  }
  ValidateList(list_.data(), length, owner_.recordCount, base, base_.Sequence());
  if (listSectors_ != 0) {
    bool anyLater = false;
    for (uint32_t at = 0; at < length; at += U16(list_.data(), at + kListLength)) {
      anyLater |= U64(list_.data(), at + kListLowestVcn) != 0;
    }
    if (!anyLater) listSectors_ = 0;
  }
}

std::vector<uint32_t> AttributeEnumerator::ListedRecords() const {
  std::vector<uint32_t> records;
  const auto length = static_cast<uint32_t>(list_.size());
  for (uint32_t at = 0; at < length; at += U16(list_.data(), at + kListLength)) {
    const auto record = static_cast<uint32_t>(U64(list_.data(), at + kListReference));
    if (record != base_.Number()) records.push_back(record);
  }
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}

void AttributeEnumerator::ReadNonResidentList(const uint8_t* attribute) {
  if (U16(attribute, kAttrFlags) & (kAttrCompressionMask | kAttrSparse)) ListCorrupted();
  const uint64_t size = U64(attribute, kAttrDataSize);
  if (size == 0 || size > kMaxAttributeListBytes) ListCorrupted();
  const uint32_t spc = owner_.blockSectors;
  const uint64_t sectors = (size + kSector - 1) / kSector;
  AlignedSectors buffer(kSector, sectors * kSector);
  RunlistReader reader(attribute, owner_.blockCount);
  uint64_t done = 0;
  Run run;
  while (done < sectors && reader.Next(run)) {
    if (run.lcn == kSparseRun) ListCorrupted();
    const uint64_t count = std::min<uint64_t>(sectors - done, run.length * spc);
    owner_.ReadSectors(static_cast<uint32_t>(run.lcn * spc), static_cast<uint32_t>(count),
                       buffer.data() + done * kSector);
    done += count;
  }
  if (done < sectors) ListCorrupted();
  list_.assign(buffer.data(), buffer.data() + size);
  listSectors_ = static_cast<uint32_t>(sectors);
}

void AttributeEnumerator::ValidateList(const uint8_t* list, uint32_t length, uint32_t recordCount,
                                       uint32_t baseNumber, uint16_t baseSequence) {
  uint32_t previousType = 0;
  for (uint32_t at = 0; at < length;) {
    const uint32_t rest = length - at;
    if (rest < kListMinimumEntry) ListCorrupted();
    const uint8_t* entry = list + at;
    const uint32_t entryLength = U16(entry, kListLength);
    if (entryLength < kListMinimumEntry || entryLength > rest) ListCorrupted();
    const uint32_t nameLength = U8(entry, kListNameLength);
    const uint32_t nameOffset = U8(entry, kListNameOffset);
    if (nameLength && (nameOffset < kListMinimumEntry || nameOffset + 2 * nameLength > entryLength))
      ListCorrupted();
    const uint32_t type = U32(entry, kListType);
    if (type < previousType) ListCorrupted();
    previousType = type;
    const uint64_t reference = U64(entry, kListReference);
    const uint64_t record = reference & 0xFFFFFFFFFFFF;
    if (record >> 32 != 0 || record >= recordCount) ListCorrupted();
    if (record == baseNumber && (reference >> 48) != baseSequence) {
      throw Error(kInvalidFileReference);
    }
    at += entryLength;
  }
}

uint8_t* AttributeEnumerator::AttributeOfEntry(const uint8_t* entry) {
  const uint64_t reference = U64(entry, kListReference);
  const auto record = static_cast<uint32_t>(reference);
  FileRecord& holder = record == base_.Number() ? base_ : extension_;
  holder.Read(record);
  if (!holder.InUse() || holder.Sequence() != (reference >> 48)) {
    throw Error(kInvalidFileReference);
  }
  const uint32_t type = U32(entry, kListType);
  const uint64_t vcn = U64(entry, kListLowestVcn);
  const uint16_t id = U16(entry, kListAttributeId);
  const uint32_t nameLength = U8(entry, kListNameLength);
  const uint8_t* name = entry + U8(entry, kListNameOffset);
  uint8_t* a = holder.Atributes();
  for (; U32(a, kAttrType) != kEndMarker; a += U32(a, kAttrLength)) {
    if (U32(a, kAttrType) != type || U16(a, kAttrId) != id) continue;
    const uint64_t aVcn = AttributeIsNonResident(a) ? U64(a, kAttrLowestVcn) : 0;
    if (aVcn != vcn || AttributeNameLength(a) != nameLength) continue;
    if (std::memcmp(AttributeName(a), name, 2 * nameLength) == 0) return a;
  }
  ListCorrupted();
}

uint32_t AttributeEnumerator::RecordOf(const uint8_t* attribute) const {
  const uint8_t* base = base_.Data();
  return attribute >= base && attribute < base + base_.UsedSize() ? base_.Number()
                                                                  : extension_.Number();
}

uint8_t* AttributeEnumerator::Find(uint32_t type, uint64_t lowestVcn, const char16_t* name,
                                   uint32_t nameLength) {
  if (list_.empty() || type == kAttributeList) {
    return base_.FindAttr(type, lowestVcn, name, nameLength);
  }
  const uint32_t length = static_cast<uint32_t>(list_.size());
  for (uint32_t at = 0; at < length; at += U16(list_.data(), at + kListLength)) {
    const uint8_t* entry = list_.data() + at;
    if (U32(entry, kListType) != type || U64(entry, kListLowestVcn) != lowestVcn) continue;
    if (U8(entry, kListNameLength) != nameLength) continue;
    const uint8_t* entryName = entry + U8(entry, kListNameOffset);
    bool same = true;
    for (uint32_t i = 0; i < nameLength && same; ++i) same = U16(entryName, 2 * i) == name[i];
    if (same) return AttributeOfEntry(entry);
  }
  return nullptr;
}

void AttributeEnumerator::EnumAttrs(uint32_t type,
                                    const std::function<void(uint8_t* attribute)>& callback) {
  if (list_.empty()) {
    uint8_t* a = base_.Atributes();
    for (; U32(a, kAttrType) != kEndMarker; a += U32(a, kAttrLength)) {
      if (U32(a, kAttrType) == type) callback(a);
    }
    return;
  }
  const uint32_t length = static_cast<uint32_t>(list_.size());
  for (uint32_t at = 0; at < length; at += U16(list_.data(), at + kListLength)) {
    if (U32(list_.data() + at, kListType) == type) callback(AttributeOfEntry(list_.data() + at));
  }
}

}  // namespace resizer
