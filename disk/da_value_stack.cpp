// The value stack: the operations save settings with 60 and restore them with 59, usually a whole
// selection between a marker pushed with 60,139 and its pop 59,139.

#include "disk/da_command_parts.h"
#include "disk/da_engine.h"

namespace {

constexpr int kFirstUnjournaledId = 98;

// 52 and 86 hand over an allocated value, which a stack entry could not own: they are not pushed,
// and a pop under their id does not hand a saved plain value to them.
bool takes_over_value(int id) { return id == da_cmd::kSetLabel || id == da_cmd::kMergeFolder; }

void push(int id) {
  if (takes_over_value(id)) return;
  intptr_t value = id == kStackMarker ? 0 : da_query(id);
  da_engine.value_stack.push_back({id, value});
}

// Runs the saved command; one below 98 runs with journaling off so that only the pop itself is
// journaled. journal_off is restored from its query, as the pop's own command may change it.
void restore(int id, intptr_t value) {
  if (takes_over_value(id)) return;
  if (id >= kFirstUnjournaledId) {
    da_command(id, value);
    return;
  }
  intptr_t journal_off = da_query(da_qry::kJournalOff);
  da_engine.journal_off = true;
  da_command(id, value);
  da_engine.journal_off = journal_off != 0;
}

// Returns false when the stack is empty (error 14).
bool pop(int id) {
  auto& stack = da_engine.value_stack;
  if (stack.empty()) {
    da_engine.last_error = kDaStackEmpty;
    return false;
  }
  da_stack_entry top = stack.back();
  if (top.id == kStackMarker) {
    stack.pop_back();
    return true;
  }
  stack.pop_back();
  restore(id == 0 ? top.id : id, top.value);
  return true;
}

void pop_to_marker() {
  auto& stack = da_engine.value_stack;
  while (!stack.empty() && stack.back().id != kStackMarker) pop(0);
  if (stack.empty()) {
    da_engine.last_error = kDaStackEmpty;
    return;
  }
  stack.pop_back();
}

void pop_command(da_call& call) {
  int id = int(call.value);
  if (id == kStackMarker)
    pop_to_marker();
  else
    pop(id);
}

void push_option_block() {
  push(kStackMarker);
  for (int id : {130, 132, 133, 134, 135, 136, 137, 138}) push(id);
}

}  // namespace

command_rows value_stack_commands() {
  static const command_row rows[] = {
      {da_cmd::kPushOptionBlock, [](da_call&) { push_option_block(); }},
      {da_cmd::kPopValue,
       [](da_call& call) {
         // The inner commands clear last_error; the pop's own error is what it found itself.
         pop_command(call);
         call.high_stack_id = call.value >= kFirstUnjournaledId;
       }},
      {da_cmd::kPushValue,
       [](da_call& call) {
         push(int(call.value));
         call.high_stack_id = call.value >= kFirstUnjournaledId;
       }},
  };
  return rows;
}
