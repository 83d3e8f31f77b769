// The record cache, record reading and writing with the update sequence, and $MFTMirr.
#include "fsdrivers/ntfs/ntfs_mft.h"

#include <algorithm>
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_update_sequence.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

uint32_t Strides(uint32_t record_size) { return record_size / resizer::kUpdateSequenceStride; }

// Undoes the update sequence of a record read from the disk and checks that its headers stay
// inside it, so that no walk over them can leave the record or stall on a zero length; 13 when
// either fails.
void UndoAndCheck(uint8_t* record, uint32_t size) {
  if (!resizer::UndoUpdateSequence(record, Strides(size), kRecordUsaMinimum, false) ||
      U32(record, kRecAllocatedSize) != size || !resizer::AttributesSound(record, size)) {
    throw fe_corrupted;
  }
}

}  // namespace

Mft::Mft(NTFSDriver& volume) : volume_(volume) {
  Entry& zero = cache_[kMftRecord];
  zero.bytes.resize(volume.record_size);
  zero.references = 1;
  try {
    ReadRecordZero(zero.bytes.data());
    UndoAndCheck(zero.bytes.data(), volume.record_size);
    mft_file_ = std::make_unique<MftBaseFileRecordImpl>(volume, *this, zero.bytes.data());
  } catch (...) {
    if (!mft_file_) cache_.erase(kMftRecord);
    throw;
  }
  allocator_ = std::make_unique<FileRecordAllocator>(volume, mft_file_.get());
}

Mft::~Mft() {
  FreeSpare();
  CloseMirror();
  data_.Reset();
  allocator_.reset();
  mft_file_.reset();
  cache_.clear();
}

void Mft::FreeSpare() {
  try {
    if (spare_number_ != kNoSpare) {
      const uint64_t spare = spare_number_;
      spare_number_ = kNoSpare;
      FreeRecord(spare);
      Release(spare);
    }
  } catch (...) {
    // An unfreed spare is an in-use record without links: the volume stays consistent.
  }
}

uint32_t Mft::References(uint64_t number) const {
  auto found = cache_.find(number);
  return found == cache_.end() ? 0 : found->second.references;
}

template <class Step>
void Mft::ForEachRecordZeroCluster(Step step) {
  // Record 0 lies at the MFT's first cluster, read and written one cluster at a time.
  const uint32_t spc = volume_.sectors_per_cluster;
  const uint32_t sectors = std::max(volume_.record_sectors, spc);
  const uint32_t first = volume_.ClusterSector(volume_.mft_first_cluster);
  const uint32_t bytes = std::min(volume_.cluster_size, volume_.record_size);
  for (uint32_t sector = 0; sector < sectors; sector += spc) {
    step(first + sector, sector * volume_.sector_size, bytes);
  }
}

void Mft::ReadRecordZero(uint8_t* record) {
  ForEachRecordZeroCluster([&](uint32_t sector, uint32_t offset, uint32_t bytes) {
    FileSystemDriver::BlockRef block = volume_.GetBlock(sector, volume_.sectors_per_cluster, false);
    std::memcpy(record + offset, block.data(), bytes);
  });
}

void Mft::WriteRecordZero(const uint8_t* record) {
  ForEachRecordZeroCluster([&](uint32_t sector, uint32_t offset, uint32_t bytes) {
    FileSystemDriver::BlockRef block;
    try {
      block = volume_.GetBlock(sector, volume_.sectors_per_cluster, false);
    } catch (const file_error&) {
      throw fe_write_protected;
    }
    volume_.BeforeWrite(block);
    std::memcpy(block.data(), record + offset, bytes);
    block.MarkDirty();
  });
}

Attribute& Mft::Data() {
  if (!data_) {
    Attribute* data = mft_file_->OpenAttribute(kData, 0, u"");
    if (!data) throw fe_corrupted;
    // Opening may load an extension record, which opens $DATA too: the one object is shared.
    data_.Assign(data, mft_file_.get());
  }
  return *data_.get();
}

void Mft::WriteThroughMft(uint64_t number, const uint8_t* record) {
  if (Data().Write(number * volume_.record_size, volume_.record_size, record) !=
      volume_.record_size) {
    throw fe_write;
  }
}

uint64_t Mft::MirroredRecords() const {
  // A mirror of one cluster larger than four records is checked whole by the real tools.
  return std::max<uint64_t>(kMirroredRecords, volume_.cluster_size / volume_.record_size);
}

void Mft::WriteMirror(uint64_t number, const uint8_t* record) {
  // Past the unmount's closing of the table nothing reaches $MFTMirr any more.
  if (!volume_.file_records) return;
  Attribute* data = mirror_data_.get();
  // While the table closes, each write opens the mirror for itself.
  RecordHolder mirror(volume_);
  AttributeHolder passing;
  if (!data) {
    if (keep_mirror_open_) {
      mirror_ = std::make_unique<RecordHolder>(volume_,
                                               volume_.file_records->Open(kMftMirrRecord));
      mirror_data_.Assign((*mirror_)->OpenAttribute(kData, 0, u""), mirror_->get());
      data = mirror_data_.get();
    } else {
      mirror.Assign(volume_.file_records->Open(kMftMirrRecord));
      passing.Assign(mirror->OpenAttribute(kData, 0, u""), mirror.get());
      data = passing.get();
    }
    if (!data) return;
  }
  if (data->Write(number * volume_.record_size, volume_.record_size, record) !=
      volume_.record_size) {
    throw fe_write;
  }
}

void Mft::CloseMirror() {
  keep_mirror_open_ = false;
  mirror_data_.Reset();
  mirror_.reset();
}

uint8_t* Mft::Load(uint64_t number) {
  auto found = cache_.find(number);
  if (found != cache_.end()) {
    ++found->second.references;
    return found->second.bytes.data();
  }
  std::vector<uint8_t> bytes(volume_.record_size);
  if (Data().Read(number * volume_.record_size, volume_.record_size, bytes.data()) !=
      volume_.record_size) {
    throw fe_read;
  }
  UndoAndCheck(bytes.data(), volume_.record_size);
  // A recursive load (an extension record of $MFT) may have cached it meanwhile.
  Entry& entry = cache_[number];
  if (entry.references++ == 0) entry.bytes = std::move(bytes);
  return entry.bytes.data();
}

void Mft::Release(uint64_t number) {
  auto found = cache_.find(number);
  if (found == cache_.end() || found->second.references == 0) return;
  if (--found->second.references != 0) return;
  if (found->second.free_on_release) FreeNow(number, found->second.bytes.data());
  cache_.erase(number);
}

void Mft::Write(uint64_t number) {
  auto found = cache_.find(number);
  if (found == cache_.end() || found->second.free_on_release) return;
  uint8_t* record = found->second.bytes.data();
  // Protected in a copy: the first write's log reset may read the cached record meanwhile.
  std::vector<uint8_t> image(record, record + volume_.record_size);
  resizer::ApplyUpdateSequence(image.data(), Strides(volume_.record_size));
  const uint32_t usa_offset = U16(record, kRecUsaOffset);
  Put16(record, usa_offset, U16(image.data(), usa_offset));
  if (number == kMftRecord) {
    WriteRecordZero(image.data());
  } else {
    WriteThroughMft(number, image.data());
  }
  if (number < MirroredRecords()) WriteMirror(number, image.data());
}

void Mft::InitialiseRecord(uint8_t* record, uint32_t size) {
  const uint16_t sequence = U16(record, kRecSequence);
  std::memset(record, 0, size);
  const uint32_t usa_count = size / resizer::kUpdateSequenceStride + 1;
  const uint32_t attrs_offset = (kRecordUsaMinimum + 2 * usa_count + 7) & ~7u;
  std::memcpy(record, "FILE", 4);
  Put16(record, kRecUsaOffset, kRecordUsaMinimum);
  Put16(record, kRecUsaCount, static_cast<uint16_t>(usa_count));
  Put16(record, kRecSequence, sequence == 0 ? 1 : sequence);
  Put16(record, kRecFirstAttribute, static_cast<uint16_t>(attrs_offset));
  Put16(record, kRecFlags, kRecInUse);
  Put32(record, kRecUsedSize, attrs_offset + 8);
  Put32(record, kRecAllocatedSize, size);
  Put32(record, attrs_offset, kEndMarker);
  Put32(record, attrs_offset + 4, 0x11477982);
  Put16(record, kRecordUsaMinimum, 1);
}

}  // namespace ntfs
