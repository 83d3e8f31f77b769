#pragma once
// Runs taken from and given back to the volume's cluster allocator.

#include <vector>

#include "fsdrivers/ntfs/ntfs_bitmap.h"
#include "fsdrivers/ntfs/ntfs_runlist.h"

namespace ntfs {

class NTFSDriver;

// The clusters an allocation handed out, as runs from first_vcn on.
std::vector<Run> RunsOf(const BitRuns& allocated, uint64_t first_vcn);

// Frees the clusters of every run that has clusters.
void FreeClusters(NTFSDriver& volume, const std::vector<Run>& runs);
void FreeClusters(NTFSDriver& volume, const Runlist& runlist);

}  // namespace ntfs
