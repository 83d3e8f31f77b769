// Selection by identifier text (61, 62, 63, 141): the object is selected whenever it is found; the
// flags of the parse become errors 25 (a further level follows), 26 (only partly matched) or 27.

#include "disk/da_command_parts.h"
#include "disk/da_engine.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"

namespace {

void report(const identifier_match& match) {
  if (match.further_level && match.partly_matched)
    da_engine.last_error = kDaFurtherAndPartly;
  else if (match.further_level)
    da_engine.last_error = kDaFurtherLevel;
  else if (match.partly_matched)
    da_engine.last_error = kDaPartlyMatched;
}

const identifier_unit* text_of(const da_call& call) {
  return reinterpret_cast<const identifier_unit*>(call.value);
}

void select_named_computer(da_call& call) {
  identifier_match match;
  da_computer* computer = parse_computer_identifier(text_of(call), match);
  if (!computer) {
    da_engine.last_error = kDaNoComputer;
  } else {
    select_computer(computer);
    report(match);
  }
  call.journal_code = 36;
  call.journal_value = da_engine.current_computer;
}

void select_named_disk(da_call& call) {
  identifier_match match;
  stddisk* disk = parse_disk_identifier(text_of(call), match);
  if (!disk) {
    da_engine.last_error = kDaNoDisk;
  } else {
    select_disk(disk);
    report(match);
  }
  call.journal_code = 42;
  call.journal_value = da_engine.current_disk;
}

void select_named_partition(da_call& call) {
  identifier_match match;
  holder* partition = parse_partition_identifier(text_of(call), match);
  if (!partition) {
    da_engine.last_error = kDaNoPartition;
  } else {
    select_partition(partition);
    report(match);
  }
  call.journal_code = 51;
  call.journal_value = partition ? partition->get_handle() : 0;
}

// Each level is parsed only when the one above names a further level; the last level decides.
void select_named_objects(const da_call& call) {
  da_engine.current_computer = 0;
  da_engine.current_disk = 0;
  da_engine.current_partition = nullptr;
  identifier_match match;
  da_computer* computer = parse_computer_identifier(text_of(call), match);
  if (!computer) {
    da_engine.last_error = kDaNoComputer;
    return;
  }
  select_computer(computer);
  if (match.further_level) {
    match = {};
    stddisk* disk = parse_disk_identifier(text_of(call), match);
    if (!disk) {
      da_engine.last_error = kDaNoDisk;
      return;
    }
    select_disk(disk);
    if (match.further_level) {
      match = {};
      holder* partition = parse_partition_identifier(text_of(call), match);
      if (!partition) {
        da_engine.last_error = kDaNoPartition;
        return;
      }
      select_partition(partition);
    }
  }
  report(match);
}

}  // namespace

bool run_identifier_command(da_call& call) {
  switch (call.code) {
    case 61:
      select_named_computer(call);
      return true;
    case 62:
      select_named_disk(call);
      return true;
    case 63:
      select_named_partition(call);
      return true;
    case 141:
      select_named_objects(call);
      return true;
    default:
      return false;
  }
}
