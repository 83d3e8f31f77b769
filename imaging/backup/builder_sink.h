#pragma once
// The image builder as the disk engine's backup sink: the engine's records become the builder's
// parameter blocks and placements, its option words the builder's options, and its finish the
// builder's Close. The backup job creates the adapter over its builder and hands it to command
// 100, which deletes it (and with it the builder) after the run.

#include <memory>

#include "disk/backup_sink.h"
#include "imaging/backup/backup_image_builder.h"

namespace resizer {

class BuilderSink : public backup_sink {
 public:
  // wantsLockedVolumes: the engine locks every marked volume before the run; skipTarget: the
  // partition that holds the archive is left out.
  BuilderSink(std::unique_ptr<BackupImageBuilder> builder, bool wantsLockedVolumes,
              bool skipTarget);

  void prepare_partition(fs_record& record, const partition_info& info) override;
  const uint8_t* end_preparation() override;
  void SetOptions(const uint32_t* words) override;
  const uint8_t* BackupHardDisk(const backup_disk_parameters& parameters, stddisk* disk,
                                const region* sectors, uint32_t count, const cancel_byte* cancel,
                                ProgressHook progress, bool holds_target) override;
  const uint8_t* BackupPartitionDirect(fs_record& record, const partition_info& info,
                                       ProgressHook progress, bool holds_target) override;
  const uint8_t* BackupPartition(snapshot_volume* view, fs_record& record,
                                 const partition_info& info, ProgressHook progress,
                                 bool holds_target) override;
  const uint8_t* Finish() override;
  bool wants_locked_volumes() override { return wantsLockedVolumes_; }
  bool skip_target() override { return skipTarget_; }
  file_object* target_object() override;

  BackupImageBuilder& builder() { return *builder_; }

 private:
  std::unique_ptr<BackupImageBuilder> builder_;
  bool wantsLockedVolumes_;
  bool skipTarget_;
};

// The engine's descriptions in the builder's form.
PartitionPlacement PlacementFromInfo(const partition_info& info);
DiskParameters DiskParametersFrom(const backup_disk_parameters& parameters);
// The record's parameter block over the disk of its node.
PartitionParameters ParametersFromRecord(const fs_record& record);

}  // namespace resizer
