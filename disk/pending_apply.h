#pragma once
// What the pending operation hands to its application in the model: placing the partition,
// finishing the operation, the merge partition, the letter reservation and the removal of a
// replaced partition. Engine thread only.

class holder;

// Puts the pending partition into the disk's current tree at the computed place.
void place_pending_partition();
// Applies a modified pending operation when it ends (command 15, a new begin, whole-disk work).
void finish_operation();
// Finishes the pending operation and clears it.
void end_operation();
// Commands 84 (remove) and 85.
void set_merge_partition(holder* partition, bool remove);
// Reserves the pending partition's drive letter in its computer's free-letter mask, once.
void reserve_pending_letter();
// Gives a reserved letter back, once.
void release_pending_letter();
// Frees the three snapshots of the operation list.
void free_pending_snapshots();
// Command 13's removal of the partition from the model, the current partition kept.
void remove_replaced_partition(holder* partition);
