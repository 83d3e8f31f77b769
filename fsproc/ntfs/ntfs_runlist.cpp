#include "fsproc/ntfs/ntfs_runlist.h"

#include <algorithm>

#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_mapping_pairs.h"
#include "fsproc/ntfs/ntfs_processor.h"

namespace resizer {

namespace {

const char kEmptyRun[] = "\001Internal error: attempt to add empty run";
const char kBadReqIndex[] = "\001Internal error: invalid index CountingRunlist::ReqBlocks";

[[noreturn]] void Corrupted() { throw Error(kRunlistCorrupted); }

uint64_t CeilShift(uint64_t v, uint32_t i) { return (v + (uint64_t{1} << i) - 1) >> i; }

}  // namespace

RunlistReader::RunlistReader(const uint8_t* attribute, uint32_t clusterCount)
    : pairs_(attribute + ntfs_fields::U16(attribute, ntfs_fields::kAttrPairsOffset)),
      end_(attribute + ntfs_fields::U32(attribute, ntfs_fields::kAttrLength)),
      clusterCount_(clusterCount),
      vcn_(ntfs_fields::U64(attribute, ntfs_fields::kAttrLowestVcn)) {}

bool RunlistReader::Next(Run& run) {
  if (pairs_ >= end_) Corrupted();
  if (*pairs_ == 0) return false;
  mapping_pairs::Pair pair;
  if (!mapping_pairs::Decode(pairs_, static_cast<size_t>(end_ - pairs_), pair)) Corrupted();
  const int64_t length = pair.length;
  if (length <= 0) Corrupted();
  run.length = static_cast<uint64_t>(length);
  run.lcn = kSparseRun;
  if (pair.has_offset) {
    const int64_t lcn = lcn_ + pair.offset;
    if (lcn != kSparseRun) {
      if (lcn < 0 || static_cast<uint64_t>(lcn) + run.length > clusterCount_) Corrupted();
      lcn_ = lcn;
      run.lcn = lcn;
    }
  }
  if (vcn_ + run.length < vcn_) Corrupted();
  vcn_ += run.length;
  pairs_ += pair.size;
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
  const bool sparse = run_.lcn == kSparseRun;
  const int64_t offset = sparse ? 0 : run_.lcn - previousLcn_;
  const size_t total = bytes_.size() + mapping_pairs::EncodedSize(length, offset, !sparse);
  if (limit_ >= 0 && total > static_cast<uint64_t>(limit_)) {
    throw NTFSProcessor::FullCopyingRequired();
  }
  bytes_.pop_back();
  mapping_pairs::Append(bytes_, length, offset, !sparse);
  bytes_.push_back(0);
  if (!sparse) previousLcn_ = run_.lcn;
}

}  // namespace resizer
