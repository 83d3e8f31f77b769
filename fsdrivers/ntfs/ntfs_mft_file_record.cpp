// $MFT's own file object: its $DATA leaves record 0 keeping the runs of the first 16 records, it
// never splits, and its first extension record is record 15.
#include <algorithm>
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_headers.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

struct VcnRun {
  uint64_t vcn;
  resizer::Run run;
};

std::vector<VcnRun> DecodeRuns(const uint8_t* header, uint64_t clusters) {
  std::vector<VcnRun> runs;
  try {
    resizer::RunlistReader reader(header, static_cast<uint32_t>(clusters));
    uint64_t vcn = reader.Vcn();
    resizer::Run run;
    while (reader.Next(run)) {
      runs.push_back({vcn, run});
      vcn = reader.Vcn();
    }
  } catch (const file_error&) {
    throw;
  } catch (...) {
    throw fe_corrupted;
  }
  return runs;
}

// The mapping pairs of the runs from VCN from up to (not including) VCN to.
std::vector<uint8_t> EncodeRuns(const std::vector<VcnRun>& runs, uint64_t from, uint64_t to) {
  resizer::RunlistWriter writer(-1);
  for (const VcnRun& item : runs) {
    const uint64_t start = std::max(item.vcn, from);
    const uint64_t end = std::min(item.vcn + item.run.length, to);
    if (start >= end) continue;
    const int64_t lcn = item.run.lcn == resizer::kSparseRun
                            ? resizer::kSparseRun
                            : item.run.lcn + static_cast<int64_t>(start - item.vcn);
    writer.Add(lcn, end - start);
  }
  writer.Encode();
  return writer.Bytes();
}

}  // namespace

MftBaseFileRecordImpl::MftBaseFileRecordImpl(NTFSDriver& volume, Mft& mft, uint8_t* record)
    : BaseFileRecordImpl(volume, mft, kMftRecord, record, false) {}

MftBaseFileRecordImpl::~MftBaseFileRecordImpl() = default;

BaseFileRecord* MftBaseFileRecordImpl::Acquire() {
  owner_ = 1;
  return this;
}

void MftBaseFileRecordImpl::MoveAttributeOut(uint64_t record_number, uint8_t* record,
                                             uint8_t* header) {
  if (record != base_ || HeaderType(header) != kData || header[kAttrNameLength] != 0 ||
      !IsNonResident(header)) {
    BaseFileRecordImpl::MoveAttributeOut(record_number, record, header);
    return;
  }
  const uint64_t split_vcn =
      (uint64_t{16} * volume_.record_size + volume_.cluster_size - 1) / volume_.cluster_size;
  const uint64_t highest = U64(header, kAttrHighestVcn);
  if (highest < split_vcn) throw fe_no_memory;
  const auto runs = DecodeRuns(header, volume_.total_sectors / volume_.sectors_per_cluster);
  const std::vector<uint8_t> head = EncodeRuns(runs, 0, split_vcn);
  const std::vector<uint8_t> tail = EncodeRuns(runs, split_vcn, highest + 1);

  std::vector<uint8_t> moved(kNonResidentHeader + RoundUp8(static_cast<uint32_t>(tail.size())));
  Put32(moved.data(), kAttrType, kData);
  Put32(moved.data(), kAttrLength, static_cast<uint32_t>(moved.size()));
  moved[kAttrNonResident] = 1;
  Put16(moved.data(), kAttrNameOffset, kNonResidentHeader);
  Put64(moved.data(), kAttrLowestVcn, split_vcn);
  Put64(moved.data(), kAttrHighestVcn, highest);
  Put16(moved.data(), kAttrPairsOffset, kNonResidentHeader);
  std::memcpy(moved.data() + kNonResidentHeader, tail.data(), tail.size());

  EnsureList();
  if (list_.empty()) BuildList();
  uint64_t reference = 0;
  uint8_t* extension = AllocateExtensionRecord(reference);
  const uint64_t extension_number = RecordNumberOf(reference);
  uint8_t* end = FirstHeader(extension);
  while (!IsEndMarker(end)) end = NextHeader(end);
  uint8_t* placed = InsertPlain(extension_number, extension, end, moved.data());
  ListHeader(extension_number, placed);

  const uint32_t pairs_offset = U16(header, kAttrPairsOffset);
  const uint32_t old_length = HeaderLength(header);
  const uint32_t new_length = RoundUp8(pairs_offset + static_cast<uint32_t>(head.size()));
  std::memset(header + pairs_offset, 0, old_length - pairs_offset);
  std::memcpy(header + pairs_offset, head.data(), head.size());
  Put64(header, kAttrHighestVcn, split_vcn - 1);
  ShiftTail(record, header + old_length, static_cast<int64_t>(new_length) - old_length);
  Put32(header, kAttrLength, new_length);
  WriteRecord(record_number);
  auto open = open_.find(header);
  if (open != open_.end()) open->second.attribute->Relocate(header);
  SaveList();
}

void MftBaseFileRecordImpl::SplitRecord(uint64_t, uint8_t*, uint8_t*, uint32_t) {
  throw fe_corrupted;
}

bool MftBaseFileRecordImpl::IsMovableIn(const uint8_t* record, const uint8_t* header) {
  if (HeaderType(header) == kData && record != base_) return false;
  return BaseFileRecordImpl::IsMovableIn(record, header);
}

uint8_t* MftBaseFileRecordImpl::AllocateExtensionRecord(uint64_t& reference) {
  EnsureList();
  bool all_in_base = true;
  for (auto& [type, entries] : list_) {
    for (auto& entry : entries)
      all_in_base = all_in_base && RecordNumberOf(entry->reference) == number_;
  }
  uint8_t* record = nullptr;
  if (all_in_base && extensions_.count(kMftExtensionRecord) == 0) {
    record = mft_.Load(kMftExtensionRecord);
    Mft::InitialiseRecord(record, volume_.record_size);
    reference = MakeReference(kMftExtensionRecord, U16(record, kRecSequence));
  } else {
    record = mft_.Allocate(reference, this);
  }
  Put64(record, kRecBaseReference, GetReference());
  extensions_[RecordNumberOf(reference)] = record;
  return record;
}

void MftBaseFileRecordImpl::FreeExtensionRecord(uint64_t reference) {
  const uint64_t number = RecordNumberOf(reference);
  if (number > kFirstFreeableRecord) mft_.FreeRecord(reference);
  extensions_.erase(number);
  mft_.Release(number);
}

}  // namespace ntfs
