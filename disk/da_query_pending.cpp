// Table G: the pending operation's values and results, and the ids of table E that answer for
// the pending partition.
#include <array>

#include "disk/da_engine.h"
#include "disk/da_query_tables.h"
#include "disk/fs_services.h"
#include "disk/holder.h"
#include "disk/partition_copy.h"
#include "disk/pending_operation.h"

namespace {

constexpr int kPendingIds[] = {da_qry::kPendingKind,
                               da_qry::kPendingStart,
                               da_qry::kPendingBlockSectors,
                               da_qry::kPendingFatCount,
                               da_qry::kPendingFsType,
                               da_qry::kPendingFsWordB,
                               da_qry::kPendingOption4,
                               da_qry::kPendingOption8,
                               da_qry::kPendingOption2,
                               da_qry::kPendingRootDirEntries,
                               da_qry::kPendingSize,
                               da_qry::kRegionStart,
                               da_qry::kRegionSize,
                               da_qry::kResultStart,
                               da_qry::kResultSize,
                               da_qry::kPlaced,
                               da_qry::kOneKindOnly,
                               da_qry::kMaxSize,
                               da_qry::kMinSize};

const resizer::FormatParameters& options() { return da_pending.format_options; }

// 0 unset, 1 off, 2 on.
intptr_t tri_state(uint32_t bit) {
  if (!(options().fsOptionMask & bit)) return 0;
  return options().fsOptions & bit ? 2 : 1;
}

// The stored fields: answered in any state.
bool stored_field(int id, intptr_t& answer) {
  switch (id) {
    case da_qry::kPendingStart:
      answer = da_pending.requested_start;
      return true;
    case da_qry::kPendingBlockSectors:
      answer = options().blockSectorsWanted;
      return true;
    case da_qry::kPendingFatCount:
      answer = options().fatCountWanted;
      return true;
    case da_qry::kPendingFsType:
      answer = options().fsType;
      return true;
    case da_qry::kPendingFsWordB:
      answer = options().fsWordBWanted;
      return true;
    case da_qry::kPendingOption4:
      answer = tri_state(0x4);
      return true;
    case da_qry::kPendingOption8:
      answer = tri_state(0x8);
      return true;
    case da_qry::kPendingOption2:
      answer = tri_state(0x2);
      return true;
    case da_qry::kPendingRootDirEntries:
      answer = intptr_t(options().rootDirWanted) * 16;
      return true;
    case da_qry::kPendingSize:
      answer = da_pending.requested_size;
      return true;
    default:
      return false;
  }
}

intptr_t valid_or_not_computed(uint8_t valid, uint32_t value) {
  return valid ? intptr_t(value) : query_failure(kDaNotComputed);
}

intptr_t result(int id) {
  switch (id) {
    case da_qry::kPendingKind:
      return da_pending.pending_kind;
    case da_qry::kRegionStart:
      return valid_or_not_computed(da_pending.region_valid, da_pending.region_start);
    case da_qry::kRegionSize:
      return valid_or_not_computed(da_pending.region_valid, da_pending.region_size);
    case da_qry::kOneKindOnly:
      return valid_or_not_computed(da_pending.region_valid, da_pending.one_kind_only);
    case da_qry::kResultStart:
      return valid_or_not_computed(da_pending.result_valid, da_pending.result_start);
    case da_qry::kResultSize:
      return valid_or_not_computed(da_pending.result_valid, da_pending.result_size);
    case da_qry::kMaxSize:
      return valid_or_not_computed(da_pending.limits_valid, da_pending.max_size);
    case da_qry::kMinSize:
      return valid_or_not_computed(da_pending.limits_valid, da_pending.min_size);
    default:
      return da_pending.placed;  // 223
  }
}

// The pending partition's computed file system as a parameter block; answers may point into it,
// so it lives until the next such query.
const uint8_t* target_block() {
  static std::array<uint8_t, kPartitionParametersBytes> block;
  block.fill(0);
  partition_api().store_block(da_pending.target_parameters, block.data());
  return block.data();
}

// Table E while no partition is current and the new partition is not placed yet: the file-system
// ids answer from its computed parameters.
bool unplaced_partition(int id, intptr_t& answer) {
  if (da_engine.current_partition || da_pending.pending_holder || !has_pending_operation())
    return false;
  switch (id) {
    case da_qry::kPartitionType:
      answer = pending_type_byte();
      return true;
    case da_qry::kDiskHandle:
      answer = da_pending.target_disk;
      return true;
    case da_qry::kIsPrimary:
      answer = da_pending.want_primary;
      return true;
    case da_qry::kIsPendingPartition:  // the new partition is the pending one
    case da_qry::kIsTableNode:
      answer = 1;
      return true;
    default:
      return is_parameter_block_id(id) && query_parameter_block(id, target_block(), answer);
  }
}

// Table E ids that answer from the record when the current partition is the pending one.
bool pending_partition(int id, intptr_t& answer) {
  holder* current = da_engine.current_partition;
  bool pending = pending_is_current();
  switch (id) {
    case da_qry::kIsPendingPartition:
      answer = pending && current;
      return current != nullptr;
    case da_qry::kReplacesFileSystem:
      answer = will_format();
      return pending;
    case da_qry::kKeepFsSize:
      answer = da_pending.keep_fs_size;
      return pending;
    case da_qry::kFormatFlag:
      answer = options().formatFlag;
      return pending;
    case da_qry::kFsByte:
      answer = options().fsByte;
      return pending;
    case da_qry::kIsPrimary:
      answer = da_pending.want_primary;
      return pending;
    default:
      return false;
  }
}

// The placed pending partition, once modified, shows its computed file system and the letter
// reserved for it.
bool placed_partition(int id, intptr_t& answer) {
  holder* current = da_engine.current_partition;
  if (!current || current != da_pending.pending_holder || !has_pending_operation()) return false;
  if (id == da_qry::kDriveLetter) {
    if (!pending_target_disk() || da_engine.option_block.letter_set != 8) return false;
    answer = da_pending.letter_override ? da_pending.letter_override : da_pending.reserved_letter;
    return true;
  }
  if (!da_pending.modified || !is_parameter_block_id(id)) return false;
  query_parameter_block(id, target_block(), answer);
  return true;
}

}  // namespace

bool is_pending_id(int id) {
  for (int pending_id : kPendingIds)
    if (pending_id == id) return true;
  return false;
}

bool query_pending(int id, intptr_t& answer) {
  if (stored_field(id, answer) || unplaced_partition(id, answer) || pending_partition(id, answer) ||
      placed_partition(id, answer))
    return true;
  if (!is_pending_id(id)) return false;
  answer = has_pending_operation() ? result(id) : query_failure(kDaNoPendingOperation);
  return true;
}
