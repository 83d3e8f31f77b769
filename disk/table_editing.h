#pragma once
// Edits of a disk's current partition tree: create and remove partitions, activate, retype, hide
// and move entries. With commit the changed table is marked dirty and the refresh writes it back;
// without, only the model changes. Engine thread only.

#include <cstdint>

#include "disk/holder.h"

class da_computer;
class stddisk;

struct create_options {
  int32_t handle = 0;
  uint8_t letter = 0;
  bool keep_volume = false;
  // One reference handed over with the options; taken out of the record.
  vol_handler* volume = nullptr;
};

// a: absolute start; b: start relative to the partition's own table (its new EBR for a logical);
// index 0-3 asks for that entry. Null without disk, root or free entry.
partition_holder* create_partition(uint32_t a, uint32_t b, uint32_t c, bool primary, stddisk* disk,
                                   uint8_t type, create_options* options, bool commit, int index);
void set_entry_type(holder* partition, uint8_t type, bool commit);
void set_entry_hide_state(holder* partition, uint32_t state, bool commit);
void move_entry(holder* partition, uint8_t index, bool commit);
// Empties entry b by shifting entries towards an empty one.
void make_room(table_holder* table, int b);
void unhide_all(da_computer* computer);
void toggle_letter_bit(holder* partition);
