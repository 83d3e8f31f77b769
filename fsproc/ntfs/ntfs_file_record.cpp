#include "fsproc/ntfs/ntfs_file_record.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "fsproc/generic/error.h"
#include "fsproc/generic/memory_guard.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_update_sequence.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kNotInitialized[] = "\001Internal error: attempt to read non-initialized file record";
const char kAttributesUnused[] =
    "\001Internal error: FileRecord::Atributes called for unused record";
const char kBaseUnused[] = "\001Internal error: FileRecord::BaseRecord called for unused record";
const char kBadFindType[] = "\001Internal error: invalid attribute type in FileRecord::FindAttr";
const char kSaveExpanded[] = "\001Internal error: attempt to save expanded record";

constexpr std::align_val_t kAlignment{512};

uint8_t* AllocateRecord(uint32_t bytes) {
  auto* p = static_cast<uint8_t*>(::operator new(bytes, kAlignment, std::nothrow));
  if (!p) ThrowNotEnoughMemory();
  std::memset(p, 0, bytes);
  return p;
}

void FreeRecord(uint8_t* p) { ::operator delete(p, kAlignment); }

[[noreturn]] void Corrupted() { throw Error(kFileRecordCorrupted); }

uint32_t RoundUp8(uint32_t v) { return (v + 7) & ~7u; }

}  // namespace

uint32_t AttributeNameLength(const uint8_t* attribute) { return U8(attribute, kAttrNameLength); }

const uint8_t* AttributeName(const uint8_t* attribute) {
  return attribute + U16(attribute, kAttrNameOffset);
}

bool AttributeIsNonResident(const uint8_t* attribute) {
  return U8(attribute, kAttrNonResident) != 0;
}

const uint8_t* ResidentValue(const uint8_t* attribute, uint32_t* length) {
  if (length) *length = U32(attribute, kAttrValueLength);
  return attribute + U16(attribute, kAttrValueOffset);
}

bool NameEquals(const uint8_t* attribute, const char16_t* name, uint32_t nameLength) {
  if (AttributeNameLength(attribute) != nameLength) return false;
  const uint8_t* text = AttributeName(attribute);
  for (uint32_t i = 0; i < nameLength; ++i) {
    if (U16(text, 2 * i) != name[i]) return false;
  }
  return true;
}

FileRecord::FileRecord(const NTFSProcessor& owner)
    : owner_(owner),
      buffer_(AllocateRecord(owner.recordSize * kSector), FreeRecord),
      bytes_(owner.recordSize * kSector) {}

FileRecord::~FileRecord() = default;

bool FileRecord::InUse() const { return (U16(Data(), kRecFlags) & kRecInUse) != 0; }
bool FileRecord::IsDirectory() const { return (U16(Data(), kRecFlags) & kRecDirectory) != 0; }
uint16_t FileRecord::Sequence() const { return U16(Data(), kRecSequence); }
uint32_t FileRecord::UsedSize() const { return U32(Data(), kRecUsedSize); }

void FileRecord::RequireValid() const {
  if (!valid_) throw Error(kNotInitialized);
}

void FileRecord::Read(uint32_t number, const uint8_t* image) {
  if (valid_ && number == number_ && !image) return;
  valid_ = false;
  const uint32_t recordBytes = owner_.recordSize * kSector;
  if (bytes_ != recordBytes) {
    buffer_.reset(AllocateRecord(recordBytes));
    bytes_ = recordBytes;
  }
  if (image) {
    std::memcpy(Data(), image, recordBytes);
  } else {
    ReadFromMft(number);
  }
  number_ = number;
  uint8_t* p = Data();
  if (std::memcmp(p, "FILE", 4) != 0) throw NTFSProcessor::NoFileRecordMagic();
  if (U32(p, kRecAllocatedSize) != recordBytes) Corrupted();
  const bool inUse = InUse();
  CheckUpdateSequence(inUse);
  if (inUse) CheckAttributes();
  valid_ = true;
}

// Contiguous pieces of the record are read with one request each.
void FileRecord::ReadFromMft(uint32_t number) {
  const uint32_t spc = owner_.blockSectors;
  if (number >= owner_.recordCount) throw Error(kInvalidFileReference);
  uint64_t sector = uint64_t{number} * owner_.recordSize;
  uint32_t remaining = owner_.recordSize;
  uint8_t* into = Data();
  while (remaining) {
    uint64_t left = 0;
    const int64_t lcn = owner_.mftRunlist.Lookup(sector / spc, &left);
    if (lcn < 0 || uint64_t(lcn) + left > owner_.blockCount) throw Error(kInvalidFileReference);
    const uint32_t within = static_cast<uint32_t>(sector % spc);
    const uint32_t count =
        static_cast<uint32_t>(std::min<uint64_t>(remaining, left * spc - within));
    const_cast<NTFSProcessor&>(owner_).ReadSectors(static_cast<uint32_t>(lcn) * spc + within, count,
                                                   into);
    into += count * kSector;
    sector += count;
    remaining -= count;
  }
}

void FileRecord::CheckUpdateSequence(bool inUse) {
  uint8_t* p = Data();
  const uint32_t sectors = owner_.recordSize;
  const auto fail = [&] {
    if (inUse) Corrupted();
    throw NTFSProcessor::NoFileRecordMagic();
  };
  if (!UndoUpdateSequence(p, sectors, 42, true)) fail();
}

void FileRecord::CheckAttributes() {
  if (!AttributesSound(Data(), bytes_)) Corrupted();
}

namespace {

bool HeaderSound(const uint8_t* a, uint32_t length) {
  uint32_t headerEnd = kResidentHeader;
  uint32_t contentStart = 0;
  if (AttributeIsNonResident(a)) {
    if (length < kNonResidentHeader) return false;
    const uint32_t pairs = U16(a, kAttrPairsOffset);
    if (U64(a, kAttrLowestVcn) > U64(a, kAttrHighestVcn)) return false;
    if (pairs < kNonResidentHeader || pairs >= length) return false;
    headerEnd = kNonResidentHeader;
    if (U64(a, kAttrLowestVcn) == 0) {
      if (U64(a, kAttrInitializedSize) > U64(a, kAttrAllocatedSize)) return false;
      const uint16_t flags = U16(a, kAttrFlags);
      if (flags & (kAttrCompressionMask | kAttrSparse)) {
        if (length < kCompressedHeader || pairs < kCompressedHeader) return false;
        if (U64(a, kAttrCompressedSize) > U64(a, kAttrAllocatedSize)) return false;
        headerEnd = kCompressedHeader;
      }
    }
    contentStart = pairs;
  } else {
    const uint32_t valueOffset = U16(a, kAttrValueOffset);
    const uint64_t valueEnd = uint64_t{valueOffset} + U32(a, kAttrValueLength);
    if (valueOffset < kResidentHeader || valueEnd > length) return false;
    contentStart = valueOffset;
  }
  const uint32_t nameLength = AttributeNameLength(a);
  if (nameLength) {
    const uint32_t nameOffset = U16(a, kAttrNameOffset);
    if (nameOffset < headerEnd || nameOffset + 2 * nameLength > contentStart) return false;
  }
  return true;
}

}  // namespace

bool AttributesSound(const uint8_t* p, uint32_t bytes) {
  const uint32_t used = U32(p, kRecUsedSize);
  const uint32_t first = U16(p, kRecFirstAttribute);
  if (used > bytes) return false;
  if (first < U16(p, kRecUsaOffset) + 2u * U16(p, kRecUsaCount) || first + 4 > used) return false;
  uint32_t position = first;
  uint32_t previousType = 0;
  while (true) {
    if (position + 4 > used) return false;
    const uint32_t type = U32(p, position);
    if (type == kEndMarker) return used - position <= 8;
    if (used - position < 24) return false;
    const uint32_t length = U32(p, position + kAttrLength);
    if (length < kResidentHeader || length > used - position) return false;
    if (type < previousType || !HeaderSound(p + position, length)) return false;
    previousType = type;
    position += length;
  }
}

uint8_t* FileRecord::Atributes() {
  RequireValid();
  if (!InUse()) throw Error(kAttributesUnused);
  return Data() + U16(Data(), kRecFirstAttribute);
}

uint32_t FileRecord::BaseRecord() const {
  RequireValid();
  if (!InUse()) throw Error(kBaseUnused);
  const uint64_t base = U64(Data(), kRecBaseReference);
  return base == 0 ? number_ : static_cast<uint32_t>(base);
}

uint8_t* FileRecord::FindAttr(uint32_t type, uint64_t lowestVcn, const char16_t* name,
                              uint32_t nameLength) {
  if (type == kEndMarker) throw Error(kBadFindType);
  uint8_t* a = Atributes();
  for (; U32(a, kAttrType) != kEndMarker; a += U32(a, kAttrLength)) {
    const uint32_t t = U32(a, kAttrType);
    if (t < type) continue;
    if (t > type) return nullptr;
    const uint64_t vcn = AttributeIsNonResident(a) ? U64(a, kAttrLowestVcn) : 0;
    if (vcn == lowestVcn && NameEquals(a, name, nameLength)) return a;
  }
  return nullptr;
}

void FileRecord::CheckReference(uint64_t reference) const {
  if (static_cast<uint32_t>(reference) != number_ || (reference >> 32 & 0xFFFF) != 0 || !valid_ ||
      !InUse() || (reference >> 48) != Sequence()) {
    throw Error(kInvalidFileReference);
  }
}

void FileRecord::Init(uint32_t number, const FileRecord* templateRecord) {
  const uint32_t recordBytes = owner_.recordSize * kSector;
  if (bytes_ != recordBytes) {
    buffer_.reset(AllocateRecord(recordBytes));
    bytes_ = recordBytes;
  }
  uint8_t* p = Data();
  std::memset(p, 0, bytes_);
  number_ = number;
  uint32_t first;
  if (templateRecord) {
    if (!templateRecord->InUse()) throw Error(kAttributesUnused);
    first = U16(templateRecord->Data(), kRecFirstAttribute);
    std::memcpy(p, templateRecord->Data(), std::min(first, recordBytes));
    if (first >= 48) Put32(p, kRecNumber, number);
  } else {
    const uint32_t sectors = owner_.recordSize;
    std::memcpy(p, "FILE", 4);
    Put16(p, kRecUsaOffset, 42);
    Put16(p, kRecUsaCount, static_cast<uint16_t>(sectors + 1));
    Put16(p, kRecFlags, kRecInUse);
    const uint16_t sequence = static_cast<uint16_t>(number);
    Put16(p, kRecSequence, sequence ? sequence : 1);
    first = (2 * sectors + 51) & ~7u;
    Put16(p, kRecFirstAttribute, static_cast<uint16_t>(first));
  }
  Put32(p, kRecAllocatedSize, recordBytes);
  Put16(p, kRecNextAttributeId, 1);
  Put32(p, kRecUsedSize, first + 8);
  Put32(p, first, kEndMarker);
  valid_ = true;
}

void FileRecord::Grow(uint32_t bytes) {
  std::unique_ptr<uint8_t[], void (*)(uint8_t*)> bigger(AllocateRecord(bytes), FreeRecord);
  std::memcpy(bigger.get(), Data(), bytes_);
  buffer_ = std::move(bigger);
  bytes_ = bytes;
}

uint8_t* FileRecord::ResizeAttr(uint32_t offset, uint32_t length, bool insert) {
  RequireValid();
  const uint32_t used = UsedSize();
  const uint32_t rounded = RoundUp8(length);
  const uint32_t oldLength = insert ? 0 : U32(Data(), offset + kAttrLength);
  if (!insert && rounded != 0 && oldLength >= rounded) return Data() + offset;
  const uint32_t newUsed = used - oldLength + rounded;
  if (newUsed > owner_.recordSize * kSector) {
    if (!expandable) throw NTFSProcessor::FullCopyingRequired();
    if (newUsed > bytes_) Grow(RoundUp8(newUsed + kSector));
  }
  uint8_t* p = Data();
  std::memmove(p + offset + rounded, p + offset + oldLength, used - offset - oldLength);
  if (rounded > oldLength) std::memset(p + offset + oldLength, 0, rounded - oldLength);
  if (newUsed < used) std::memset(p + newUsed, 0, used - newUsed);
  Put32(p, kRecUsedSize, newUsed);
  if (rounded != 0) Put32(p, offset + kAttrLength, rounded);
  return p + offset;
}

void FileRecord::Save(uint8_t* image) {
  RequireValid();
  uint8_t* p = Data();
  const uint32_t recordBytes = owner_.recordSize * kSector;
  const uint32_t used = UsedSize();
  if (used > U32(p, kRecAllocatedSize) || used > recordBytes) throw Error(kSaveExpanded);
  std::memset(p + used, 0, recordBytes - used);
  ApplyUpdateSequence(p, owner_.recordSize);
  valid_ = false;
  if (image) {
    std::memcpy(image, p, recordBytes);
    return;
  }
  const_cast<NTFSProcessor&>(owner_).WriteRecordBytes(number_, p);
}

}  // namespace resizer
