#include "fsdrivers/ntfs/ntfs_runlist_clusters.h"

#include "fsdrivers/ntfs/ntfs_driver.h"

namespace ntfs {

std::vector<Run> RunsOf(const BitRuns& allocated, uint64_t first_vcn) {
  std::vector<Run> runs;
  runs.reserve(allocated.size());
  for (const BitRun& bits : allocated) {
    runs.push_back(Run{bits.first, first_vcn, bits.length});
    first_vcn += bits.length;
  }
  return runs;
}

void FreeClusters(NTFSDriver& volume, const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.HasClusters()) volume.cluster_allocator->Free(run.lcn, run.length);
  }
}

void FreeClusters(NTFSDriver& volume, const Runlist& runlist) {
  FreeClusters(volume, runlist.runs());
}

}  // namespace ntfs
