// Table A: the engine's own state.
#include "disk/backup.h"
#include "disk/change_notices.h"
#include "disk/da_journal.h"
#include "disk/da_query.h"
#include "disk/da_query_tables.h"
#include "disk/disk_lookup.h"
#include "disk/fs_record.h"
#include "disk/holder.h"

namespace {

using engine = const da_engine_state&;

template <typename Node>
intptr_t count_list(const Node* first) {
  intptr_t count = 0;
  for (const Node* node = first; node; node = node->next) ++count;
  return count;
}

const char* probe_text(const uint8_t* message) {
  return message ? reinterpret_cast<const char*>(message + 1) : kNoErrorText;
}

// clang-format off
const query_row<engine> kEngineRows[] = {
  {da_qry::kCurrentComputer, [](engine e) -> intptr_t { return e.current_computer; }},
  {da_qry::kCurrentDisk, [](engine e) -> intptr_t { return e.current_disk; }},
  {da_qry::kIncludeVolumeDisk, [](engine e) -> intptr_t { return e.include_volume_disk; }},
  {da_qry::kCurrentPartition, [](engine e) { return pointer_answer(e.current_partition); }},
  {da_qry::kAnyBackupItem, [](engine) -> intptr_t { return any_backup_item() ? 1 : 0; }},
  {da_qry::kBackupDescriptionMode, [](engine e) -> intptr_t { return e.description_mode; }},
  {da_qry::kImageOptions, [](engine) { return reinterpret_cast<intptr_t>(da_backup.image_options); }},
  {da_qry::kRateDivisor, [](engine e) -> intptr_t { return e.rate_divisor; }},
  {da_qry::kCancelRequested, [](engine) -> intptr_t { return da_cancel_requested(); }},
  {da_qry::kFrozen, [](engine e) -> intptr_t { return e.frozen; }},
  {da_qry::kClonedDisk, [](engine e) -> intptr_t { return e.word_110; }},
  {da_qry::kLastError, [](engine e) -> intptr_t { return e.last_error; }},
  {da_qry::kKeepLocks, [](engine e) -> intptr_t { return e.keep_locks; }},
  {da_qry::kReservedSwitch, [](engine) -> intptr_t { return 0; }},  // a reserved switch nothing sets
  {da_qry::kItemThirdSnapshot, [](engine e) -> intptr_t { return e.item_variant_a; }},
  {da_qry::kItemSecondSnapshot, [](engine e) -> intptr_t { return e.item_variant_b; }},
  {da_qry::kPartitionFromSavedRecord, [](engine e) -> intptr_t { return e.partition_variant; }},
  {da_qry::kListMode, [](engine e) -> intptr_t { return e.list_mode; }},
  {da_qry::kHasCurrentItem, [](engine e) -> intptr_t { return e.item_cursor != nullptr; }},
  {da_qry::kNoticesEnabled, [](engine) -> intptr_t { return notice_depth() >= 0; }},
  {da_qry::kNoticeDepth, [](engine) -> intptr_t { return notice_depth(); }},
  {da_qry::kIncludeExtendedTables, [](engine e) -> intptr_t { return e.option_block.include_extended_tables; }},
  {da_qry::kListComputerFilter, [](engine e) -> intptr_t { return e.option_block.computer_filter; }},
  {da_qry::kDescending, [](engine e) -> intptr_t { return e.option_block.descending; }},
  {da_qry::kListDiskFilter, [](engine e) -> intptr_t { return e.option_block.disk_filter; }},
  {da_qry::kLetterSet, [](engine e) -> intptr_t { return e.option_block.letter_set; }},
  {da_qry::kSortKey, [](engine e) -> intptr_t { return e.option_block.sort_key; }},
  {da_qry::kSortByExtraValue, [](engine e) -> intptr_t { return e.option_block.sort_by_extra_value; }},
  {da_qry::kExtraValueIndex, [](engine e) -> intptr_t { return e.option_block.extra_value_index; }},
  {da_qry::kHideFreeSpace, [](engine e) -> intptr_t { return e.option_block.hide_free_space; }},
  {da_qry::kJournalOff, [](engine e) -> intptr_t { return e.journal_off; }},
  {da_qry::kStoredWordA, [](engine e) { return e.word_143; }},
  {da_qry::kStoredWordB, [](engine e) { return e.word_144; }},
  {da_qry::kFsRecordCount, [](engine) { return count_list(first_fs_record()); }},
  {da_qry::kJournalCount, [](engine e) { return count_list(e.journal_first); }},
  {da_qry::kItemCode, [](engine e) -> intptr_t { return e.item_cursor ? e.item_cursor->code : 0; }},
  {da_qry::kItemWeight, [](engine e) -> intptr_t { return e.item_cursor ? e.item_cursor->weight : 0; }},
  {da_qry::kItemCount, [](engine e) { return count_list(e.items_first); }},
  {da_qry::kProbeCode, [](engine e) -> intptr_t { return e.probe_message ? e.probe_message[0] : 0; }},
  {da_qry::kProbeText, [](engine e) { return pointer_answer(probe_text(e.probe_message)); }},
  {da_qry::kViewCount, [](engine e) -> intptr_t { return e.view_count; }},
  {da_qry::kValueStackDepth, [](engine e) -> intptr_t { return intptr_t(e.value_stack.size()); }},
};
// clang-format on

}  // namespace

bool is_engine_state_id(int id) { return has_row(kEngineRows, id); }

bool query_engine_state(int id, intptr_t& answer) {
  return answer_from<engine>(kEngineRows, id, da_engine, answer);
}
