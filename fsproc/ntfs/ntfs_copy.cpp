// The copy with resize: the source processor places its used clusters in the target, rewrites
// the records that name clusters, copies the data and writes the target's system data, boot
// sectors and mirror last.

#include <algorithm>
#include <cstring>
#include <functional>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_copy_state.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_scan.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

constexpr uint32_t kBatchBytes = 4u << 20;

uint32_t CeilDiv(uint64_t a, uint64_t b) { return static_cast<uint32_t>((a + b - 1) / b); }

// Sets bit i of a cluster's bytes to used(firstBit + i).
template <typename Used>
void FillBits(uint8_t* data, uint32_t bytes, uint64_t firstBit, Used&& used) {
  for (uint32_t i = 0; i < bytes; ++i) {
    uint8_t value = 0;
    for (uint32_t bit = 0; bit < 8; ++bit) {
      if (used(firstBit + uint64_t{i} * 8 + bit)) value |= static_cast<uint8_t>(1u << bit);
    }
    data[i] = value;
  }
}

}  // namespace

void NTFSProcessor::Resize(FSProcessor& source) {
  auto* ntfs = source.GetType() == kFsNtfs ? dynamic_cast<NTFSProcessor*>(&source) : nullptr;
  if (!ntfs) throw Error(kResizeImpossible);
  ntfs->CopyInto(*this);
}

void NTFSProcessor::CopyInto(NTFSProcessor& target) {
  copy = std::make_unique<NTFSCopyState>();
  NTFSCopyState& c = *copy;
  c.target = &target;
  c.rank = std::make_unique<BitmapRankIndex>(clusterBitmap);
  target.mirrorCount = mirrorCount;
  c.mftBitmapClusters = BitmapClusters(recordCount, target.blockSectors);
  c.volumeBitmapClusters = BitmapClusters(target.blockCount, target.blockSectors);
  c.recordsToFix.Allocate(recordCount);
  if (target.blockSectors > blockSectors) {
    c.groupFactor = target.blockSectors / blockSectors;
    BuildOwnerTable();
    PlaceGroups();
    CheckContiguousGroups(mftStart, firstRunRecords);
    CheckContiguousGroups(mirrorStart, mirrorCount);
    PrepareRecords(SkipSet(false));
  } else {
    c.splitFactor = blockSectors / target.blockSectors;
    c.freshStart = UsedUnits();
    if (!TryKeptWindow()) PrepareRecords(SkipSet(target.blockSectors == blockSectors));
  }
  const uint32_t f = c.splitFactor;
  target.mftStart = RemapBlock(mftStart * f);
  target.mirrorStart = RemapBlock(mirrorStart * f);
  target.sectorsWritten = 0;
  target.freeRecords = recordCount - Bitmap::CountSetBits(mftBitmap.Words(), 0, recordCount);
  CountProgressTotal();
  mftRunlist.Sort();
  CopyData();
  BuildTargetMftRunlist();
  WriteTargetBootSectors();
  UpdateRemainingRecords();
  WriteDeferred();
  FixRecords();
  WriteTargetMirror();
  WriteRebuiltSystemData();
  target.CheckCopiedCount();
  if (target.label != label) {
    try {
      target.WriteVolumeLabel(target.label);
    } catch (const Error&) {
      target.label = label;
    }
  }
  TranslateTrackedSectors();
}

// Records whose preparation can be left to the data copy: with the cluster size unchanged,
// every record but those of the rebuilt system files and the extension records they name.
Bitmap NTFSProcessor::SkipSet(bool allButRebuilt) {
  Bitmap skip;
  skip.Allocate(recordCount);
  if (!allButRebuilt) return skip;
  skip.SetRange(0, recordCount, true);
  for (const uint32_t base : {kMftRecord, kLogFileRecord, kBitmapRecord, kBadClusRecord}) {
    skip.Clear(base);
    AttributeEnumerator file(*this);
    file.Open(base);
    for (const uint32_t extension : file.ListedRecords()) skip.Clear(extension);
  }
  return skip;
}

void NTFSProcessor::CountProgressTotal() {
  NTFSCopyState& c = *copy;
  NTFSProcessor& target = *c.target;
  uint64_t total = 2;
  for (const auto& cluster : c.deferredClusters) {
    total += uint64_t{cluster.first.size()} * target.blockSectors;
  }
  total += uint64_t{c.deferredRecords.size()} * recordSize;
  total += uint64_t{c.FreshClusters(target.logClusters)} * target.blockSectors;
  const uint32_t marked = Bitmap::CountSetBits(recordsToUpdate.Words(), 0, recordCount);
  total += uint64_t{recordSize} * (marked + mirrorCount);
  if (target.blockSectors != blockSectors) {
    // The index blocks whose VCN unit changes: those at least as large as the smaller cluster.
    uint32_t smaller = std::min(blockSectors, target.blockSectors);
    if (smaller == 1) smaller = std::max(blockSectors, target.blockSectors);
    for (uint32_t i = 0; i < indexStatistics.size(); ++i) {
      if ((2u << i) >= smaller || i + 1 == indexStatistics.size()) total += indexStatistics[i];
    }
  }
  target.sectorsToCopy = static_cast<uint32_t>(total);
}

// Step by step, the target MFT's clusters where the source's units holding them went.
void NTFSProcessor::BuildTargetMftRunlist() {
  NTFSProcessor& target = *copy->target;
  const uint32_t targetSpc = target.blockSectors;
  const uint32_t clusters = CeilDiv(uint64_t{recordCount} * recordSize, targetSpc);
  target.mftRunlist.Clear();
  for (uint32_t j = 0; j < clusters; ++j) {
    const uint64_t sector = uint64_t{j} * targetSpc;
    const int64_t lcn = mftRunlist.Lookup(sector / blockSectors);
    if (lcn < 0) throw Error(kRunlistCorrupted);
    const uint64_t unit =
        static_cast<uint64_t>(lcn) * copy->splitFactor + sector % blockSectors / targetSpc;
    target.mftRunlist.Add(j, RemapBlock(static_cast<uint32_t>(unit)), 1);
  }
}

void NTFSProcessor::WriteTargetBootSectors() {
  NTFSProcessor& target = *copy->target;
  AlignedSectors sector(kSector, kSector);
  target.ReadSectors(0, 1, sector.data());
  uint8_t* b = sector.data();
  const uint32_t spc = target.blockSectors;
  b[kBootSectorsPerCluster] = static_cast<uint8_t>(spc);
  Put64(b, kBootTotalSectors, uint64_t{target.blockCount} * spc);
  Put64(b, kBootMftLcn, target.mftStart);
  Put64(b, kBootMirrorLcn, target.mirrorStart);
  Put32(b, kBootHiddenSectors, target.hiddenSectors);
  b[kBootClustersPerRecord] = static_cast<uint8_t>(EncodeClustersPerRecord(recordSize, spc));
  const uint32_t indexSectors =
      DecodeClustersPerRecord(static_cast<int8_t>(b[kBootClustersPerIndexBlock]), blockSectors);
  b[kBootClustersPerIndexBlock] = static_cast<uint8_t>(EncodeClustersPerRecord(indexSectors, spc));
  Put32(b, kBootGeometry, target.GetGeometryWord());
  std::memcpy(b + kBootSerialNumber, target.volumeId.data(), 8);
  target.WriteSectors(0, 1, b);
  target.WriteSectors(target.fsSectors - 1, 1, b);
  target.progress(target.sectorsWritten, target.sectorsToCopy);
}

// Records whose MFT clusters did not pass through the data copy, read back from the target.
void NTFSProcessor::UpdateRemainingRecords() {
  NTFSProcessor& target = *copy->target;
  FileRecord record(target);
  AlignedSectors image(kSector, size_t{recordSize} * kSector);
  for (uint32_t number = 0; number < recordCount; ++number) {
    if (!recordsToUpdate.Test(number)) continue;
    recordsToUpdate.Clear(number);
    record.Read(number);
    if (record.InUse() && UpdateRecord(record)) {
      record.Save(image.data());
      target.WriteRecordBytes(number, image.data(), false);
    } else {
      target.sectorsWritten += recordSize;
    }
    record.Invalidate();
  }
}

void NTFSProcessor::WriteDeferred() {
  NTFSCopyState& c = *copy;
  NTFSProcessor& target = *c.target;
  for (auto& [clusters, bytes] : c.deferredClusters) {
    AlignedSectors buffer(kSector, bytes.size());
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    target.WriteListedBlocks(clusters.data(), static_cast<uint32_t>(clusters.size()),
                             buffer.data());
  }
  AlignedSectors buffer(kSector, size_t{recordSize} * kSector);
  for (auto& [number, bytes] : c.deferredRecords) {
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    target.WriteRecordBytes(number, buffer.data(), false);
  }
}

void NTFSProcessor::WriteTargetMirror() {
  NTFSProcessor& target = *copy->target;
  const uint32_t sectors = mirrorCount * recordSize;
  AlignedSectors buffer(kSector, size_t{sectors} * kSector);
  const uint32_t spc = target.blockSectors;
  for (uint32_t done = 0; done < sectors;) {
    uint64_t left = 0;
    const int64_t lcn = target.mftRunlist.Lookup(done / spc, &left);
    if (lcn < 0) throw Error(kRunlistCorrupted);
    const uint32_t within = done % spc;
    const auto count =
        static_cast<uint32_t>(std::min<uint64_t>(sectors - done, left * spc - within));
    target.ReadSectors(static_cast<uint32_t>(lcn) * spc + within, count,
                       buffer.data() + size_t{done} * kSector);
    done += count;
  }
  target.WriteSectors(target.mirrorStart * spc, sectors, buffer.data());
  target.progress(target.sectorsWritten, target.sectorsToCopy);
}

// The MFT bitmap, the log and the volume bitmap, built from nothing in their new places.
void NTFSProcessor::WriteRebuiltSystemData() {
  NTFSCopyState& c = *copy;
  NTFSProcessor& target = *c.target;
  const uint32_t total = c.FreshClusters(target.logClusters);
  const uint32_t clusterBytes = target.ClusterBytes();
  const uint32_t batch = std::min(total, std::max(1u, kBatchBytes / (clusterBytes + 4)));
  AlignedSectors buffer(kSector, size_t{batch} * clusterBytes);
  std::vector<uint32_t> clusters(batch);
  const uint32_t logEnd = c.mftBitmapClusters + target.logClusters;
  for (uint32_t first = 0; first < total; first += batch) {
    const uint32_t count = std::min(batch, total - first);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t k = first + i;
      uint8_t* data = buffer.data() + size_t{i} * clusterBytes;
      std::memset(data, 0xFF, clusterBytes);
      const uint64_t firstBit = uint64_t{clusterBytes} * 8 * (k < logEnd ? k : k - logEnd);
      if (k < c.mftBitmapClusters) {
        FillBits(data, clusterBytes, firstBit,
                 [&](uint64_t r) { return r < recordCount && mftBitmap.Test(uint32_t(r)); });
      } else if (k >= logEnd) {
        FillBits(data, clusterBytes, firstBit,
                 [&](uint64_t cluster) { return TargetClusterUsed(cluster); });
      }
      clusters[i] = FreshCluster(k);
    }
    target.WriteListedBlocks(clusters.data(), count, buffer.data());
  }
}

bool NTFSProcessor::TargetClusterUsed(uint64_t cluster) const {
  const NTFSCopyState& c = *copy;
  const NTFSProcessor& target = *c.target;
  if (cluster >= target.blockCount) return true;
  if (std::find(c.allocatedClusters.begin(), c.allocatedClusters.end(), cluster) !=
      c.allocatedClusters.end()) {
    return true;
  }
  if (std::binary_search(c.freedClusters.begin(), c.freedClusters.end(), cluster,
                         std::greater<>())) {
    return false;
  }
  if (cluster >= c.dataWindowFirst && cluster < c.dataWindowEnd) {
    const int64_t sector = int64_t{target.startSector} + int64_t(cluster) * target.blockSectors;
    return UnitUsed(static_cast<uint32_t>((sector - startSector) / target.blockSectors));
  }
  if (c.groupFactor > 1) {
    const uint32_t freshEnd = c.freshWindowStart + c.FreshClusters(target.logClusters);
    return c.exactClusters.Test(static_cast<uint32_t>(cluster)) || cluster < c.placedEnd ||
           (cluster >= c.freshWindowStart && cluster < freshEnd);
  }
  return cluster < c.afterFresh;
}

void NTFSProcessor::TranslateTrackedSectors() {
  NTFSProcessor& target = *copy->target;
  for (uint32_t i = 1; i < kTrackedSectorCount; ++i) {
    const uint32_t sector = trackedSectors[i];
    if (sector < startSector || sector - startSector >= uint64_t{blockCount} * blockSectors) {
      continue;
    }
    const uint32_t offset = sector - startSector;
    if (offset % blockSectors != 0 || !clusterBitmap.Test(offset / blockSectors)) continue;
    if (copy->groupFactor > 1 &&
        copy->targetOfRank[copy->rank->CountSetBits(0, offset / blockSectors)] ==
            NTFSCopyState::kNoTarget) {
      continue;
    }
    target.trackedSectors[i] =
        target.startSector +
        RemapBlock(offset / blockSectors * copy->splitFactor) * target.blockSectors;
  }
}

}  // namespace resizer
