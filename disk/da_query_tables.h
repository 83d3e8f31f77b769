#pragma once
// The tables behind da_query, one file each. A table function answers the ids it knows and says
// whether it knew the id; a missing object sets last_error through query_failure.

#include <cstdint>

class holder;

// Sets last_error and gives the answer a failing query returns (0).
intptr_t query_failure(int error);

bool query_engine_state(int id, intptr_t& answer);
bool query_computer(int id, intptr_t& answer);
bool query_disk(int id, intptr_t& answer);
bool query_pending(int id, intptr_t& answer);
bool query_partition(int id, intptr_t& answer);
bool query_item(int id, intptr_t& answer);
// Table F on a 316-byte parameter block; a null block answers 0.
bool query_parameter_block(int id, const uint8_t* block, intptr_t& answer);
