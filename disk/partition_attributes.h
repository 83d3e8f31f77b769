#pragma once
// The commands that change one partition's table entry or its disk's type mode outside a pending
// operation (2, 49, 53, 54, 65, 67, 70), the removal of a partition (13), and the model steps
// they share. While the view replay runs each records its operation-list item; at commit it acts
// on the tables that the commit then writes. Engine thread only.

#include <cstdint>

class holder;
class stddisk;

void attribute_command(int code, intptr_t value);
// Command 13 as (false, false); quiet removes without item or status, merge_follow removes the
// merge partition after a merge.
void remove_current_partition(bool quiet, bool merge_follow);

// After a change of the disk's nodes: its type mode written back and its FAT and extended types
// normalised. Null: the current partition's disk.
void recompute_disk(stddisk* disk);
// Removes the partition as command 13 would with it current; the current partition stays.
void remove_partition_as(holder* partition, bool quiet, bool merge_follow);

// Gives the partition's letter back and reserves one anew from what its record asks for.
void reletter_partition(holder* partition);
// Whether every disk that holds a piece of the node can be written.
bool all_pieces_writable(holder* node);

// The application's user word (command and query 67).
intptr_t user_word();
void clear_user_word();
