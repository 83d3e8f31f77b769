#include "disk/apply_records.h"

#include "disk/virt_fs.h"

virt_fs* fs_of(holder* node) {
  return node ? dynamic_cast<virt_fs*>(node->get_user_data()) : nullptr;
}

fs_record* record_of(holder* node) {
  virt_fs* fs = fs_of(node);
  return fs ? fs->record : nullptr;
}

namespace {

fs_record* first_record = nullptr;

void unlink(fs_record* record) {
  if (record->previous) record->previous->next = record->next;
  if (record->next) record->next->previous = record->previous;
  if (first_record == record) first_record = record->next;
  record->next = record->previous = nullptr;
}

}  // namespace

void add_record(fs_record* record) {
  record->next = first_record;
  if (first_record) first_record->previous = record;
  first_record = record;
}

void destroy_record(fs_record* record) {
  if (!record) return;
  unlink(record);
  if (virt_fs* fs = fs_of(record->holder); fs && fs->record == record) fs->record = nullptr;
  delete record;
}

void unlink_record(fs_record* record, holder* node) {
  if (record && record->holder == node) record->holder = nullptr;
}
