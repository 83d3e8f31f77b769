#pragma once
// The tables behind da_query, one file each. A table function answers the ids it knows and says
// whether it knew the id; a missing object sets last_error through query_failure.

#include <cstddef>
#include <cstdint>

#include "disk/da_engine.h"
#include "disk/da_ids.h"

class da_computer;
class holder;
class stddisk;

// One row of a query table: the id and how to answer it from the table's object.
template <typename Object>
struct query_row {
  int id;
  intptr_t (*answer)(Object object);
};

// Answers from the row with the id; false when the table has none.
template <typename Object, size_t N>
bool answer_from(const query_row<Object> (&rows)[N], int id, Object object, intptr_t& answer) {
  for (const query_row<Object>& row : rows) {
    if (row.id != id) continue;
    answer = row.answer(object);
    return true;
  }
  return false;
}

template <typename Object, size_t N>
bool has_row(const query_row<Object> (&rows)[N], int id) {
  for (const query_row<Object>& row : rows)
    if (row.id == id) return true;
  return false;
}

// Sets last_error and gives the answer a failing query returns (0).
intptr_t query_failure(int error);

// answer_from for an object that may be missing: then missing_error and the answer 0.
template <typename Object, size_t N>
bool answer_for_object(const query_row<Object*> (&rows)[N], int id, Object* object,
                       int missing_error, intptr_t& answer) {
  if (!has_row(rows, id)) return false;
  if (!object) {
    answer = query_failure(missing_error);
    return true;
  }
  return answer_from(rows, id, object, answer);
}

inline intptr_t pointer_answer(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

// The selection as objects; null when the handle names nothing.
da_computer* selected_computer();
stddisk* selected_disk();

// The lock mode of the node's volume; 2 when the node has no volume.
intptr_t volume_state(holder* node);

// The ids of the partition branch (tables E, F and G), which the item branch takes over while the
// list mode is on.
bool is_partition_id(int id);
bool is_pending_id(int id);

bool is_engine_state_id(int id);
bool is_computer_id(int id);
bool is_disk_id(int id);
bool is_item_id(int id);

bool query_engine_state(int id, intptr_t& answer);
bool query_computer(int id, intptr_t& answer);
bool query_disk(int id, intptr_t& answer);
bool query_pending(int id, intptr_t& answer);
bool query_partition(int id, intptr_t& answer);
bool query_item(int id, intptr_t& answer);
// Table F on a 316-byte parameter block; a null block answers 0 to every id of the table.
bool query_parameter_block(int id, const uint8_t* block, intptr_t& answer);
bool is_parameter_block_id(int id);
