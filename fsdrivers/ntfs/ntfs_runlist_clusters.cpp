#include "fsdrivers/ntfs/ntfs_runlist_clusters.h"

#include "fsdrivers/ntfs/ntfs_driver.h"

namespace ntfs {

void FreeClusters(NTFSDriver& volume, const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.HasClusters()) volume.cluster_allocator->Free(run.lcn, run.length);
  }
}

void FreeClusters(NTFSDriver& volume, const Runlist& runlist) {
  FreeClusters(volume, runlist.runs());
}

}  // namespace ntfs
