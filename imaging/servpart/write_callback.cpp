#include "imaging/servpart/write_callback.h"

#include "files/file_error.h"

namespace backupmedia {

int WriteCallback::Ask(uint32_t, int32_t reason) {
  if ((reason == fe_disk_full || reason == fe_cannot_create) &&
      DeleteOldestServicePartitionArchive(state_))
    return fe_none;
  return reason;
}

}  // namespace backupmedia
