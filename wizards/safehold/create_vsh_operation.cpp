#include "wizards/safehold/create_vsh_operation.h"

#include "operations/backup_place.h"
#include "operations/callback.h"
#include "operations/da_holder.h"
#include "operations/engine_seam.h"

namespace wizards {

using DaProcessor::Engine;

CreateVSHOperation::CreateVSHOperation(uint32_t labelledPartition,
                                       VolumeRootFactory fatRoot)
    : DaProcessor::CreateServicePartition(fatRoot), labelled(labelledPartition) {}

bool CreateVSHOperation::keepsItsRoom(DaProcessor::DaPartition* entry) {
  entry->Select();
  auto handle = uint32_t(Engine().Query(da_qry::kPartitionHandle));
  return DaProcessor::IsSafeholdPartition(handle) || (labelled != 0 && handle == labelled);
}

uint32_t CreateVSHOperation::shrinkCount() {
  auto n = uint32_t(partitions_.size());
  while (n > 0 && keepsItsRoom(partitions_[n - 1])) --n;
  return n;
}

void CreateVSHOperation::takeShrinkCount() {
  shrinkable = DaProcessor::WithSavedSelection([this] { return shrinkCount(); });
}

bool CreateVSHOperation::ComputeLimits() {
  takeShrinkCount();
  return CreateServicePartition::ComputeLimits();
}

bool CreateVSHOperation::Prepare() {
  takeShrinkCount();
  return CreateServicePartition::Prepare();
}

bool CreateVSHOperation::IsResizable() {
  if (!SizeOperation::IsResizable()) return false;
  auto current = uint32_t(Engine().Query(da_qry::kPartitionHandle));
  for (uint32_t n = 0; n < shrinkable && n < partitions_.size(); ++n)
    if (partitions_[n]->Handle() == current) return true;
  return false;
}

}  // namespace wizards
