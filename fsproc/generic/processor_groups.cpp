#include "fsproc/generic/processor_groups.h"

#include "disk/da_journal.h"
#include "disk/fs_kind.h"
#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/fsnone/no_fs_processor.h"
#include "fsproc/generic/parameter_block.h"
#include "fsproc/hpfs/hpfs_processor.h"
#include "fsproc/jfs/jfs_processor.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/reiserfs/reiserfs_processor.h"
#include "fsproc/swap/linux_swap_processor.h"
#include "fsproc/xfs/xfs_processor.h"

void RegisterFSProcessors() {
  da_set_raw_processor_registrar(resizer::RegisterNoFSProcessor);
  resizer::InstallEngineQueries();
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
  resizer::InstallEngineQueries();
  resizer::RegisterXFSProcessor();
  resizer::RegisterJFSProcessor();
}
