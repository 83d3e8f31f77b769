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
  {da_qry::kIsVolumeDisk, [](disk d) -> intptr_t { return d->is_volume_disk(); }},
  {da_qry::kDiskProbed, [](disk d) -> intptr_t { return count_due_probes(d) == 0; }},
  {da_qry::kDiskIndex, [](disk d) -> intptr_t { return d->get_index(); }},
  {da_qry::kDiskWord, [](disk d) -> intptr_t { return d->value_44; }},
  {da_qry::kDiskDeviceNumber, [](disk d) -> intptr_t { return d->get_number(); }},
  {da_qry::kLbaMode, [](disk d) -> intptr_t { return d->get_lba_mode(); }},
  {da_qry::kDiskText, [](disk d) { return pointer_answer(disk_identifier_text(d)); }},
  {da_qry::kDiskBackupLevel, [](disk d) -> intptr_t { return d->backup_level; }},
  {da_qry::kAllPartitionsLocked, every_partition_locked},
  {da_qry::kDiskOptionByte, [](disk d) -> intptr_t { return d->get_option_byte(); }},
  {da_qry::kRootVolumeState, root_volume_state},
  {da_qry::kBiosValue, [](disk d) { return pointer_answer(d->get_bios_value()); }},
  {da_qry::kBiosInfo, [](disk d) { return pointer_answer(d->get_bios_info()); }},
  {da_qry::kReservedValue, [](disk d) -> intptr_t { return d->get_reserved_value(); }},
  {da_qry::kBiosNumber, [](disk d) -> intptr_t { return d->bios_number; }},
  {da_qry::kAttachedBlock, [](disk d) { return pointer_answer(d->attached_block.get()); }},
  {da_qry::kDiskWordA, [](disk d) -> intptr_t { return d->value_179; }},
  {da_qry::kDiskWordB, [](disk d) -> intptr_t { return d->value_180; }},
  {da_qry::kAuxBlock, [](disk d) { return pointer_answer(d->get_aux_block()); }},
  {da_qry::kDiskMark, [](disk d) -> intptr_t { return d->marked; }},
  {da_qry::kBiosNumberKnown, [](disk d) -> intptr_t { return d->bios_number_known; }},
  {da_qry::kBusKind, [](disk d) -> intptr_t { return d->bus_kind; }},
  {da_qry::kController, [](disk d) -> intptr_t { return d->controller; }},
  {da_qry::kChannel, [](disk d) -> intptr_t { return d->channel; }},
  {da_qry::kUnit, [](disk d) -> intptr_t { return d->unit; }},
  {da_qry::kGeometryValid, [](disk d) -> intptr_t { return d->is_geometry_valid(); }},
  {da_qry::kIsPhysical, [](disk d) -> intptr_t { return d->is_physical(); }},
  {da_qry::kHasMbrRecord, [](disk d) -> intptr_t { return d->has_mbr_record(); }},
  {da_qry::kHasTable, [](disk d) -> intptr_t { return d->has_table; }},
  {da_qry::kCanWrite, [](disk d) -> intptr_t { return d->can_write(); }},
  {da_qry::kModelText, [](disk d) { return pointer_answer(d->model_text.c_str()); }},
  {da_qry::kBiosReachable, [](disk d) -> intptr_t { return bios_reachable(*d); }},
  {da_qry::kSignature, [](disk d) -> intptr_t { return d->get_signature(); }},
  {da_qry::kDiskObject, [](disk d) { return pointer_answer(d); }},
  {da_qry::kLastSector, [](disk d) -> intptr_t { return d->last_sector; }},
  {da_qry::kDiskSpeed, [](disk d) -> intptr_t { return d->speed; }},
  {da_qry::kAuxBlock2, [](disk d) { return pointer_answer(d->get_aux_block2()); }},
  {da_qry::kProbeType, [](disk d) -> intptr_t { return d->get_probe_type(); }},
  {da_qry::kCylinders, [](disk d) -> intptr_t { return d->cylinders; }},
  {da_qry::kMaxChsCylinder, [](disk d) -> intptr_t { return max_chs_cylinder(*d); }},
  {da_qry::kHighestHead, [](disk d) -> intptr_t { return d->highest_head; }},
  {da_qry::kSectorsPerTrack, [](disk d) -> intptr_t { return d->sectors_per_track; }},
  {da_qry::kSectorSize, [](disk d) -> intptr_t { return d->sector_size; }},
};
// clang-format on

}  // namespace

bool is_disk_id(int id) { return has_row(kDiskRows, id); }

bool query_disk(int id, intptr_t& answer) {
  return answer_for_object(kDiskRows, id, selected_disk(), kDaNoDisk, answer);
}
