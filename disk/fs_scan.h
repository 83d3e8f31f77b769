#pragma once
// The file-system scan of all computers and the detail loading of one disk. The scan gives every
// partition of every computer its virt_fs and file-system record (queried, not fully loaded),
// runs the read-speed test of each disk once, and reports each step through hook_step_progress;
// the detail loading fully loads the records that are still due. Engine thread only.
//
// The entry points the command front calls (fs_scan_all, load_disk_details) are declared in
// disk/da_operations.h.

#include <cstdint>

class holder;
class stddisk;
class virt_fs;

// The partitions of the disk, archive partitions aside, whose virt_fs waits for its probe.
int count_due_probes(stddisk* disk);

// The letter-given byte of a partition's virt_fs: a hidden partition or a type that gets no
// automatic letter has its letter given when it has one; any other has it given when it has none.
uint8_t letter_given_byte(holder* partition, bool has_letter);
