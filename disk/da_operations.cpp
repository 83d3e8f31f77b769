#include "disk/da_operations.h"

#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/pending_operation.h"

// The work behind these entry points is built with the pending operation, the attribute
// commands, the whole-disk operations, the archive computers and the backup; until then each
// does nothing and leaves last_error as the command front set it.

void pending_finish() {}

// The pending partition's attributes are the pending operation's; the other branch is built with
// the partition operations.
void partition_command(int code, intptr_t value) { pending_set_attribute(code, value); }
void disk_operation(int, intptr_t) {}

// Until the probes are built, the scan does what the model needs of it: every computer refreshed,
// and the view list registered with the option block.
void fs_scan_all(bool) {
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer)
    refresh_computer(computer, false, nullptr, 1);
  da_register_view_options();
}
bool load_disk_details(stddisk*) { return true; }

bool is_archive_computer(da_computer*) { return false; }
uint32_t disk_backup_set(stddisk*) { return 0; }
int last_backup_set(da_computer*) { return -1; }
int open_archive_computer(intptr_t) { return 0; }
void archive_end_of_commit(da_computer*) {}
