// Table C: the current disk.
#include "disk/da_query_tables.h"
#include "disk/disk_geometry.h"
#include "disk/fs_scan.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"
#include "disk/stddisk.h"

namespace {

using disk = stddisk*;

intptr_t every_partition_locked(disk d) {
  for (holder* node = d->partitions.first; node; node = node->next)
    if (volume_state(node) == 0) return 0;
  return 1;
}

intptr_t root_volume_state(disk d) {
  holder* root = d->get_partition_root();
  return root ? volume_state(root) : 0;
}

// clang-format off
const query_row<disk> kDiskRows[] = {
  {14, [](disk d) -> intptr_t { return d->is_volume_disk(); }},
  {26, [](disk d) -> intptr_t { return count_due_probes(d) == 0; }},
  {43, [](disk d) -> intptr_t { return d->get_index(); }},
  {44, [](disk d) -> intptr_t { return d->value_44; }},
  {45, [](disk d) -> intptr_t { return d->get_number(); }},
  {53, [](disk d) -> intptr_t { return d->get_lba_mode(); }},
  {62, [](disk d) { return pointer_answer(disk_identifier_text(d)); }},
  {101, [](disk d) -> intptr_t { return d->backup_level; }},
  {112, every_partition_locked},
  {114, [](disk d) -> intptr_t { return d->get_option_byte(); }},
  {118, root_volume_state},
  {174, [](disk d) { return pointer_answer(d->get_bios_value()); }},
  {175, [](disk d) { return pointer_answer(d->get_bios_info()); }},
  {176, [](disk d) -> intptr_t { return d->get_reserved_value(); }},
  {177, [](disk d) -> intptr_t { return d->bios_number; }},
  {178, [](disk d) { return pointer_answer(d->attached_block.get()); }},
  {179, [](disk d) -> intptr_t { return d->value_179; }},
  {180, [](disk d) -> intptr_t { return d->value_180; }},
  {181, [](disk d) { return pointer_answer(d->get_aux_block()); }},
  {182, [](disk d) -> intptr_t { return d->marked; }},
  {183, [](disk d) -> intptr_t { return d->bios_number_known; }},
  {184, [](disk d) -> intptr_t { return d->bus_kind; }},
  {185, [](disk d) -> intptr_t { return d->controller; }},
  {186, [](disk d) -> intptr_t { return d->channel; }},
  {187, [](disk d) -> intptr_t { return d->unit; }},
  {188, [](disk d) -> intptr_t { return d->is_geometry_valid(); }},
  {189, [](disk d) -> intptr_t { return d->is_physical(); }},
  {190, [](disk d) -> intptr_t { return d->has_mbr_record(); }},
  {191, [](disk d) -> intptr_t { return d->has_table; }},
  {192, [](disk d) -> intptr_t { return d->can_write(); }},
  {193, [](disk d) { return pointer_answer(d->model_text.c_str()); }},
  {194, [](disk d) -> intptr_t { return bios_reachable(*d); }},
  {195, [](disk d) -> intptr_t { return d->get_signature(); }},
  {196, [](disk d) { return pointer_answer(d); }},
  {197, [](disk d) -> intptr_t { return d->last_sector; }},
  {198, [](disk d) -> intptr_t { return d->speed; }},
  {199, [](disk d) { return pointer_answer(d->get_aux_block2()); }},
  {200, [](disk d) -> intptr_t { return d->get_probe_type(); }},
  {242, [](disk d) -> intptr_t { return d->cylinders; }},
  {243, [](disk d) -> intptr_t { return max_chs_cylinder(*d); }},
  {244, [](disk d) -> intptr_t { return d->highest_head; }},
  {245, [](disk d) -> intptr_t { return d->sectors_per_track; }},
  {261, [](disk d) -> intptr_t { return d->sector_size; }},
};
// clang-format on

}  // namespace

bool query_disk(int id, intptr_t& answer) {
  return answer_for_object(kDiskRows, id, selected_disk(), kDaNoDisk, answer);
}
