#pragma once
// The end of a modified pending operation: the in-place test, the operation-list item while the
// view replay runs, and at commit the execution through the partition interface (restore from an
// archive, format, copy or merge) with the recovery loader's record following the copy. Engine
// thread (the commit's worker at commit).

#include <cstdint>

class smart_op_disk;

// Steps 4 to 13 of finishing a modified pending operation.
void apply_pending_operation();

// What the devices gave up on during an execution: sectors skipped by a skip answer. A skipped
// write leaves the target incomplete, so it fails the execution like a processor error.
struct skipped_sectors {
  uint64_t reads = 0;
  uint64_t writes = 0;
};
// Clears the skip counts of the disks an execution touches, then reads them back.
void clear_skip_counts(smart_op_disk* source, smart_op_disk* target);
skipped_sectors read_skip_counts(smart_op_disk* source, smart_op_disk* target);

// The messages the engine reports for skipped sectors, with the processors' codes and texts.
extern const char kSkippedWriteMessage[];
extern const char kSkippedReadMessage[];
