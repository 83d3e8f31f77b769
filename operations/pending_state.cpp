#include "operations/pending_state.h"

#include "disk/chs.h"
#include "disk/holder.h"
#include "operations/catalogue_texts.h"
#include "operations/engine_seam.h"
#include "operations/fs_texts.h"
#include "operations/partition_texts.h"
#include "operations/volume_label.h"

namespace DaProcessor {
namespace {

// A record of query 273: the disk's handle (0 when none), then the word that holds its number.
struct DiskRecord {
  uint32_t handle;
  uint32_t number;
};

DiskRecord DiskRecordAt(intptr_t records, intptr_t index) {
  const auto& record = reinterpret_cast<const extent_record*>(records)[index];
  return {record.disk_handle, record.zero1};
}

uint32_t CylinderOf(uint32_t sector, const chs_geometry& geometry) {
  return geometry.sectors_per_track == 0 ? 0 : lba_to_chs(sector, geometry).cylinder;
}

void ReadGeometry(PendingState& state) {
  auto last_head = static_cast<uint8_t>(Engine().Query(da_qry::kHighestHead));
  auto sectors = static_cast<uint8_t>(Engine().Query(da_qry::kSectorsPerTrack));
  auto sector_bytes = static_cast<uint64_t>(Engine().Query(da_qry::kSectorSize));
  state.cylinder_size = (uint64_t{last_head} + 1) * sectors * sector_bytes;
  auto start = static_cast<uint32_t>(Engine().Query(da_qry::kStart));
  auto size = static_cast<uint32_t>(Engine().Query(da_qry::kSize));
  chs_geometry geometry{sectors, last_head, 0};
  state.start_cylinder = CylinderOf(start, geometry);
  state.end_cylinder = CylinderOf(start + size - 1, geometry);
  state.size_bytes = static_cast<double>(size) * static_cast<double>(sector_bytes);
}

void ReadLetter(PendingState& state) {
  intptr_t letter = Engine().Query(da_qry::kDriveLetter);
  state.letter = letter >= u'C' && letter <= u'Z' ? static_cast<char16_t>(letter) : 0;
  if (state.letter) {
    state.letter_text = state.letter;
    state.letter_text += u':';
  } else {
    state.letter_text = u"-";
  }
}

}  // namespace

void SelectPendingState(PendingStateKind kind) {
  if (kind == kStateSecond) {
    Engine().Command(da_cmd::kItemThirdSnapshot, 1);
    return;
  }
  Engine().Command(da_cmd::kItemSecondSnapshot, kind == kStateAfter ? 1 : 0);
  Engine().Command(da_cmd::kItemThirdSnapshot, 0);
}

Processor::String DiskListText() {
  intptr_t count = Engine().Query(da_qry::kExtentCount);
  intptr_t records = Engine().Query(da_qry::kExtents);
  if (count <= 0 || records == 0) return u"*";
  Processor::String text;
  for (intptr_t i = 0; i < count; ++i) {
    DiskRecord record = DiskRecordAt(records, i);
    uint32_t number = record.number;
    if (record.handle != 0) {
      Engine().Command(da_cmd::kSelectDisk, record.handle);
      number = static_cast<uint32_t>(Engine().Query(da_qry::kDiskIndex));
    }
    if (i > 0) text += u", ";
    text += number == 0 ? Processor::String(u"?") : DecimalText(static_cast<int32_t>(number));
  }
  return text;
}

PendingState ReadPendingState(bool read_is_partition) {
  PendingState state;
  state.disk = Engine().Query(da_qry::kDiskHandle);
  Engine().Command(da_cmd::kSelectDisk, state.disk);
  state.query6 = Engine().Query(da_qry::kIsArchiveComputer);
  state.kind = static_cast<int>(Engine().Query(da_qry::kFsType));
  state.primary = Engine().Query(da_qry::kIsPrimary);
  ReadGeometry(state);
  state.query49 = Engine().Query(da_qry::kHideState);
  state.type = static_cast<uint8_t>(Engine().Query(da_qry::kPartitionType));
  state.type_name = PartitionTypeName(state.type);
  state.disk_list = DiskListText();
  Engine().Command(da_cmd::kSelectDisk, state.disk);  // the list may have selected other disks
  ReadLetter(state);
  PartitionDetailsText(state.device_text, kDetailsDeviceName, 0);
  state.archive = IsArchiveComputer();
  state.kind_name = FsKindName(state.kind, 16);
  GetVolumeLabel(state.label);
  state.query78_size = static_cast<double>(Engine().Query(da_qry::kBlockSectors)) *
                       static_cast<double>(Engine().Query(da_qry::kSectorSize));
  state.query81 = Engine().Query(da_qry::kFatCount);
  state.query83 = Engine().Query(da_qry::kFsWordB);
  state.query92 = Engine().Query(da_qry::kRootDirEntries);
  state.query14 = Engine().Query(da_qry::kIsVolumeDisk) != 0;
  state.user_operation_id = Engine().Query(da_qry::kUserWord);
  if (read_is_partition) state.is_partition = Engine().Query(da_qry::kIsPartition) != 0;
  return state;
}

}  // namespace DaProcessor
