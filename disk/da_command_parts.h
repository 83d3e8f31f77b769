#pragma once
// The engine's command families, shared by the files of the command front. Each family lists the
// codes it runs in a dispatch table; da_command looks the code up in them, and a code without a
// row ends as error 6. Engine thread only.

#include <cstdint>
#include <span>

#include "disk/da_ids.h"

class da_computer;
class holder;
class stddisk;

// One command in flight: what it was given, the code and value it is journaled under, and what
// da_command answers when it is not journaled.
struct da_call {
  int code = 0;
  intptr_t value = 0;
  int journal_code = 0;
  intptr_t journal_value = 0;
  // A value-stack command that worked on an id of 98 or more.
  bool high_stack_id = false;
  int answer = 0;
};

da_computer* current_computer_object();
stddisk* current_disk_object();
// The same, setting error 19, 3 or 7 when the object is missing.
da_computer* need_computer();
stddisk* need_disk();
holder* need_partition();

// Selecting a computer also sets the disk filter to its last backup set.
void select_computer(da_computer* computer);
void select_disk(stddisk* disk);
// Selecting a partition also selects its disk.
void select_partition(holder* partition);
// No computer, disk or partition; the local computer when there is one.
void reset_selection();
// Clears every selection reference into the computer.
void forget_computer(da_computer* computer);
void forget_disk(stddisk* disk);
bool passes_walk_filter(stddisk* disk);
// Clears every recorded flag and frees what the recorded values own.
void forget_all_recorded();

// One row of a command family's dispatch table: the code and how to run it.
struct command_row {
  int code;
  void (*run)(da_call& call);
};
using command_rows = std::span<const command_row>;

command_rows selection_commands();
command_rows walk_commands();
command_rows value_stack_commands();
command_rows switch_commands();
command_rows operation_commands();
command_rows identifier_commands();
