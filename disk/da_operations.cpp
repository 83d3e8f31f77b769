#include "disk/da_operations.h"

#include "disk/archive_verify.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/holder.h"
#include "disk/partition_attributes.h"
#include "disk/pending_apply.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"

// The work behind these entry points is built with the pending operation, the attribute
// commands, the whole-disk operations, the archive computers and the backup; until then each
// does nothing and leaves last_error as the command front set it.

void pending_finish() { end_operation(); }

void partition_command(int code, intptr_t value) {
  if (code == 13) {
    remove_current_partition(false, false);
  } else {
    attribute_command(code, value);
  }
}
void disk_operation(int code, intptr_t) {
  if (code == 3) verify_archive_computer();
}

