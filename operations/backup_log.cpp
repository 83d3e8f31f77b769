#include "operations/backup_log.h"

#include "core/format_argument.h"
#include "operations/catalogue_texts.h"

namespace DaProcessor {
namespace {

void LogWithArguments(int32_t level, uint16_t code, int slot,
                      const Processor::FormatArgument* arguments, int32_t count) {
  Processor::LogMessage(level, kBackupLogModule, code, 0, CatalogTextOrEmpty(slot), arguments,
                        count);
}

}  // namespace

void LogBackup(int32_t level, uint16_t code, int slot) {
  LogWithArguments(level, code, slot, nullptr, 0);
}

void LogBackupWithText(int32_t level, uint16_t code, int slot, const Processor::String& argument) {
  Processor::LogMessageWithText(level, kBackupLogModule, code, 0, CatalogTextOrEmpty(slot),
                                argument);
}

void LogBackupWithNumber(int32_t level, uint16_t code, int slot, int32_t number) {
  const Processor::FormatArgument arguments[] = {Processor::FormatArgument::Int32(number)};
  LogWithArguments(level, code, slot, arguments, 1);
}

void LogBackupWithTextAndNumber(int32_t level, uint16_t code, int slot,
                                const Processor::String& text, int32_t number) {
  const Processor::FormatArgument arguments[] = {Processor::FormatArgument::Text(text),
                                                 Processor::FormatArgument::Int32(number)};
  LogWithArguments(level, code, slot, arguments, 2);
}

}  // namespace DaProcessor
