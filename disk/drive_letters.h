#pragma once
// The drive letters of letter sets 1 to 4, 6 and 7: the classic order over the disks in BIOS
// order (each disk's boot partition, then the logical partitions, then the other primaries), with
// the rules of each set. Engine thread only.

#include <cstdint>

#include "disk/ordered_disk_list.h"

class table_holder;

// Gives the partition of one table entry its letter of set k; false when it gets none, and
// always false for set 1 so that every eligible entry is tried.
bool assign_entry_letter(table_holder* table, int entry_index, int k, uint8_t& cursor,
                         bool active_only, uint32_t& value_word, bool lba_allowed);
// One set over one list of disks.
void assign_set_letters(int k, uint8_t& cursor, const ordered_disk_list& disks, bool with_values);
// Sets 1, 2, 3, 4, 6 and 7 over the computer's disks.
void assign_letter_sets(da_computer* computer, const ordered_disk_list& bios_list);
