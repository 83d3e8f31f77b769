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
  {36, [](engine e) -> intptr_t { return e.current_computer; }},
  {42, [](engine e) -> intptr_t { return e.current_disk; }},
  {46, [](engine e) -> intptr_t { return e.include_volume_disk; }},
  {50, [](engine e) { return pointer_answer(e.current_partition); }},
  {100, [](engine) -> intptr_t { return any_backup_item() ? 1 : 0; }},
  {102, [](engine e) -> intptr_t { return e.description_mode; }},
  {103, [](engine) { return reinterpret_cast<intptr_t>(da_backup.image_options); }},
  {106, [](engine e) -> intptr_t { return e.rate_divisor; }},
  {107, [](engine) -> intptr_t { return da_cancel_requested(); }},
  {109, [](engine e) -> intptr_t { return e.frozen; }},
  {110, [](engine e) -> intptr_t { return e.word_110; }},
  {kQueryLastError, [](engine e) -> intptr_t { return e.last_error; }},
  {120, [](engine e) -> intptr_t { return e.keep_locks; }},
  {121, [](engine) -> intptr_t { return 0; }},  // a reserved switch nothing sets
  {122, [](engine e) -> intptr_t { return e.item_variant_a; }},
  {125, [](engine e) -> intptr_t { return e.item_variant_b; }},
  {126, [](engine e) -> intptr_t { return e.partition_variant; }},
  {123, [](engine e) -> intptr_t { return e.list_mode; }},
  {124, [](engine e) -> intptr_t { return e.item_cursor != nullptr; }},
  {128, [](engine) -> intptr_t { return notice_depth() >= 0; }},
  {129, [](engine) -> intptr_t { return notice_depth(); }},
  {130, [](engine e) -> intptr_t { return e.option_block.include_extended_tables; }},
  {131, [](engine e) -> intptr_t { return e.option_block.computer_filter; }},
  {132, [](engine e) -> intptr_t { return e.option_block.descending; }},
  {133, [](engine e) -> intptr_t { return e.option_block.disk_filter; }},
  {134, [](engine e) -> intptr_t { return e.option_block.letter_set; }},
  {135, [](engine e) -> intptr_t { return e.option_block.sort_key; }},
  {136, [](engine e) -> intptr_t { return e.option_block.sort_by_extra_value; }},
  {137, [](engine e) -> intptr_t { return e.option_block.extra_value_index; }},
  {138, [](engine e) -> intptr_t { return e.option_block.hide_free_space; }},
  {142, [](engine e) -> intptr_t { return e.journal_off; }},
  {143, [](engine e) { return e.word_143; }},
  {144, [](engine e) { return e.word_144; }},
  {213, [](engine) { return count_list(first_fs_record()); }},
  {218, [](engine e) { return count_list(e.journal_first); }},
  {251, [](engine e) -> intptr_t { return e.item_cursor ? e.item_cursor->code : 0; }},
  {252, [](engine e) -> intptr_t { return e.item_cursor ? e.item_cursor->weight : 0; }},
  {253, [](engine e) { return count_list(e.items_first); }},
  {257, [](engine e) -> intptr_t { return e.probe_message ? e.probe_message[0] : 0; }},
  {258, [](engine e) { return pointer_answer(probe_text(e.probe_message)); }},
  {264, [](engine e) -> intptr_t { return e.view_count; }},
  {265, [](engine e) -> intptr_t { return intptr_t(e.value_stack.size()); }},
};
// clang-format on

}  // namespace

bool query_engine_state(int id, intptr_t& answer) {
  return answer_from<engine>(kEngineRows, id, da_engine, answer);
}
