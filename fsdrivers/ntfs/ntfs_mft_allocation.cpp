// Allocating and freeing MFT record numbers, with the spare kept for $MFT's own growth.
#include <algorithm>
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsproc/ntfs/ntfs_fields.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

// How many offered numbers whose records turn out in use are passed over before giving up.
constexpr int kInUseOffersSkipped = 64;

}  // namespace

Mft::FileRecordAllocator::FileRecordAllocator(NTFSDriver& volume, BaseFileRecord* mft_file)
    : Bitmap(volume, mft_file, kBitmapAttribute, u"") {}

void Mft::FileRecordAllocator::Free(uint64_t first, uint64_t count) {
  const uint64_t end = first + count;
  first = std::max(first, kFirstFreeableRecord);
  if (first < end) Bitmap::Free(first, end - first);
}

Mft::FileRecordAllocator& Mft::Allocator() { return *allocator_; }

uint8_t* Mft::Allocate(uint64_t& reference, BaseFileRecord* requester) {
  EnsureSpare();
  if (requester != mft_file_.get()) return MakeNewRecord(reference);
  if (spare_number_ == kNoSpare) throw fe_corrupted;
  uint8_t* record = spare_;
  reference = MakeReference(spare_number_, U16(record, kRecSequence));
  spare_number_ = kNoSpare;
  spare_ = nullptr;
  return record;
}

void Mft::EnsureSpare() {
  if (spare_number_ != kNoSpare) return;
  if (refilling_spare_) throw fe_disk_full;
  refilling_spare_ = 1;
  try {
    uint64_t reference = 0;
    spare_ = MakeNewRecord(reference);
    spare_number_ = RecordNumberOf(reference);
  } catch (...) {
    refilling_spare_ = 0;
    throw;
  }
  refilling_spare_ = 0;
}

uint8_t* Mft::MakeNewRecord(uint64_t& reference) {
  for (int offer = 0; offer <= kInUseOffersSkipped; ++offer) {
    uint64_t got = 0;
    const BitRuns runs = Allocator().Allocate(1, got, true);
    if (got == 0) throw fe_disk_full;
    const uint64_t number = runs.front().first;
    std::vector<uint8_t> bytes(volume_.record_size);
    try {
      ReadNewRecord(number, bytes.data());
    } catch (...) {
      // The number goes back, so that a full volume is left as it was.
      Allocator().Free(number, 1);
      throw;
    }
    // A record still in use under a clear bit keeps its (now set) bit; the next number is
    // offered instead.
    if (IsCached(number) || (U16(bytes.data(), kRecFlags) & kRecInUse) != 0) continue;
    InitialiseRecord(bytes.data(), volume_.record_size);
    Entry& entry = cache_[number];
    entry.bytes = std::move(bytes);
    entry.references = 1;
    entry.free_on_release = 0;
    Write(number);
    reference = MakeReference(number, U16(entry.bytes.data(), kRecSequence));
    return entry.bytes.data();
  }
  throw fe_corrupted;
}

void Mft::ReadNewRecord(uint64_t number, uint8_t* record) {
  Attribute& data = Data();
  const uint64_t size = data.GetSize();
  if (number * volume_.record_size >= size) GrowData(data, (number + 1) * volume_.record_size);
  if (data.Read(number * volume_.record_size, volume_.record_size, record) !=
      volume_.record_size) {
    throw fe_read;
  }
}

void Mft::GrowData(Attribute& data, uint64_t end) {
  const uint64_t size = data.GetSize();
  const auto length = static_cast<uint32_t>(end - size);
  if (data.Write(size, length, nullptr) == length) return;
  // Out of clusters: a part-grown $MFT would end inside a record, so the part is cut off again
  // with its clusters.
  data.SetSize(size, false);
  throw fe_disk_full;
}

void Mft::FreeRecord(uint64_t reference) {
  const uint64_t number = RecordNumberOf(reference);
  auto found = cache_.find(number);
  if (found != cache_.end()) {
    found->second.free_on_release = 1;
    return;
  }
  Load(number);
  cache_[number].free_on_release = 1;
  Release(number);
}

void Mft::FreeNow(uint64_t number, uint8_t* record) {
  if (number < kFirstFreeableRecord) return;
  const uint16_t flags = U16(record, kRecFlags);
  if ((flags & kRecInUse) == 0) return;
  Put16(record, kRecSequence, static_cast<uint16_t>(U16(record, kRecSequence) + 1));
  Put16(record, kRecFlags, static_cast<uint16_t>(flags & ~kRecInUse));
  Entry& entry = cache_[number];
  entry.free_on_release = 0;
  Write(number);
  entry.free_on_release = 1;
  Allocator().Free(number, 1);
}

}  // namespace ntfs
