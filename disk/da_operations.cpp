#include "disk/da_operations.h"

#include "disk/archive_verify.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/holder.h"
#include "disk/partition_attributes.h"
#include "disk/pending_apply.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"
#include "disk/whole_disk_operations.h"

// The command front has checked the code and the selection; each entry point hands the command to
// the part of the engine that does the work and sets last_error.

void pending_finish() { end_operation(); }

void partition_command(int code, intptr_t value) {
  if (code == da_cmd::kRemovePartition) {
    remove_current_partition(false, false);
  } else {
    attribute_command(code, value);
  }
}
void disk_operation(int code, intptr_t value) {
  switch (code) {
    case da_cmd::kVerifyArchive:
      verify_archive_computer();
      break;
    case da_cmd::kEraseDisk:
      erase_current_disk(uint32_t(value), false);
      break;
    case da_cmd::kCloneDisk:
      clone_onto_current_disk(int32_t(value));
      break;
    case da_cmd::kTakeGeometry:
      take_disk_geometry(int32_t(value));
      break;
    case da_cmd::kCopyBootTrack:
      copy_boot_track(int32_t(value));
      break;
    case da_cmd::kWipe:
      wipe_current_node(uint32_t(value));
      break;
    default:
      break;
  }
}
