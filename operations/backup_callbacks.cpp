#include "operations/backup_callbacks.h"

namespace DaProcessor {

int BackupWriteCallback::Ask(uint32_t, int32_t reason) { return reason; }

int BackupReadCallback::Ask(uint32_t, int32_t reason) { return reason; }

}  // namespace DaProcessor
