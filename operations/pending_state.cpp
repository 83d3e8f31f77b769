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
  auto last_head = static_cast<uint8_t>(Engine().Query(244));
  auto sectors = static_cast<uint8_t>(Engine().Query(245));
  auto sector_bytes = static_cast<uint64_t>(Engine().Query(261));
  state.cylinder_size = (uint64_t{last_head} + 1) * sectors * sector_bytes;
  auto start = static_cast<uint32_t>(Engine().Query(76));
  auto size = static_cast<uint32_t>(Engine().Query(93));
  chs_geometry geometry{sectors, last_head, 0};
  state.start_cylinder = CylinderOf(start, geometry);
  state.end_cylinder = CylinderOf(start + size - 1, geometry);
  state.size_bytes = static_cast<double>(size) * static_cast<double>(sector_bytes);
}

void ReadLetter(PendingState& state) {
  intptr_t letter = Engine().Query(54);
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
    Engine().Command(122, 1);
    return;
  }
  Engine().Command(125, kind == kStateAfter ? 1 : 0);
  Engine().Command(122, 0);
}

Processor::String DiskListText() {
  intptr_t count = Engine().Query(272);
  intptr_t records = Engine().Query(273);
  if (count <= 0 || records == 0) return u"*";
  Processor::String text;
  for (intptr_t i = 0; i < count; ++i) {
    DiskRecord record = DiskRecordAt(records, i);
    uint32_t number = record.number;
    if (record.handle != 0) {
      Engine().Command(42, record.handle);
      number = static_cast<uint32_t>(Engine().Query(43));
    }
    if (i > 0) text += u", ";
    text += number == 0 ? Processor::String(u"?") : DecimalText(static_cast<int32_t>(number));
  }
  return text;
}

PendingState ReadPendingState(bool read_is_partition) {
  PendingState state;
  state.disk = Engine().Query(74);
  Engine().Command(42, state.disk);
  state.query6 = Engine().Query(6);
  state.kind = static_cast<int>(Engine().Query(82));
  state.primary = Engine().Query(91);
  ReadGeometry(state);
  state.query49 = Engine().Query(49);
  state.type = static_cast<uint8_t>(Engine().Query(65));
  state.type_name = PartitionTypeName(state.type);
  state.disk_list = DiskListText();
  Engine().Command(42, state.disk);  // the list may have selected other disks
  ReadLetter(state);
  PartitionDetailsText(state.device_text, kDetailsDeviceName, 0);
  state.archive = IsArchiveComputer();
  state.kind_name = FsKindName(state.kind, 16);
  GetVolumeLabel(state.label);
  state.query78_size =
      static_cast<double>(Engine().Query(78)) * static_cast<double>(Engine().Query(261));
  state.query81 = Engine().Query(81);
  state.query83 = Engine().Query(83);
  state.query92 = Engine().Query(92);
  state.query14 = Engine().Query(14) != 0;
  state.user_operation_id = Engine().Query(67);
  if (read_is_partition) state.is_partition = Engine().Query(231) != 0;
  return state;
}

}  // namespace DaProcessor
