#pragma once
// The two partition trees of each disk (the current one the operations edit, the saved one that
// mirrors the device), the free-space copies, and the region lists of the placement computation.
// Engine thread only.

#include <cstdint>
#include <memory>
#include <utility>

class da_computer;
class holder;
class stddisk;

void make_saved_copy(stddisk& disk);
// After the journal was written to the disks: the saved trees become copies of the current ones.
void commit_all();
// Undo of the model: the current trees become copies of the saved ones.
void revert_all();
void drop_both_trees(stddisk& disk);
bool trees_equal(stddisk& disk);
void release_volumes(da_computer* computer);
void rebuild_free_copies(stddisk& disk);
void rebuild_all_free_copies();
// Unlinks the first free-space copy that overlaps the region and hands it over (deletes it when
// out is null).
void take_free_copy(stddisk& disk, uint32_t start, uint32_t size, holder** out);

struct region {
  uint32_t start = 0;
  uint32_t length = 0;
  bool operator==(const region&) const = default;
};

// free_gaps true: the gaps between partitions; false: the sectors of the partition tables. Null
// without a saved-root slot.
std::unique_ptr<region[]> region_list(stddisk& disk, bool free_gaps, uint32_t& count);
uint64_t region_total(stddisk& disk, bool free_gaps);
