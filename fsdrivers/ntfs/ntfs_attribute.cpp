// The attribute factory, what every kind shares, and resident values.
#include "fsdrivers/ntfs/ntfs_attribute.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attribute_fields.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_runlist_clusters.h"

namespace ntfs {

using namespace fields;

namespace {

// A resident value that grows past what a record can hold is moved into clusters; so is one whose
// length no longer fits its 32-bit field.
constexpr uint64_t kMaxResidentValue = std::numeric_limits<uint32_t>::max();

std::unique_ptr<Attribute> MakeKind(NTFSDriver& volume, BaseFileRecord& file, uint8_t* header) {
  if (header[kAttrNonResident] == 0) return std::make_unique<ResAttribute>(volume, file, header);
  if (U16(header, kAttrFlags) & kCompressedOrSparse) {
    return std::make_unique<CompressedAttribute>(volume, file, header);
  }
  return std::make_unique<NonresAttribute>(volume, file, header);
}

}  // namespace

std::unique_ptr<Attribute> MakeAttribute(NTFSDriver& volume, BaseFileRecord& file,
                                         uint8_t* header) {
  try {
    return MakeKind(volume, file, header);
  } catch (const std::bad_alloc&) {
    throw fe_no_memory;
  }
}

uint32_t AttributeBase::Type() const { return U32(header_, kAttrType); }

std::u16string AttributeBase::Name() const {
  const uint8_t length = header_[kAttrNameLength];
  const uint32_t at = U16(header_, kAttrNameOffset);
  if (at + 2u * length > U32(header_, kAttrLength)) throw fe_corrupted;
  std::u16string name(length, u'\0');
  for (uint32_t i = 0; i < length; ++i) name[i] = static_cast<char16_t>(U16(header_, at + 2 * i));
  return name;
}

uint32_t ResAttribute::ValueLength() const { return U32(header_, kAttrValueLength); }

uint8_t* ResAttribute::Value() {
  const uint32_t at = U16(header_, kAttrValueOffset);
  if (uint64_t{at} + ValueLength() > U32(header_, kAttrLength)) throw fe_corrupted;
  return header_ + at;
}

const uint8_t* ResAttribute::Definition() const {
  const uint8_t* entry = volume_.AttrDefEntry(Type());
  if (!entry) throw fe_not_supported;
  return entry;
}

uint64_t ResAttribute::SectorOf(uint64_t offset) {
  if (delegate_) return delegate_->SectorOf(offset);
  throw fe_not_supported;
}

uint32_t ResAttribute::Read(uint64_t offset, uint32_t length, void* destination) {
  if (delegate_) return delegate_->Read(offset, length, destination);
  if (length == 0 || !destination) return 0;
  if (offset >= ValueLength()) throw fe_end_of_data;
  const auto count = static_cast<uint32_t>(std::min<uint64_t>(length, ValueLength() - offset));
  std::memcpy(destination, Value() + offset, count);
  return count;
}

uint32_t ResAttribute::Write(uint64_t offset, uint32_t length, const void* source) {
  if (delegate_) return delegate_->Write(offset, length, source);
  if (offset + length > ValueLength()) {
    const uint64_t reached = SetSize(offset + length, true);
    if (reached <= offset) return 0;
    length = static_cast<uint32_t>(std::min<uint64_t>(length, reached - offset));
    if (delegate_) return delegate_->Write(offset, length, source);
  }
  if (source) {
    std::memcpy(Value() + offset, source, length);
  } else {
    std::memset(Value() + offset, 0, length);
  }
  file_.Flush();
  return length;
}

uint64_t ResAttribute::SetSize(uint64_t size, bool allow_rearrange) {
  if (delegate_) return delegate_->SetSize(size, allow_rearrange);
  return size < ValueLength() ? Shrink(size) : Grow(size, allow_rearrange);
}

uint64_t ResAttribute::Shrink(uint64_t size) {
  size = std::max(size, U64(Definition(), NTFSDriver::kAttrDefMinimumSize));
  file_.ResizeAttribute(header_, Round8(size + U16(header_, kAttrValueOffset)), false);
  Put32(header_, kAttrValueLength, static_cast<uint32_t>(size));
  file_.Flush();
  return size;
}

uint64_t ResAttribute::Grow(uint64_t size, bool allow_rearrange) {
  size = std::min(size, U64(Definition(), NTFSDriver::kAttrDefMaximumSize));
  const uint64_t length = RoundUp(size + U16(header_, kAttrValueOffset), 8);
  if (size > kMaxResidentValue || length > file_.MaxAttributeSpace()) {
    return MakeNonResident(size, allow_rearrange);
  }
  for (int attempt = 0; attempt < kResizeAttempts; ++attempt) {
    const uint32_t old_length = ValueLength();
    if (file_.ResizeAttribute(header_, static_cast<uint32_t>(length), allow_rearrange)) {
      Put32(header_, kAttrValueLength, static_cast<uint32_t>(size));
      // The header grew over bytes that belonged to the record's next headers.
      if (size > old_length) std::memset(Value() + old_length, 0, size - old_length);
      file_.Flush();
      return size;
    }
    // Making room may have moved this value into clusters.
    if (delegate_) return delegate_->SetSize(size, allow_rearrange);
  }
  throw fe_disk_full;
}

uint64_t ResAttribute::MakeNonResident(uint64_t size, bool allow_rearrange) {
  for (int attempt = 0; attempt < kResizeAttempts; ++attempt) {
    std::vector<uint8_t> built = volume_.MakeNonResidentHeader(header_);
    const uint32_t length = Round8(built.size());
    built.resize(length, 0);
    if (!file_.ResizeAttribute(header_, length, allow_rearrange)) {
      // The clusters built here are not used: the header is built again on the next attempt, or
      // the file made the value non-resident itself while making room.
      const uint32_t pairs_at = U16(built.data(), kAttrPairsOffset);
      FreeClusters(volume_, Runlist::Decode(built.data() + pairs_at, length - pairs_at, 0,
                                            U64(built.data(), kAttrHighestVcn)));
      if (delegate_) return delegate_->SetSize(size, allow_rearrange);
      continue;
    }
    std::memcpy(header_, built.data(), length);
    // The record on disk names the clusters that now hold the value before anything else changes.
    file_.Flush();
    delegate_ = MakeAttribute(volume_, file_, header_);
    return delegate_->SetSize(size, allow_rearrange);
  }
  throw fe_disk_full;
}

uint64_t ResAttribute::GetSize() { return delegate_ ? delegate_->GetSize() : ValueLength(); }

uint64_t ResAttribute::GetAllocatedSize() {
  if (delegate_) return delegate_->GetAllocatedSize();
  return U32(header_, kAttrLength) - U16(header_, kAttrValueOffset);
}

void ResAttribute::MarkIndexed() {
  if (!delegate_) header_[kAttrIndexedFlag] = 1;
}

void ResAttribute::Relocate(uint8_t* header) {
  header_ = header;
  if (delegate_) {
    delegate_->Relocate(header);
  } else if (header[kAttrNonResident] != 0) {
    delegate_ = MakeAttribute(volume_, file_, header);
  }
}

Attribute* ResAttribute::NextExtent() { return delegate_ ? delegate_->NextExtent() : nullptr; }

}  // namespace ntfs
