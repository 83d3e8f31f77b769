#include "disk/apply_records.h"

#include <cstring>

#include "disk/da_engine.h"
#include "disk/disk_lookup.h"
#include "disk/fs_record.h"
#include "disk/fs_services.h"
#include "disk/partition_parameter_block.h"
#include "disk/stddisk.h"

virt_fs* fs_of(holder* node) { return node_fs(node); }

fs_record* record_of(holder* node) {
  virt_fs* fs = fs_of(node);
  return fs ? fs->record : nullptr;
}

void destroy_record(fs_record* record) {
  if (record) delete_fs_record(record);
}

void unlink_record(fs_record* record, holder* node) {
  if (record && record->holder == node) record->holder = nullptr;
}

fs_record* list_record(holder* node, const resizer::PartitionParameters& parameters) {
  fs_record* record = get_or_create_fs_record(node, &da_engine.cancel_flag, 0);
  if (record) store_record_parameters(*record, parameters);
  return record;
}

resizer::PartitionParameters record_parameters(const fs_record& record) {
  resizer::PartitionParameters parameters{};
  stddisk* disk = da_disk_by_handle(int32_t(record.disk_handle()));
  partition_api().load_block(record.params.data(), disk, &da_engine.cancel_flag, parameters);
  return parameters;
}

void store_record_parameters(fs_record& record, const resizer::PartitionParameters& parameters) {
  partition_api().store_block(parameters, record.params.data());
}

void refresh_fs(virt_fs& fs) {
  if (!fs.record) return;
  fs.params = fs.record->params;
  if (fs.format.label_given)
    std::memcpy(fs.params.data() + kBlockLabel, fs.format.label.data(), fs.format.label.size());
}
