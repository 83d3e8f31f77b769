#include "disk/da_operations.h"

#include "disk/archive_verify.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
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
  if (code == 13) {
    remove_current_partition(false, false);
  } else {
    attribute_command(code, value);
  }
}
void disk_operation(int code, intptr_t value) {
  switch (code) {
    case 3:
      verify_archive_computer();
      break;
    case 35:
      erase_current_disk(uint32_t(value), false);
      break;
    case 38:
      clone_onto_current_disk(int32_t(value));
      break;
    case 39:
      take_disk_geometry(int32_t(value));
      break;
    case 40:
      copy_boot_track(int32_t(value));
      break;
    case 68:
      wipe_current_node(uint32_t(value));
      break;
    default:
      break;
  }
}
