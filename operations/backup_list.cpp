#include "operations/backup_list.h"

namespace DaProcessor {

bool ReadBackupList(BackupPlace& /*place*/, SourceList& list) {
  list.clear();
  return false;
}

bool WriteBackupList(BackupPlace& /*place*/, const SourceList& /*list*/) { return false; }

}  // namespace DaProcessor
