#pragma once
// The NTFS copy checks its own plan: each value it computes and then relies on (a placement, a
// count, a run) is checked before anything that value guards is written, and a value that does
// not add up stops the copy with an internal error (code 1) instead of writing a damaged volume.
// The values pass through a seam on their way to the check, so that a test can corrupt one at a
// time and see its check fire; without a seam installed a value passes unchanged.

#include <cstdint>

namespace resizer {

enum class CopyPlanValue {
  kTakenClusters,          // used clusters the attributes laid out in groups take (larger clusters)
  kCompressionMethod,      // the compression method of a compressed attribute
  kCompressedResident,     // 1 when a compressed attribute laid out is resident
  kUnitSectors,            // sectors of a compression unit smaller than a target cluster
  kGroupData,              // data slots of a group (each group in turn)
  kGroupOrder,             // the last group of the placement order
  kExactCount,             // groups that stay where their data lies
  kExactLowest,            // the lowest target cluster that stays where its data lies
  kShift,                  // the chosen shift of the target's start, in source clusters
  kGroupTarget,            // the target cluster of a placed group (each group in turn)
  kExactMarked,            // 1 when a remapped cluster's group that stays has its cluster marked
  kRankTarget,             // the target cluster kept for a remapped used cluster (larger clusters)
  kUnitTarget,             // the target cluster of a remapped unit (same or smaller clusters)
  kBootTarget,             // the target cluster of a boot cluster given new boot code
  kFreshIndex,             // an index into the rebuilt system data (larger clusters)
  kBatchGroups,            // groups of a batch of an in-place copy with a lag
  kZeroRun,                // a run of hole clusters zeroed in an exact cluster
  kUnitBytes,              // bytes of a compressed unit the copy expands
  kRootVcnEntries,         // entries of a rescaled index root that carry a VCN
  kIndexAllocationStored,  // 1 when that index allocation is non-resident
  kIndexAllocationBytes,   // bytes of the index allocation checked with such a root
  kIndexBitmapBytes,       // bytes of its bitmap
  kListFound,              // 1 when a rebuilt file's attribute list is found after the update
};

using CopyPlanSeam = void (*)(CopyPlanValue value, uint64_t& number);

// Installs the seam (null removes it) and gives back the one installed before. Tests only.
CopyPlanSeam SetCopyPlanSeam(CopyPlanSeam seam);

// The number as the check sees it: through the seam when one is installed.
uint64_t Checked(CopyPlanValue value, uint64_t number);

class FileRecord;
class NTFSProcessor;

// The $INDEX_ALLOCATION and $BITMAP of an index root (in record) hold whole blocks, and the
// bitmap names none past them; an internal error otherwise.
void ValidateIndexAllocation(NTFSProcessor& volume, FileRecord& record, const uint8_t* root);

}  // namespace resizer
