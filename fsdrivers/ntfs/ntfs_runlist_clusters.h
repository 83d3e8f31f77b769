#pragma once
// Runs given back to the volume's cluster allocator.

#include <vector>

#include "fsdrivers/ntfs/ntfs_runlist.h"

namespace ntfs {

class NTFSDriver;

// Frees the clusters of every run that has clusters.
void FreeClusters(NTFSDriver& volume, const std::vector<Run>& runs);
void FreeClusters(NTFSDriver& volume, const Runlist& runlist);

}  // namespace ntfs
