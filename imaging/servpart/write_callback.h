#pragma once
// The volume callback of the safehold's writers: when the partition is full it deletes the
// oldest archive and lets the writer try again. Each callback holds a reference on the state.

#include <cstdint>

#include "imaging/fwriter/multi_file_callback.h"
#include "imaging/servpart/service_partition_archives.h"

namespace backupmedia {

class WriteCallback : public MultiFileArchiveCallBack {
 public:
  explicit WriteCallback(ServicePartitionArchives& state) : state_(state) { state_.AddRef(); }
  ~WriteCallback() override { state_.Release(); }
  WriteCallback(const WriteCallback&) = delete;
  WriteCallback& operator=(const WriteCallback&) = delete;

  // Reasons 4 (disk full) and 10 (cannot create) answer 0 when an older archive could be
  // deleted; every other case answers the reason.
  int Ask(uint32_t volume, int32_t reason) override;

 private:
  ServicePartitionArchives& state_;
};

}  // namespace backupmedia
