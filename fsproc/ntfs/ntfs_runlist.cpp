#include "fsproc/ntfs/ntfs_runlist.h"

#include <algorithm>

#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_processor.h"

namespace resizer {

namespace {

const char kEmptyRun[] = "\001Internal error: attempt to add empty run";
const char kBadReqIndex[] = "\001Internal error: invalid index CountingRunlist::ReqBlocks";

[[noreturn]] void Corrupted() { throw Error(kRunlistCorrupted); }

// A little-endian signed field of 1 to 5 bytes; a 5-byte field must only sign-extend a 4-byte
// value, so its fifth byte is 0x00 or 0xFF.
int64_t SignedField(const uint8_t* p, uint32_t size) {
  if (size == 0 || size > 5) Corrupted();
  if (size == 5 && p[4] != 0x00 && p[4] != 0xFF) Corrupted();
  uint64_t value = 0;
  for (uint32_t i = 0; i < size; ++i) value |= uint64_t{p[i]} << (8 * i);
  if (p[size - 1] & 0x80) value |= ~uint64_t{0} << (8 * size);
  return static_cast<int64_t>(value);
}

// Bytes a signed value takes; a negative v is measured as -v - 1.
uint32_t FieldSize(int64_t v) {
  const uint64_t m = v < 0 ? static_cast<uint64_t>(-(v + 1)) : static_cast<uint64_t>(v);
  if (m < 0x80) return 1;
  if (m < 0x8000) return 2;
  if (m < 0x800000) return 3;
  if (m < 0x80000000) return 4;
  return 5;
}

uint64_t CeilShift(uint64_t v, uint32_t i) { return (v + (uint64_t{1} << i) - 1) >> i; }

}  // namespace

RunlistReader::RunlistReader(const uint8_t* attribute, uint32_t clusterCount)
    : pairs_(attribute + ntfs_fields::U16(attribute, ntfs_fields::kAttrPairsOffset)),
      end_(attribute + ntfs_fields::U32(attribute, ntfs_fields::kAttrLength)),
      clusterCount_(clusterCount),
      vcn_(ntfs_fields::U64(attribute, ntfs_fields::kAttrLowestVcn)) {}

bool RunlistReader::Next(Run& run) {
  if (pairs_ >= end_) Corrupted();
  const uint8_t header = *pairs_;
  if (header == 0) return false;
  const uint32_t lengthSize = header & 0x0F;
  const uint32_t offsetSize = header >> 4;
  if (lengthSize == 0 || lengthSize > 5 || offsetSize > 5) Corrupted();
  if (end_ - pairs_ < 1 + static_cast<int64_t>(lengthSize + offsetSize)) Corrupted();
  const int64_t length = SignedField(pairs_ + 1, lengthSize);
  if (length <= 0) Corrupted();
  run.length = static_cast<uint64_t>(length);
  run.lcn = kSparseRun;
  if (offsetSize != 0) {
    const int64_t lcn = lcn_ + SignedField(pairs_ + 1 + lengthSize, offsetSize);
    if (lcn != kSparseRun) {
      if (lcn < 0 || static_cast<uint64_t>(lcn) + run.length > clusterCount_) Corrupted();
      lcn_ = lcn;
      run.lcn = lcn;
    }
  }
  if (vcn_ + run.length < vcn_) Corrupted();
  vcn_ += run.length;
  pairs_ += 1 + lengthSize + offsetSize;
  return true;
}

CountingRunlist::CountingRunlist(const uint8_t* attribute, uint32_t clusterCount)
    : RunlistReader(attribute, clusterCount) {}

bool CountingRunlist::Next(Run& run) {
  const uint64_t start = Vcn();
  if (!RunlistReader::Next(run)) return false;
  if (run.lcn == kSparseRun) return true;
  const uint64_t end = start + run.length;
  for (uint32_t i = 0; i < counters_.size(); ++i) {
    counters_[i] += CeilShift(end, i) - std::max(start >> i, CeilShift(allocatedEnd_, i));
  }
  allocatedEnd_ = end;
  return true;
}

void CountingRunlist::Finish() {
  Run run;
  while (Next(run)) {
  }
}

uint32_t CountingRunlist::ReqBlocks(uint32_t i) const {
  if (i >= counters_.size()) throw Error(kBadReqIndex);
  return static_cast<uint32_t>(counters_[i]);
}

RunlistWriter::RunlistWriter(int64_t limit) : limit_(limit), bytes_{0} {}

void RunlistWriter::Add(int64_t lcn, uint64_t length) {
  if (length == 0) throw Error(kEmptyRun);
  if (pending_) {
    const bool bothSparse = lcn == kSparseRun && run_.lcn == kSparseRun;
    const bool continues = lcn != kSparseRun && run_.lcn != kSparseRun &&
                           lcn == run_.lcn + static_cast<int64_t>(run_.length);
    if (bothSparse || continues) {
      run_.length += length;
      return;
    }
    EncodePending();
  }
  run_ = Run{lcn, length};
  pending_ = true;
}

uint32_t RunlistWriter::Encode() {
  if (pending_) EncodePending();
  return static_cast<uint32_t>(bytes_.size());
}

void RunlistWriter::EncodePending() {
  pending_ = false;
  const auto length = static_cast<int64_t>(run_.length);
  const uint32_t lengthSize = FieldSize(length);
  const bool sparse = run_.lcn == kSparseRun;
  const int64_t offset = sparse ? 0 : run_.lcn - previousLcn_;
  const uint32_t offsetSize = sparse ? 0 : FieldSize(offset);
  const size_t total = bytes_.size() + 1 + lengthSize + offsetSize;
  if (limit_ >= 0 && total > static_cast<uint64_t>(limit_)) {
    throw NTFSProcessor::FullCopyingRequired();
  }
  bytes_.back() = static_cast<uint8_t>(lengthSize + 16 * offsetSize);
  for (uint32_t i = 0; i < lengthSize; ++i) bytes_.push_back(uint8_t(uint64_t(length) >> 8 * i));
  for (uint32_t i = 0; i < offsetSize; ++i) bytes_.push_back(uint8_t(uint64_t(offset) >> 8 * i));
  bytes_.push_back(0);
  if (!sparse) previousLcn_ = run_.lcn;
}

}  // namespace resizer
