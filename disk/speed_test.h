#pragma once
// The read-speed test of a disk that the file-system scan runs: random 256 KB reads inside one
// speed window until the window has measured enough. The disk's speed word tells where a disk
// stands: kSpeedUntested, kSpeedCounted once a scan counted it, kSpeedNoMemory when the test could
// not get its buffer (never tried again), else the measured bytes per second. Engine thread only.

#include <cstdint>

#include "disk/aligned_buffer.h"

class holder;
class stddisk;

constexpr uint32_t kSpeedUntested = 1000;
constexpr uint32_t kSpeedCounted = 1001;
constexpr uint32_t kSpeedNoMemory = 1002;

// The disk of the partition when it takes part in partitioning and is due: for the counting pass
// (claim false) when it was not counted yet, for the test itself (claim true) when it was neither
// tested nor refused memory. Both mark it counted. Null otherwise.
stddisk* disk_due_for_speed_test(holder* partition, bool claim);

void speed_test(stddisk& disk);

// The buffer allocation of the test, replaceable so that a test can refuse the memory; it returns
// null when refused. Null restores the default.
using speed_buffer_fn = aligned_bytes (*)(uint32_t bytes, uint32_t alignment);
void set_speed_buffer_allocator(speed_buffer_fn allocate);
