#include "disk/da_query_tables.h"
bool query_computer(int, intptr_t&) { return false; }
bool query_disk(int, intptr_t&) { return false; }
bool query_pending(int, intptr_t&) { return false; }
bool query_partition(int, intptr_t&) { return false; }
bool query_item(int, intptr_t&) { return false; }
bool query_parameter_block(int, const uint8_t*, intptr_t&) { return false; }
