#include "fsproc/generic/processor_groups.h"

#include "disk/da_journal.h"
#include "disk/fs_kind.h"
#include "disk/fs_services.h"
#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/fsnone/no_fs_processor.h"
#include "fsproc/generic/parameter_block.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/hpfs/hpfs_processor.h"
#include "fsproc/jfs/jfs_processor.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/reiserfs/reiserfs_processor.h"
#include "fsproc/swap/linux_swap_processor.h"
#include "fsproc/xfs/xfs_processor.h"

namespace {

using resizer::ErrorText;
using resizer::FormatParameters;
using resizer::PartitionParameters;

// The entries whose processor call throws reach the engine as a message, like the others.
template <typename Call>
ErrorText guarded(Call call) {
  try {
    call();
    return nullptr;
  } catch (const resizer::Error& error) {
    return error.Message();
  }
}

ErrorText UpdateBootDataGuarded(PartitionParameters& partition, FormatParameters& format) {
  return guarded([&] { resizer::UpdatePartitionBootData(partition, format); });
}

ErrorText LoadImageParametersGuarded(PartitionParameters& partition) {
  return guarded([&] { resizer::LoadImagePartitionParameters(partition); });
}

ErrorText RestoreFromImageGuarded(PartitionParameters& target, PartitionParameters& source,
                                  FormatParameters& format) {
  return guarded([&] { resizer::RestorePartitionFromImage(target, source, format); });
}

// The engine rests below the processors: it reaches the partition interface through this table.
void InstallPartitionApi() {
  install_partition_api(
      {resizer::GetPartitionParameters, resizer::ScanPartitionParameters,
       resizer::LoadPartitionParameters, resizer::GetPartitionParametersOnSnapshot,
       resizer::CalculateFormatParameters, resizer::CalculateCopyParameters,
       resizer::CalculateMergeParameters, resizer::FormatPartition, resizer::CopyPartition,
       resizer::SetPartitionVolumeLabel, resizer::MergePartitions, UpdateBootDataGuarded,
       LoadImageParametersGuarded, RestoreFromImageGuarded, resizer::LoadParameterBlock,
       resizer::StoreParameterBlock});
}

}  // namespace

void RegisterFSProcessors() {
  da_set_raw_processor_registrar(resizer::RegisterNoFSProcessor);
  InstallPartitionApi();
  resizer::RegisterFATProcessors();
  resizer::RegisterHPFSProcessor();
  resizer::RegisterNTFSProcessor();
  resizer::RegisterExt2fsProcessor();
  resizer::RegisterExt3fsProcessor();
  resizer::RegisterReiserFSProcessor();
  resizer::RegisterLinuxSwapProcessor();
  resize_enabled = 1;
}

void RegisterNoResizeFSProcessors() {
  da_set_raw_processor_registrar(resizer::RegisterNoFSProcessor);
  InstallPartitionApi();
  resizer::RegisterXFSProcessor();
  resizer::RegisterJFSProcessor();
}
