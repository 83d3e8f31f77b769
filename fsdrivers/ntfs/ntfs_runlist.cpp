#include "fsdrivers/ntfs/ntfs_runlist.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "files/file_error.h"
#include "fsproc/ntfs/ntfs_mapping_pairs.h"

namespace ntfs {

namespace mp = resizer::mapping_pairs;

namespace {

// Runs are at least this many bytes each, which bounds the reservation by the budget.
constexpr size_t kSmallestPair = 5;

// The offset is relative to the previous run with clusters.
template <class Visit>
void ForEachPair(const std::vector<Run>& runs, Visit&& visit) {
  int64_t base = 0;
  for (const Run& run : runs) {
    const int64_t lcn = run.HasClusters() ? static_cast<int64_t>(run.lcn) : 0;
    visit(static_cast<int64_t>(run.length), lcn - base, run.HasClusters());
    if (run.HasClusters()) base = lcn;
  }
}

}  // namespace

Runlist Runlist::Decode(const uint8_t* pairs, size_t budget, uint64_t lowest_vcn,
                        uint64_t highest_vcn) {
  Runlist list;
  list.runs_.reserve(budget / kSmallestPair);
  uint64_t vcn = lowest_vcn;
  int64_t base = 0;
  size_t used = 0;
  while (used < budget && pairs[used] != 0) {
    mp::Pair pair;
    if (!mp::Decode(pairs + used, budget - used, pair)) throw fe_corrupted;
    if (pair.length < 0 || pair.length > std::numeric_limits<uint32_t>::max()) throw fe_corrupted;
    Run run{kNoClusters, vcn, static_cast<uint32_t>(pair.length)};
    if (pair.has_offset) {
      int64_t lcn = 0;
      if (__builtin_add_overflow(base, pair.offset, &lcn) || lcn < 0) throw fe_corrupted;
      base = lcn;
      run.lcn = static_cast<uint64_t>(lcn);
    }
    if (__builtin_add_overflow(vcn, run.length, &vcn)) throw fe_corrupted;
    // A run of no clusters maps nothing; only its offset counts.
    if (run.length != 0) list.runs_.push_back(run);
    used += pair.size;
  }
  if (used >= budget || vcn - 1 != highest_vcn) throw fe_corrupted;
  list.size_current_ = false;
  return list;
}

size_t Runlist::Find(uint64_t vcn) const {
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), vcn,
                                      [](uint64_t v, const Run& run) { return v < run.vcn; });
  if (after == runs_.begin()) return npos;
  const auto at = std::prev(after);
  return vcn < at->EndVcn() ? static_cast<size_t>(at - runs_.begin()) : npos;
}

void Runlist::Append(const Run& run) {
  if (run.length == 0) return;
  size_current_ = false;
  if (!runs_.empty()) {
    Run& last = runs_.back();
    const bool both_holes = !last.HasClusters() && !run.HasClusters();
    const bool follows =
        last.HasClusters() && run.HasClusters() && last.lcn + last.length == run.lcn;
    const bool fits = uint64_t{last.length} + run.length <= std::numeric_limits<uint32_t>::max();
    if ((both_holes || follows) && fits && last.EndVcn() == run.vcn) {
      last.length += run.length;
      return;
    }
  }
  runs_.push_back(run);
}

Runlist Runlist::Split(uint64_t vcn) {
  Runlist tail;
  tail.size_current_ = false;
  size_current_ = false;
  auto first_kept = std::find_if(runs_.begin(), runs_.end(),
                                 [vcn](const Run& run) { return run.EndVcn() > vcn; });
  if (first_kept == runs_.end()) return tail;
  if (first_kept->vcn < vcn) {
    Run cut = *first_kept;
    const auto head_length = static_cast<uint32_t>(vcn - cut.vcn);
    first_kept->length = head_length;
    cut.vcn = vcn;
    cut.length -= head_length;
    if (cut.HasClusters()) cut.lcn += head_length;
    tail.runs_.push_back(cut);
    ++first_kept;
  }
  tail.runs_.insert(tail.runs_.end(), first_kept, runs_.end());
  runs_.erase(first_kept, runs_.end());
  return tail;
}

uint32_t Runlist::EncodedSize() const {
  if (!size_current_) {
    uint32_t size = 1;
    ForEachPair(runs_, [&size](int64_t length, int64_t offset, bool has_offset) {
      size += mp::EncodedSize(length, offset, has_offset);
    });
    encoded_size_ = size;
    size_current_ = true;
  }
  return encoded_size_;
}

std::vector<uint8_t> Runlist::Encode() const {
  std::vector<uint8_t> out;
  out.reserve(EncodedSize());
  ForEachPair(runs_, [&out](int64_t length, int64_t offset, bool has_offset) {
    mp::Append(out, length, offset, has_offset);
  });
  out.push_back(0);
  return out;
}

void Runlist::Encode(uint8_t* out) const {
  const std::vector<uint8_t> bytes = Encode();
  std::memcpy(out, bytes.data(), bytes.size());
}

}  // namespace ntfs
