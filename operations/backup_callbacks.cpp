#include "operations/backup_callbacks.h"

#include "operations/backup_job.h"

namespace DaProcessor {

int BackupWriteCallback::onEvent(intptr_t argument, int32_t event) {
  return job()->WriteEvent(argument, event);
}

int BackupReadCallback::onEvent(intptr_t argument, int32_t event) {
  return job()->ReadEvent(argument, event);
}

}  // namespace DaProcessor
