#pragma once
// The backup: the levels that mark disks and partitions, the visitors that walk the marked ones
// into a sink, and the settings of commands 22 and 99..106. Runs on the commit's worker thread;
// the GUI thread only sets the cancel request (107).

#include <cstdint>

#include "disk/backup_sink.h"

class holder;
class stddisk;

constexpr uint32_t kExcludedLevel = 3;

struct backup_settings {
  int total_weight = 0;     // 99
  int excluded_handle = 0;  // 0: the sink's target
  // 103: three words, allocated with new[]; owned.
  uint32_t* image_options = nullptr;
  // 105: not owned.
  backup_sink* lock_object = nullptr;
};
extern backup_settings da_backup;

uint32_t disk_backup_level(stddisk* disk);
// 0 when excluded, else the larger of the partition's and its disk's level.
uint32_t effective_backup_level(holder* node);
// The node's volume lock mode; 2 for a node without a volume.
uint32_t node_lock_mode(holder* node);

// The partition that holds the sink's target: the excluded partition when one is set.
holder* backup_target_partition(backup_sink* sink);
partition_info build_partition_info(holder* node, fs_record* record);
backup_disk_parameters build_disk_parameters(stddisk* disk);

class da_backup_base_loop {
 public:
  explicit da_backup_base_loop(backup_sink* sink);
  virtual ~da_backup_base_loop() = default;
  // True stops the walk.
  virtual bool visit_disk(stddisk* disk) = 0;
  virtual bool visit_partition(holder* node) = 0;

  // The gate: true stops the walk.
  bool pass(holder* node);

  backup_sink* sink;
  stddisk* last_disk = nullptr;
  holder* target = nullptr;
  bool skip_target = false;
};

// Every partition node of every disk of every computer, in flat order.
void plain_backup_walk(da_backup_base_loop& loop);
// The locked volumes first when the sink wants them and a lock object was given, else the
// target's partition and its disk first.
void ordered_backup_walk(da_backup_base_loop& loop);

// Query 100: some partition passes the gate.
bool any_backup_item();
// Frees the image options and forgets every setting (command 22, exit).
void backup_release_settings();
