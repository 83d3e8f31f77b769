// Non-resident values: extents, reads and writes cluster by cluster through the block cache.
#include <algorithm>
#include <cstring>

#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attribute.h"
#include "fsdrivers/ntfs/ntfs_attribute_fields.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"

namespace ntfs {

using namespace fields;

namespace {

// A type whose value lists the file's attributes is never split into extents.
constexpr uint32_t kAttributeListType = 0x20;

// Runs of at least this many whole clusters that no cached block holds are read or written in one
// transfer straight from or into the caller's buffer: one block and one transfer per cluster would
// cost more than the data moved once.
constexpr uint64_t kDirectClusters = 16;

// The part of a cluster that one transfer touches.
struct ClusterSpan {
  uint64_t vcn;
  uint32_t within;  // first byte in the cluster
  uint32_t count;
};

ClusterSpan SpanAt(uint64_t offset, uint64_t end, uint32_t cluster_size) {
  const auto within = static_cast<uint32_t>(offset % cluster_size);
  const auto count = static_cast<uint32_t>(std::min<uint64_t>(cluster_size - within, end - offset));
  return {offset / cluster_size, within, count};
}

}  // namespace

NonresAttribute::NonresAttribute(NTFSDriver& volume, BaseFileRecord& file, uint8_t* header)
    : AttributeBase(volume, file, header) {
  Reload();
}

NonresAttribute::~NonresAttribute() {
  if (next_) file_.CloseAttribute(next_);
}

void NonresAttribute::Reload() {
  const uint32_t length = U32(header_, kAttrLength);
  const uint32_t pairs = U16(header_, kAttrPairsOffset);
  if (pairs >= length) throw fe_corrupted;
  runlist_ = Runlist::Decode(header_ + pairs, length - pairs, LowestVcn(), HighestVcn());
  RememberPairs();
}

void NonresAttribute::Adopt(Runlist list) {
  runlist_ = std::move(list);
  RememberPairs();
}

void NonresAttribute::RememberPairs() {
  const uint32_t pairs = U16(header_, kAttrPairsOffset);
  pairs_lowest_vcn_ = LowestVcn();
  pairs_.assign(header_ + pairs, header_ + U32(header_, kAttrLength));
}

bool NonresAttribute::PairsUnchanged() const {
  const uint32_t length = U32(header_, kAttrLength);
  const uint32_t pairs = U16(header_, kAttrPairsOffset);
  return pairs < length && pairs_.size() == length - pairs && LowestVcn() == pairs_lowest_vcn_ &&
         std::memcmp(header_ + pairs, pairs_.data(), pairs_.size()) == 0;
}

void NonresAttribute::Relocate(uint8_t* header) {
  // Headers move whenever their record is rearranged; decoding is needed only when the mapping
  // pairs changed with the move.
  header_ = header;
  if (!PairsUnchanged()) Reload();
}

uint64_t NonresAttribute::LowestVcn() const { return U64(header_, kAttrLowestVcn); }
uint64_t NonresAttribute::HighestVcn() const { return U64(header_, kAttrHighestVcn); }

NonresAttribute* NonresAttribute::First() {
  NonresAttribute* first = this;
  while (first->previous_) first = first->previous_;
  if (first->LowestVcn() != 0) throw fe_corrupted;
  return first;
}

uint64_t NonresAttribute::GetSize() { return U64(First()->header_, kAttrDataSize); }
uint64_t NonresAttribute::GetAllocatedSize() { return U64(First()->header_, kAttrAllocatedSize); }

Attribute* NonresAttribute::NextExtent() { return NextNonres(); }

NonresAttribute* NonresAttribute::NextNonres() {
  if (next_) return next_;
  if (Type() == kAttributeListType) return nullptr;
  Attribute* next = file_.OpenAttribute(Type(), HighestVcn() + 1, Name());
  if (!next) return nullptr;
  // An empty value maps up to VCN -1, so the search comes back to its own header, which may be
  // served by the resident object that made this one.
  if (next->GetHeader() == header_) {
    file_.CloseAttribute(next);
    return nullptr;
  }
  auto* extent = dynamic_cast<NonresAttribute*>(next);
  if (!extent) {
    file_.CloseAttribute(next);
    throw fe_corrupted;
  }
  next_ = extent;
  extent->previous_ = this;
  return next_;
}

NonresAttribute* NonresAttribute::LastExtent() {
  NonresAttribute* last = this;
  while (NonresAttribute* next = last->NextNonres()) last = next;
  return last;
}

NonresAttribute* NonresAttribute::ExtentOf(uint64_t vcn) {
  NonresAttribute* extent = this;
  while (extent && extent->HighestVcn() < vcn) extent = extent->NextNonres();
  return extent;
}

uint64_t NonresAttribute::SectorOf(uint64_t offset) {
  if (offset >= GetSize()) throw fe_end_of_data;
  const uint32_t cluster_size = volume_.cluster_size;
  const uint64_t vcn = offset / cluster_size;
  NonresAttribute* extent = ExtentOf(vcn);
  const size_t at = extent ? extent->runlist_.Find(vcn) : Runlist::npos;
  if (at == Runlist::npos) throw fe_corrupted;
  const Run& run = extent->runlist_.runs()[at];
  if (!run.HasClusters()) throw fe_corrupted;
  const uint32_t per_cluster = volume_.sectors_per_cluster;
  return (run.lcn + vcn - run.vcn) * per_cluster +
         (offset / volume_.sector_size - vcn * per_cluster);
}

uint32_t NonresAttribute::Read(uint64_t offset, uint32_t length, void* destination) {
  if (length == 0 || !destination) return 0;
  auto* out = static_cast<uint8_t*>(destination);
  const uint32_t done = ReadClusters(offset, length, out);
  ZeroPastInitialized(offset, done, out);
  return done;
}

uint32_t NonresAttribute::ReadClusters(uint64_t offset, uint32_t length, uint8_t* destination) {
  const uint32_t cluster_size = volume_.cluster_size;
  const uint64_t end = offset + length;
  const uint64_t initialized = U64(First()->header_, kAttrInitializedSize);
  NonresAttribute* extent = this;
  uint64_t at = offset;
  while (at < end) {
    const ClusterSpan span = SpanAt(at, end, cluster_size);
    extent = extent->ExtentOf(span.vcn);
    const size_t index = extent ? extent->runlist_.Find(span.vcn) : Runlist::npos;
    if (index == Runlist::npos) break;
    const Run& run = extent->runlist_.runs()[index];
    uint8_t* into = destination + (at - offset);
    const uint64_t whole =
        span.within != 0 ? 0
                         : std::min({run.EndVcn() - span.vcn, (end - at) / cluster_size,
                                     initialized > at ? (initialized - at) / cluster_size : 0});
    // Holes and bytes past the initialized part read as zeros without touching the disk.
    if (!run.HasClusters() || at >= initialized) {
      std::memset(into, 0, span.count);
    } else if (whole >= kDirectClusters && ReadDirect(run.lcn + span.vcn - run.vcn, whole, into)) {
      at += whole * cluster_size;
      continue;
    } else {
      const FileSystemDriver::BlockRef block = volume_.GetBlock(
          volume_.ClusterSector(run.lcn + span.vcn - run.vcn), volume_.sectors_per_cluster, false);
      std::memcpy(into, block.data() + span.within, span.count);
    }
    at += span.count;
  }
  return static_cast<uint32_t>(at - offset);
}

bool NonresAttribute::Uncached(uint32_t first, uint32_t count) {
  ScopedMutex cache(volume_.cache_lock);
  auto after = volume_.blocks.lower_bound(first);
  if (after != volume_.blocks.end() && after->first < first + count) return false;
  if (after == volume_.blocks.begin()) return true;
  const FileSystemDriver::Block* before = std::prev(after)->second;
  return before->first_sector + before->sector_count <= first;
}

bool NonresAttribute::ReadDirect(uint64_t lcn, uint64_t clusters, uint8_t* destination) {
  const uint32_t first = volume_.ClusterSector(lcn);
  const auto count = static_cast<uint32_t>(clusters * volume_.sectors_per_cluster);
  // A cached block of the range may hold changes the disk has not seen yet.
  if (!Uncached(first, count)) return false;
  uint32_t done = 0;
  if (!volume_.volume->transfer_sectors(kVolumeRead, first + volume_.first_sector, destination,
                                        count, done)) {
    throw fe_read;
  }
  return true;
}

bool NonresAttribute::WriteDirect(uint64_t lcn, uint64_t clusters, const uint8_t* source) {
  // The volume's first change goes through the hook, which needs a block.
  if (!volume_.written || !volume_.log_reset) return false;
  const uint32_t first = volume_.ClusterSector(lcn);
  const auto count = static_cast<uint32_t>(clusters * volume_.sectors_per_cluster);
  // A cached block of the range would be written over the new bytes by a later flush.
  if (!Uncached(first, count)) return false;
  uint32_t done = 0;
  // The device only reads the buffer of a write.
  if (!volume_.volume->transfer_sectors(kVolumeWrite, first + volume_.first_sector,
                                        const_cast<uint8_t*>(source), count, done)) {
    throw fe_write;
  }
  return true;
}

void NonresAttribute::ZeroPastInitialized(uint64_t offset, uint32_t length, uint8_t* destination) {
  const uint64_t initialized = U64(First()->header_, kAttrInitializedSize);
  if (offset + length <= initialized) return;
  const uint64_t from = std::max(offset, initialized);
  std::memset(destination + (from - offset), 0, offset + length - from);
}

uint32_t NonresAttribute::Write(uint64_t offset, uint32_t length, const void* source) {
  NonresAttribute* first = First();
  const uint64_t data_size = U64(first->header_, kAttrDataSize);
  if (offset + length > data_size) {
    const uint64_t reached = first->Resize(offset + length, true, offset);
    if (reached <= offset) return 0;
    length = static_cast<uint32_t>(std::min<uint64_t>(length, reached - offset));
  } else {
    first->ZeroFromInitialized(offset);
  }
  first->WriteClusters(offset, length, static_cast<const uint8_t*>(source), data_size);
  const uint64_t initialized = U64(first->header_, kAttrInitializedSize);
  if (offset + length > initialized) {
    Put64(first->header_, kAttrInitializedSize, offset + length);
    file_.Flush();
  }
  return length;
}

void NonresAttribute::ZeroFromInitialized(uint64_t end) {
  const uint64_t initialized = U64(header_, kAttrInitializedSize);
  if (end <= initialized) return;
  const uint64_t data_size = U64(header_, kAttrDataSize);
  for (uint64_t at = initialized; at < end;) {
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(end - at, 1u << 30));
    WriteClusters(at, count, nullptr, data_size);
    at += count;
  }
  Put64(header_, kAttrInitializedSize, end);
}

void NonresAttribute::WriteClusters(uint64_t offset, uint32_t length, const uint8_t* source,
                                    uint64_t data_size_found) {
  const uint32_t cluster_size = volume_.cluster_size;
  const uint64_t end = offset + length;
  NonresAttribute* extent = this;
  for (uint64_t at = offset; at < end;) {
    const ClusterSpan span = SpanAt(at, end, cluster_size);
    extent = extent->ExtentOf(span.vcn);
    const size_t index = extent ? extent->runlist_.Find(span.vcn) : Runlist::npos;
    if (index == Runlist::npos) throw fe_corrupted;
    const Run& run = extent->runlist_.runs()[index];
    // A hole has nowhere to keep the bytes: plain values are not made sparse here.
    if (!run.HasClusters()) throw fe_write_protected;
    const uint64_t whole = span.within != 0 || !source
                               ? 0
                               : std::min(run.EndVcn() - span.vcn, (end - at) / cluster_size);
    if (whole >= kDirectClusters &&
        WriteDirect(run.lcn + span.vcn - run.vcn, whole, source + (at - offset))) {
      at += whole * cluster_size;
      continue;
    }
    // Nothing of the old contents survives in a cluster written from its first byte to its end,
    // or up to a new end of the data.
    const bool fresh = span.within == 0 && (span.count == cluster_size || end > data_size_found);
    FileSystemDriver::BlockRef block;
    try {
      block = volume_.GetBlock(volume_.ClusterSector(run.lcn + span.vcn - run.vcn),
                               volume_.sectors_per_cluster, fresh);
    } catch (file_error) {
      throw fe_write_protected;
    }
    volume_.BeforeWrite(block);
    if (fresh) std::memset(block.data() + span.count, 0, cluster_size - span.count);
    uint8_t* into = block.data() + span.within;
    if (source) {
      std::memcpy(into, source + (at - offset), span.count);
    } else {
      std::memset(into, 0, span.count);
    }
    block.MarkDirty();
    at += span.count;
  }
}

}  // namespace ntfs
