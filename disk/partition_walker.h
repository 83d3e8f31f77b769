#pragma once
// The one routine that turns a disk's partition-table sectors into its tree of holders and writes
// changed tables back. Depth-first from the MBR; within a table the non-extended entries come
// first, then each extended entry followed at once by the walk of its table. Tables are read
// lazily, the first time the walk reaches them. A walker lives for one traversal on the engine
// thread and uses the shared sector buffer.

#include <cstdint>

#include "disk/holder.h"

class stddisk;

enum walker_flags : uint32_t {
  kWalkCollapse = 1,   // collapse empty extended boot records
  kWalkWriteBack = 2,  // write dirty tables back
  kWalkCollect = 4,    // put every visited node into the disk's partition list
  kWalkVisitOnly = 8,  // look only: no overlap marks, no list
  kWalkNoHandles = 0x10,
};

class partition_walker {
 public:
  using ascend_callback = void (*)(void* data);

  // root_slot null walks the disk's current tree; a disk without a root slot is walked in list
  // mode, over its partition list.
  partition_walker(stddisk* disk, uint32_t flags, table_holder** root_slot = nullptr);

  // Handles the entry being visited; true only without disk (or at the end of the list).
  bool load();
  // The child slot of the current entry; its node is the entry's child.
  holder** current();
  holder* current_node();
  // Moves to the next entry; false when the walk has ended.
  bool advance(ascend_callback on_ascend = nullptr, void* data = nullptr);

  uint8_t first_flags[10] = {};
  uint32_t refresh_counter = 0;
  stddisk* disk = nullptr;
  uint32_t current_start = 0;
  uint32_t current_size = 0;
  // The primary extended partition's start: reading base for links read from the disk, writing
  // base for links rewritten (they differ only after the MBR's link was collapsed).
  uint32_t reading_base = 0;
  uint32_t writing_base = 0;
  uint32_t highest_end = 0;
  uint8_t second_pass = 0;
  int32_t hidden_nesting = 0;
  int32_t extended_nesting = 0;
  int32_t lba_extended_nesting = 0;
  uint8_t entry_index = 0;
  table_holder* current_table = nullptr;
  uint8_t current_type = 0x05;
  uint32_t flags = 0;
  uint8_t error = 0;
  table_holder** root_slot = nullptr;
  holder* list_cursor = nullptr;

 private:
  bool list_mode() const { return root_slot == nullptr; }
  bool load_list();
  holder* create_node();
  void mark_overlaps(holder* node, bool& overlapped_by_table);
  void prepare_root(table_holder* root);
  void read_table(table_holder* table);
  bool collapse_empty_table(table_holder* table);
  void add_to_list(holder* node);
  void position_on_entry();
  void update_nesting(table_holder* table, uint8_t index, int step);
  bool leave_table(ascend_callback on_ascend, void* data);
  uint32_t end_of_content(table_holder* table);
  void fix_up_parent_entry(table_holder* table, uint32_t end);
  void write_back(table_holder* table);
  bool prepare_table_sector(table_holder* table, uint8_t* sector, bool& record_area);
};

// Runs a whole walk (load and advance until the end).
void walk_all(partition_walker& walker);

// Copies a tree for another (or the same) disk; the result is the new root.
table_holder* clone_tree(stddisk* new_disk, stddisk* source_disk, table_holder** source_root);
// Deletes every node of a tree.
void delete_tree(holder* root);
