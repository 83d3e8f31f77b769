// Selection by identifier text (61, 62, 63, 141): the object is selected whenever it is found; the
// flags of the parse become errors 25 (a further level follows), 26 (only partly matched) or 27.

#include "disk/da_command_parts.h"
#include "disk/da_engine.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"

namespace {

int error_of(const identifier_match& match) {
  if (match.further_level && match.partly_matched) return kDaFurtherAndPartly;
  if (match.further_level) return kDaFurtherLevel;
  if (match.partly_matched) return kDaPartlyMatched;
  return kDaNoError;
}

// One level of the text: the object, or null with the level's own error set.
template <typename Object>
Object* parse_level(const da_call& call,
                    Object* (*parse)(const identifier_unit*, identifier_match&), int missing_error,
                    identifier_match& match) {
  match = {};
  Object* object = parse(reinterpret_cast<const identifier_unit*>(call.value), match);
  if (!object) da_engine.last_error = missing_error;
  return object;
}

void select_named_computer(da_call& call, identifier_match& match) {
  da_computer* computer = parse_level(call, parse_computer_identifier, kDaNoComputer, match);
  if (computer) select_computer(computer);
  call.journal_code = 36;
  call.journal_value = da_engine.current_computer;
}

void select_named_disk(da_call& call, identifier_match& match) {
  stddisk* disk = parse_level(call, parse_disk_identifier, kDaNoDisk, match);
  if (disk) select_disk(disk);
  call.journal_code = 42;
  call.journal_value = da_engine.current_disk;
}

void select_named_partition(da_call& call, identifier_match& match) {
  holder* partition = parse_level(call, parse_partition_identifier, kDaNoPartition, match);
  if (partition) select_partition(partition);
  call.journal_code = 51;
  call.journal_value = partition ? partition->get_handle() : 0;
}

// Each level is parsed only when the one above names a further level; the last level decides.
void select_named_objects(da_call& call, identifier_match& match) {
  da_engine.current_computer = 0;
  da_engine.current_disk = 0;
  da_engine.current_partition = nullptr;
  select_named_computer(call, match);
  if (da_engine.last_error || !match.further_level) return;
  select_named_disk(call, match);
  if (da_engine.last_error || !match.further_level) return;
  select_named_partition(call, match);
}

// The match flags of the text decide the error unless the selection itself failed.
template <void (*select)(da_call&, identifier_match&)>
void select_by_text(da_call& call) {
  identifier_match match;
  select(call, match);
  if (da_engine.last_error == kDaNoError) da_engine.last_error = error_of(match);
}

}  // namespace

command_rows identifier_commands() {
  static const command_row rows[] = {
      {da_cmd::kSelectComputerByText, select_by_text<select_named_computer>},
      {da_cmd::kSelectDiskByText, select_by_text<select_named_disk>},
      {da_cmd::kSelectPartitionByText, select_by_text<select_named_partition>},
      {da_cmd::kSelectByText, select_by_text<select_named_objects>},
  };
  return rows;
}
