#include "fsproc/ntfs/ntfs_stored_runlist.h"

#include <algorithm>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace resizer {

namespace {

const char kBadAdd[] = "\001Internal error: invalid call of StoredRunlist::Add";
const char kAlreadySorting[] = "\001Internal error: runlist is already sorting";
const char kNotSorting[] = "\001Internal error: runlist is not sorting yet";

}  // namespace

StoredRunlist::StoredRunlist() {
  runs_.reserve(2);
  runs_.push_back({0, kSparseRun});
}

void StoredRunlist::Clear() {
  runs_.assign(1, {0, kSparseRun});
  byLcn_.clear();
  sorted_ = false;
}

void StoredRunlist::Add(uint64_t vcn, int64_t lcn, uint64_t length) {
  if (sorted_ || length == 0 || vcn != EndVcn()) throw Error(kBadAdd);
  if (runs_.size() >= 2) {
    const Entry& last = runs_[runs_.size() - 2];
    const bool bothSparse = lcn == kSparseRun && last.lcn == kSparseRun;
    const bool continues = lcn != kSparseRun && last.lcn != kSparseRun &&
                           lcn == last.lcn + static_cast<int64_t>(vcn - last.vcn);
    if (bothSparse || continues) {
      runs_.back().vcn = vcn + length;
      return;
    }
  }
  if (runs_.size() == runs_.capacity()) runs_.reserve(runs_.size() * 2);
  runs_.back() = {vcn, lcn};
  runs_.push_back({vcn + length, kSparseRun});
}

int64_t StoredRunlist::Lookup(uint64_t vcn, uint64_t* left) const {
  if (left) *left = 0;
  if (vcn >= EndVcn()) return kSparseRun;
  // The last run whose first VCN is not above vcn.
  const auto next = std::upper_bound(runs_.begin(), runs_.end(), vcn,
                                     [](uint64_t v, const Entry& e) { return v < e.vcn; });
  const Entry& run = *(next - 1);
  if (left) *left = next->vcn - vcn;
  return run.lcn == kSparseRun ? kSparseRun : run.lcn + static_cast<int64_t>(vcn - run.vcn);
}

void StoredRunlist::Sort() {
  if (sorted_) throw Error(kAlreadySorting);
  for (uint32_t i = 0; i + 1 < runs_.size(); ++i) {
    if (runs_[i].lcn != kSparseRun) byLcn_.push_back(i);
  }
  std::sort(byLcn_.begin(), byLcn_.end(),
            [&](uint32_t a, uint32_t b) { return runs_[a].lcn < runs_[b].lcn; });
  sorted_ = true;
}

int64_t StoredRunlist::ReverseLookup(uint64_t lcn) const {
  if (!sorted_) throw Error(kNotSorting);
  const auto next = std::upper_bound(
      byLcn_.begin(), byLcn_.end(), lcn,
      [&](uint64_t l, uint32_t i) { return static_cast<int64_t>(l) < runs_[i].lcn; });
  if (next == byLcn_.begin()) return -1;
  const uint32_t i = *(next - 1);
  const uint64_t offset = lcn - static_cast<uint64_t>(runs_[i].lcn);
  if (offset >= runs_[i + 1].vcn - runs_[i].vcn) return -1;
  return static_cast<int64_t>(runs_[i].vcn + offset);
}

void StoredRunlist::MarkInBitmap(Bitmap& bitmap, uint32_t factor) const {
  for (size_t i = 0; i + 1 < runs_.size(); ++i) {
    if (runs_[i].lcn == kSparseRun) continue;
    const uint64_t first = static_cast<uint64_t>(runs_[i].lcn) * factor;
    const uint64_t end = first + (runs_[i + 1].vcn - runs_[i].vcn) * factor;
    if (end > bitmap.Size()) throw Error(kRunlistCorrupted);
    for (uint64_t bit = first; bit < end; ++bit) {
      if (bitmap.Test(static_cast<uint32_t>(bit))) throw Error(kRunlistCorrupted);
      bitmap.Set(static_cast<uint32_t>(bit));
    }
  }
}

}  // namespace resizer
