#pragma once
// The progress weight of one operation step of the item list: what the commit's progress counts
// for the step, from the partition snapshots the step works on, in time units of the disks'
// speeds. Pure arithmetic; any thread.

#include <cstdint>

// What the weight reads of one partition snapshot; a default record is an absent snapshot.
struct weight_figures {
  // The snapshot's disk, compared by identity only; null without a disk.
  const void* disk = nullptr;
  // Partition-table nodes of the disk.
  uint32_t table_nodes = 0;
  uint32_t start = 0;
  uint32_t size = 0;
  // From the file-system parameters.
  uint32_t fs_type = 0;
  bool has_error = false;
  uint32_t fs_sectors = 0;
  uint32_t free_blocks = 0;
  uint32_t block_sectors = 0;
  uint32_t bytes_per_sector = 512;
  uint32_t speed = 1;
};

struct weight_step {
  int code = 0;
  weight_figures first;
  weight_figures second;
  weight_figures third;
  uint32_t amount = 0;
  intptr_t value = 0;
  // The backup setting that divides the amount's term; 0 does not divide.
  uint32_t rate_divisor = 0;
  // Whether the second snapshot exists at all.
  bool has_second = false;
};

uint32_t da_item_weight(const weight_step& step);
