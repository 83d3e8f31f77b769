// Table B: the current computer.
#include "disk/archive_computer.h"
#include "disk/da_computer.h"
#include "disk/da_operations.h"
#include "disk/da_query_tables.h"
#include "disk/identifier_text.h"
#include "disk/local_computer.h"
#include "disk/stddisk.h"

namespace {

using computer = da_computer*;

intptr_t ordinary_disk_count(computer c) {
  intptr_t count = 0;
  for (stddisk* disk = c->first_disk; disk; disk = disk->next_disk)
    if (!disk->is_volume_disk()) ++count;
  return count;
}

intptr_t backup_set_filter(computer c) {
  if (!is_archive_computer(c)) {
    da_engine.last_error = kDaNoComputer;
    return -1;
  }
  return da_engine.disk_filter;
}

// What the archive tells of the backup set the filter names.
intptr_t backup_set_text(computer c) {
  archive_reader* reader = archive_reader_of(c);
  if (!reader || da_engine.disk_filter == -1) return query_failure(kDaNoComputer);
  return pointer_answer(reader->GetBackupSetText(uint32_t(da_engine.disk_filter)));
}

intptr_t backup_set_time(computer c) {
  archive_reader* reader = archive_reader_of(c);
  if (!reader || da_engine.disk_filter == -1) return query_failure(kDaNoComputer);
  return reader->GetBackupSetTime(uint32_t(da_engine.disk_filter));
}

// clang-format off
const query_row<computer> kComputerRows[] = {
  {da_qry::kIsArchiveComputer, [](computer c) -> intptr_t { return is_archive_computer(c); }},
  {da_qry::kIsLocalComputer, [](computer c) -> intptr_t { return is_local_computer(c); }},
  {da_qry::kBackupSetFilter, backup_set_filter},
  {da_qry::kComputerOption8, [](computer c) -> intptr_t { return c->get_option8(); }},
  {da_qry::kComputerText, [](computer c) { return pointer_answer(computer_identifier_text(c)); }},
  {da_qry::kComputerWord, [](computer c) -> intptr_t { return c->value_108; }},
  {da_qry::kBackupSetText, backup_set_text},
  {da_qry::kBackupSetTime, backup_set_time},
  {da_qry::kComputerOption2, [](computer c) -> intptr_t { return (c->options & kComputerOption2) != 0; }},
  {da_qry::kComputerDeviceError, [](computer c) -> intptr_t { return c->device_error; }},
  {da_qry::kFreeLetterMask, [](computer c) -> intptr_t { return c->letter_mask; }},
  {da_qry::kDiskCount, ordinary_disk_count},
  {da_qry::kNeedsRestart, [](computer c) -> intptr_t { return c->needs_restart; }},
};
// clang-format on

}  // namespace

bool is_computer_id(int id) { return has_row(kComputerRows, id); }

bool query_computer(int id, intptr_t& answer) {
  return answer_for_object(kComputerRows, id, selected_computer(), kDaNoComputer, answer);
}
