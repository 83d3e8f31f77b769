// Table H: the current item of the item list, while the list mode or the backup description
// mode is on. An item keeps up to three partition snapshots; the variant switches pick one.
#include "disk/da_journal.h"
#include "disk/da_query_tables.h"
#include "disk/disk_lookup.h"
#include "disk/partition_copy.h"

namespace {

using item = const da_item*;
using snapshot = partition_copy*;

constexpr uint32_t kUnsetNumber = 0xFFFF;

intptr_t locked_volumes_added(item i) {
  uint32_t before = i->previous ? i->previous->locked_volumes : 0;
  return intptr_t(i->locked_volumes) - intptr_t(before);
}

// clang-format off
const query_row<item> kItemRows[] = {
  {67, [](item i) { return i->words[da_engine.item_variant_b ? 1 : 0]; }},
  {249, locked_volumes_added},
  {256, [](item i) { return i->value; }},
};

const query_row<snapshot> kSnapshotRows[] = {
  {2, [](snapshot s) -> intptr_t { return s->active; }},
  {41, [](snapshot s) -> intptr_t { return s->extra_values[0] == kUnsetNumber ? 0 : s->extra_values[0]; }},
  {49, [](snapshot s) -> intptr_t { return s->source_hide_state; }},
  {51, [](snapshot s) -> intptr_t { return s->handle; }},
  {54, [](snapshot s) -> intptr_t { return s->get_os_letter(da_engine.option_block.letter_set); }},
  {65, [](snapshot s) -> intptr_t { return s->type; }},
  {70, [](snapshot s) -> intptr_t { return s->index; }},
  {74, [](snapshot s) -> intptr_t { return handle_of(s->get_disk()); }},
  {76, [](snapshot s) -> intptr_t { return s->start; }},
  {93, [](snapshot s) -> intptr_t { return s->size; }},
  {91, [](snapshot s) -> intptr_t { return s->index <= 4; }},
  {227, [](snapshot) -> intptr_t { return 0; }},
  {230, [](snapshot) -> intptr_t { return 0; }},
  {233, [](snapshot) -> intptr_t { return 0; }},
  {231, [](snapshot) -> intptr_t { return 1; }},
  {234, [](snapshot s) -> intptr_t { return s->source_is_table_node; }},
  {238, [](snapshot s) -> intptr_t { return s->get_os_value(da_engine.option_block.letter_set); }},
  {250, [](snapshot s) -> intptr_t { return s->get_extra_value(da_engine.option_block.extra_value_index); }},
  {272, [](snapshot s) -> intptr_t { return s->extent_count; }},
  {273, [](snapshot s) { return pointer_answer(s->extents.get()); }},
};
// clang-format on

snapshot chosen_snapshot(item i) {
  if (da_engine.item_variant_a) return i->third;
  snapshot wanted = da_engine.item_variant_b ? i->second : i->first;
  snapshot other = da_engine.item_variant_b ? i->first : i->second;
  return wanted ? wanted : other;
}

intptr_t snapshot_answer(snapshot s, int id) {
  intptr_t answer = 0;
  if (s && !answer_from(kSnapshotRows, id, s, answer))
    query_parameter_block(id, s->parameters.data(), answer);
  return answer;
}

}  // namespace

bool is_item_id(int id) { return has_row(kItemRows, id) || has_row(kSnapshotRows, id); }

bool query_item(int id, intptr_t& answer) {
  bool item_id = is_item_id(id) || is_parameter_block_id(id);
  // The item stands in for the partition: without one every partition id fails the same way.
  if (!item_id && !is_partition_id(id) && !is_pending_id(id)) return false;
  item current = da_engine.item_cursor;
  if (!current) {
    answer = query_failure(kDaNoPartition);
    return true;
  }
  if (!item_id) return false;
  if (!answer_from(kItemRows, id, current, answer))
    answer = snapshot_answer(chosen_snapshot(current), id);
  return true;
}
