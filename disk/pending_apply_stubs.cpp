#include "disk/pending_apply.h"

#include "disk/pending_operation.h"

// Stand-ins until the application of the pending operation is built.
void place_pending_partition() {}
void finish_operation() {}
void end_operation() {
  finish_operation();
  clear_pending_operation();
}
void set_merge_partition(holder*, bool) {}
void reserve_pending_letter() {}
void release_pending_letter() {}
void remove_replaced_partition(holder*) {}
