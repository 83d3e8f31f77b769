#include "disk/virt_fs.h"

#include "disk/stddisk.h"

// Stand-ins until the engine's list of file-system records and its probes are built: no record
// is ever due, and a region's record finds nothing.
void delete_fs_record(fs_record* record) { delete record; }

resizer::ErrorText probe_virt_fs(virt_fs&, uint8_t, bool, bool& done) {
  done = false;
  return nullptr;
}

void virt_fs_take_record(virt_fs& fs) {
  if (!fs.record) return;
  static_cast<resizer::PartitionParameters&>(fs) = fs.record->params;
  if (fs.format.labelGiven) fs.label = fs.format.label;
}

fs_record* fs_record_for_region(stddisk* disk, uint32_t start, uint32_t size,
                                const resizer::CancelFlag* cancel, int) {
  auto* record = new fs_record;
  record->params.disk = disk;
  record->params.sectorSize = 512;
  record->params.startSector = start;
  record->params.regionSectors = size;
  record->params.cancelFlag = cancel;
  return record;
}
