#pragma once
// The engine's hold on whole disks and the volume locks of their partitions, taken before the
// engine changes a disk and given back when nothing on it stays locked. Engine thread only; the
// lock count is not atomic.

#include <atomic>
#include <cstdint>

class holder;
class stddisk;

bool lock_disk(stddisk* disk, intptr_t* wait_text, uint8_t* owned);
void unlock_disk(stddisk* disk);
bool lock_disk_once(stddisk* disk, intptr_t* wait_text, uint8_t* owned);
void unlock_disk_once(stddisk* disk);
// Asks the user through the hooks until the disk is held or the answer settles it; answer 3 stops
// every later question for the program's life.
bool ensure_lock(stddisk* disk, uint32_t mode);
void release_when_idle(stddisk* disk);
// The disk with BIOS number 0x80 on the disk's computer, when the disk's own number is known.
stddisk* bios_boot_disk(stddisk* disk);

// 1 when every partition's volume (but skip_handle's) is locked; 0 after undoing what it took.
int lock_partitions(stddisk* disk, uint32_t mode, const std::atomic<uint8_t>* cancel, bool nested,
                    int32_t skip_handle);
void unlock_partitions(stddisk* disk, uint32_t mode, int32_t skip_handle, holder* stop_at);
bool lock_partition_volume(holder* partition, uint32_t mode, bool flag);
void unlock_partition_volume(holder* partition, uint32_t mode);
bool lock_root(stddisk* disk, uint32_t mode);
void unlock_root(stddisk* disk, uint32_t mode);
void unlock_all(uint32_t mode);

// For tests: forget a stop-asking answer.
void reset_no_more_questions();
