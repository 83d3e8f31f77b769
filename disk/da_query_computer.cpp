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
  {6, [](computer c) -> intptr_t { return is_archive_computer(c); }},
  {7, [](computer c) -> intptr_t { return is_local_computer(c); }},
  {34, backup_set_filter},
  {37, [](computer c) -> intptr_t { return c->get_option8(); }},
  {61, [](computer c) { return pointer_answer(computer_identifier_text(c)); }},
  {108, [](computer c) -> intptr_t { return c->value_108; }},
  {150, backup_set_text},
  {151, backup_set_time},
  {158, [](computer c) -> intptr_t { return (c->options & kComputerOption2) != 0; }},
  {159, [](computer c) -> intptr_t { return c->device_error; }},
  {209, [](computer c) -> intptr_t { return c->letter_mask; }},
  {201, ordinary_disk_count},
  {248, [](computer c) -> intptr_t { return c->needs_restart; }},
};
// clang-format on

}  // namespace

bool query_computer(int id, intptr_t& answer) {
  return answer_for_object(kComputerRows, id, selected_computer(), kDaNoComputer, answer);
}
