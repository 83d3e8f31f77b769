#include "operations/backup_callbacks.h"

#include "operations/backup_job.h"

namespace DaProcessor {

int BackupWriteCallback::Ask(uint32_t volume, int32_t reason) {
  return job()->WriteEvent(volume, reason);
}

int BackupReadCallback::Ask(uint32_t volume, int32_t reason) {
  return job()->ReadEvent(volume, reason);
}

}  // namespace DaProcessor
