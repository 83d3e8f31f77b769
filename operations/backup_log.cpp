#include "operations/backup_log.h"

#include "operations/catalogue_texts.h"

namespace DaProcessor {

void LogBackup(int32_t level, uint16_t code, int slot) {
  Processor::LogMessage(level, kBackupLogModule, code, 0, CatalogTextOrEmpty(slot), nullptr, 0);
}

void LogBackupWithText(int32_t level, uint16_t code, int slot, const Processor::String& argument) {
  Processor::LogMessageWithText(level, kBackupLogModule, code, 0, CatalogTextOrEmpty(slot),
                                argument);
}

}  // namespace DaProcessor
