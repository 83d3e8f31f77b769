// A resident attribute's non-resident form: its value moved into newly allocated clusters.
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attribute_fields.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_runlist.h"
#include "fsdrivers/ntfs/ntfs_runlist_clusters.h"

namespace ntfs {

using namespace fields;

namespace {

// Writes value into the runs' clusters, the rest of the last cluster zeroed; every cluster is
// new, so none is read first.
void WriteNewClusters(NTFSDriver& volume, const Runlist& runs, const uint8_t* value,
                      uint32_t length) {
  const uint32_t cluster_size = volume.cluster_size;
  uint64_t at = 0;
  for (const Run& run : runs.runs()) {
    for (uint32_t i = 0; i < run.length; ++i, at += cluster_size) {
      const FileSystemDriver::BlockRef block =
          volume.GetBlock(volume.ClusterSector(run.lcn + i), volume.sectors_per_cluster, true);
      volume.BeforeWrite(block);
      const uint64_t count = at < length ? std::min<uint64_t>(cluster_size, length - at) : 0;
      if (count) std::memcpy(block.data(), value + at, count);
      std::memset(block.data() + count, 0, cluster_size - count);
      block.MarkDirty();
    }
  }
}

}  // namespace

std::vector<uint8_t> NTFSDriver::MakeNonResidentHeader(const uint8_t* resident) {
  const uint32_t length = U32(resident, kAttrValueLength);
  const uint32_t value_at = U16(resident, kAttrValueOffset);
  const uint32_t name_at = U16(resident, kAttrNameOffset);
  const uint8_t name_length = resident[kAttrNameLength];
  const uint32_t header_length = U32(resident, kAttrLength);
  if (uint64_t{value_at} + length > header_length || name_at + 2u * name_length > header_length) {
    throw fe_corrupted;
  }
  const uint64_t clusters = RoundUp(length, cluster_size) / cluster_size;
  uint64_t got = 0;
  Runlist runs;
  for (const Run& run : RunsOf(cluster_allocator->Allocate(clusters, got, false), 0)) {
    runs.Append(run);
  }
  if (got < clusters) {
    FreeClusters(*this, runs);
    throw fe_disk_full;
  }
  const uint32_t pairs_at =
      kNonResidentHeader + static_cast<uint32_t>(RoundUp(2u * name_length, 4));
  std::vector<uint8_t> header(Round8(pairs_at + runs.EncodedSize()), 0);
  uint8_t* h = header.data();
  Put32(h, kAttrType, U32(resident, kAttrType));
  Put32(h, kAttrLength, static_cast<uint32_t>(header.size()));
  h[kAttrNonResident] = 1;
  h[kAttrNameLength] = name_length;
  Put16(h, kAttrNameOffset, static_cast<uint16_t>(kNonResidentHeader));
  Put16(h, kAttrId, U16(resident, kAttrId));
  Put64(h, kAttrHighestVcn, clusters - 1);
  Put16(h, kAttrPairsOffset, static_cast<uint16_t>(pairs_at));
  Put64(h, kAttrAllocatedSize, clusters * cluster_size);
  Put64(h, kAttrDataSize, length);
  Put64(h, kAttrInitializedSize, length);
  std::memcpy(h + kNonResidentHeader, resident + name_at, 2u * name_length);
  runs.Encode(h + pairs_at);
  try {
    WriteNewClusters(*this, runs, resident + value_at, length);
  } catch (...) {
    FreeClusters(*this, runs);
    throw;
  }
  return header;
}

}  // namespace ntfs
