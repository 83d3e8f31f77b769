// Size changes of non-resident values: the first extent's sizes, clusters added to the last
// extent and to new extents in extension records, and clusters cut off from the end.
#include <algorithm>
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attribute.h"
#include "fsdrivers/ntfs/ntfs_attribute_fields.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_runlist_clusters.h"

namespace ntfs {

using namespace fields;

namespace {

// No run takes more bytes than this in mapping pairs: while the room left holds two of them, runs
// are appended without measuring.
constexpr uint32_t kRunBytesBound = 17;

// Appends runs[from..] to list while its header (pairs at pairs_at) stays within max bytes; the
// number appended.
size_t Fit(Runlist& list, const std::vector<Run>& runs, size_t from, uint32_t pairs_at,
           uint32_t max) {
  size_t i = from;
  while (i < runs.size()) {
    const uint32_t used = Round8(pairs_at + list.EncodedSize());
    if (used > max) break;
    const size_t batch = (max - used) / kRunBytesBound;
    if (batch >= 2) {
      for (size_t end = std::min(runs.size(), i + batch); i < end; ++i) list.Append(runs[i]);
      continue;
    }
    Runlist trial = list;
    trial.Append(runs[i]);
    if (Round8(pairs_at + trial.EncodedSize()) > max) break;
    list = std::move(trial);
    ++i;
  }
  return i - from;
}

}  // namespace

uint64_t NonresAttribute::SetSize(uint64_t size, bool allow_rearrange) {
  return First()->Resize(size, allow_rearrange, size);
}

uint64_t NonresAttribute::Resize(uint64_t size, bool /*allow_rearrange*/, uint64_t zero_end) {
  const uint32_t cluster_size = volume_.cluster_size;
  const uint64_t data_size = U64(header_, kAttrDataSize);
  if (size < data_size) {
    Put64(header_, kAttrDataSize, size);
    Put64(header_, kAttrInitializedSize, std::min(U64(header_, kAttrInitializedSize), size));
    const uint64_t kept = RoundUp(size, cluster_size);
    const uint64_t allocated = U64(header_, kAttrAllocatedSize);
    if (allocated >= kept + cluster_size) CutAllocation(allocated - kept);
    file_.Flush();
    return size;
  }
  const uint64_t allocated = U64(header_, kAttrAllocatedSize);
  if (size > allocated) GrowAllocation((RoundUp(size, cluster_size) - allocated) / cluster_size);
  const uint64_t reached = std::min(size, U64(header_, kAttrAllocatedSize));
  // Fresh clusters still hold what earlier files left there.
  ZeroFromInitialized(std::min(zero_end, reached));
  Put64(header_, kAttrDataSize, reached);
  file_.Flush();
  return reached;
}

void NonresAttribute::CutAllocation(uint64_t bytes) {
  const uint32_t cluster_size = volume_.cluster_size;
  Put64(header_, kAttrAllocatedSize, U64(header_, kAttrAllocatedSize) - bytes);
  uint64_t clusters = bytes / cluster_size;
  std::vector<NonresAttribute*> extents{this};
  while (NonresAttribute* next = extents.back()->NextNonres()) extents.push_back(next);
  while (extents.size() > 1) {
    NonresAttribute* last = extents.back();
    const uint64_t mapped = last->HighestVcn() - last->LowestVcn() + 1;
    if (mapped > clusters) break;
    clusters -= mapped;
    extents.pop_back();
    extents.back()->next_ = nullptr;
    last->previous_ = nullptr;
    file_.RemoveAttribute(last, false);
  }
  NonresAttribute* last = extents.back();
  const uint64_t mapped = last->HighestVcn() + 1 - last->LowestVcn();
  const uint64_t end = last->HighestVcn() + 1 - std::min(clusters, mapped);
  const Runlist tail = last->runlist_.Split(end);
  FreeClusters(volume_, tail);
  const uint32_t pairs_at = U16(last->header_, kAttrPairsOffset);
  last->runlist_.Encode(last->header_ + pairs_at);
  Put64(last->header_, kAttrHighestVcn, end - 1);
  file_.ResizeAttribute(last->header_, Round8(pairs_at + last->runlist_.EncodedSize()), false);
  last->RememberPairs();
}

void NonresAttribute::GrowAllocation(uint64_t clusters) {
  const uint64_t first_vcn = LastExtent()->HighestVcn() + 1;
  uint64_t got = 0;
  const std::vector<Run> runs =
      RunsOf(volume_.cluster_allocator->Allocate(clusters, got, false), first_vcn);
  if (runs.empty()) return;
  std::vector<Run> rest;
  try {
    rest = AppendToLastExtent(runs);
  } catch (...) {
    FreeClusters(volume_, runs);
    throw;
  }
  if (!rest.empty()) PlaceInNewExtents(std::move(rest));
}

std::vector<Run> NonresAttribute::AppendToLastExtent(std::vector<Run> runs) {
  const uint32_t cluster_size = volume_.cluster_size;
  for (int attempt = 0; attempt < kResizeAttempts; ++attempt) {
    NonresAttribute* last = LastExtent();
    const uint32_t pairs_at = U16(last->header_, kAttrPairsOffset);
    Runlist list = last->runlist_;
    const size_t taken = Fit(list, runs, 0, pairs_at, file_.MaxAttributeSpace());
    if (taken == 0) return runs;
    const uint32_t length = Round8(pairs_at + list.EncodedSize());
    if (length > U32(last->header_, kAttrLength) &&
        !file_.ResizeAttribute(last->header_, length, true)) {
      continue;  // the record was rearranged: look again for the last extent and its header
    }
    list.Encode(last->header_ + pairs_at);
    Put64(last->header_, kAttrHighestVcn, list.runs().back().EndVcn() - 1);
    last->Adopt(std::move(list));
    Put64(header_, kAttrAllocatedSize, (last->HighestVcn() + 1) * cluster_size);
    runs.erase(runs.begin(), runs.begin() + static_cast<ptrdiff_t>(taken));
    return runs;
  }
  throw fe_disk_full;
}

void NonresAttribute::PlaceInNewExtents(std::vector<Run> runs) {
  const uint32_t cluster_size = volume_.cluster_size;
  const uint32_t name_at = U16(header_, kAttrNameOffset);
  const uint32_t name_bytes = 2u * header_[kAttrNameLength];
  const uint32_t pairs_at = U16(header_, kAttrPairsOffset);
  if (name_at + name_bytes > pairs_at || pairs_at < kNonResidentHeader) throw fe_corrupted;
  for (size_t from = 0; from < runs.size();) {
    Runlist list;
    const size_t taken = Fit(list, runs, from, pairs_at, file_.MaxAttributeSpace());
    if (taken == 0) {
      FreeClusters(volume_,
                   std::vector<Run>(runs.begin() + static_cast<ptrdiff_t>(from), runs.end()));
      throw fe_disk_full;
    }
    std::vector<uint8_t> extent(Round8(pairs_at + list.EncodedSize()), 0);
    Put32(extent.data(), kAttrType, Type());
    Put32(extent.data(), kAttrLength, static_cast<uint32_t>(extent.size()));
    extent[kAttrNonResident] = 1;
    extent[kAttrNameLength] = header_[kAttrNameLength];
    Put16(extent.data(), kAttrNameOffset, static_cast<uint16_t>(name_at));
    Put64(extent.data(), kAttrLowestVcn, list.runs().front().vcn);
    Put64(extent.data(), kAttrHighestVcn, list.runs().back().EndVcn() - 1);
    Put16(extent.data(), kAttrPairsOffset, static_cast<uint16_t>(pairs_at));
    std::memcpy(extent.data() + name_at, header_ + name_at, name_bytes);
    list.Encode(extent.data() + pairs_at);
    try {
      file_.MoveAttributesToNewRecord({extent.data()});
    } catch (...) {
      FreeClusters(volume_,
                   std::vector<Run>(runs.begin() + static_cast<ptrdiff_t>(from), runs.end()));
      Put64(header_, kAttrAllocatedSize, runs[from].vcn * cluster_size);
      file_.Flush();
      throw;
    }
    Put64(header_, kAttrAllocatedSize, list.runs().back().EndVcn() * cluster_size);
    file_.Flush();
    from += taken;
  }
}

}  // namespace ntfs
