#pragma once
// The ordered list of nodes the screens show: every disk's partition list filtered and sorted by
// the view options, linked through the nodes' view links. Engine thread only.

#include <cstdint>

class da_computer;
class holder;
class stddisk;

struct view_options {
  da_computer* computer = nullptr;  // filter; null shows every computer
  stddisk* disk = nullptr;          // filter; null shows every disk
  bool include_tables = false;
  bool exclude_free = false;
  // 1 by letter (or extra value), 2 by view key, 3 by start, 4 by size; others count only.
  int sort_mode = 3;
  bool descending = false;
  int letter_set = 8;
  bool by_extra_value = false;
  int extra_index = 0;
};

struct view_result {
  holder* first = nullptr;
  uint32_t count = 0;
};

// The global options record, created on first use.
view_options& global_view_options();
view_result view_list(const view_options& options);
// view_list with the global options.
view_result rebuild_view_list();
