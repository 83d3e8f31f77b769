#pragma once
// One state of a pending operation as the engine shows it while it lists its pending items: the
// partition before the operation (B), after it (A), or the operation's second partition (S). The
// description builder reads each state's attributes once and then compares them. Engine thread.

#include <cstdint>

#include "core/string.h"

namespace DaProcessor {

enum PendingStateKind { kStateBefore, kStateAfter, kStateSecond };

struct PendingState {
  intptr_t disk = 0;
  intptr_t query6 = 0;
  int kind = 0;
  intptr_t primary = 0;
  uint64_t cylinder_size = 0;
  uint32_t start_cylinder = 0;
  uint32_t end_cylinder = 0;
  double size_bytes = 0;
  intptr_t query49 = 0;
  uint8_t type = 0;
  Processor::String type_name;
  Processor::String disk_list;
  char16_t letter = 0;
  Processor::String letter_text;
  Processor::String device_text;
  bool archive = false;
  Processor::String kind_name;
  Processor::String label;
  Processor::String size_text;  // in the unit common to the three states
  double query78_size = 0;
  intptr_t query81 = 0;
  intptr_t query83 = 0;
  intptr_t query92 = 0;
  bool query14 = false;
  intptr_t user_operation_id = 0;
  bool is_partition = false;  // read for S only
};

// Switches the engine's item list to the state (commands 125 and 122).
void SelectPendingState(PendingStateKind kind);
// Reads every attribute of the current state but the size text.
PendingState ReadPendingState(bool read_is_partition);
// The text of the disks the current entry lies on: their numbers joined by ", ", "?" for an
// unknown number, "*" for none.
Processor::String DiskListText();

}  // namespace DaProcessor
