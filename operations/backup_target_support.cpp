#include "operations/backup_target_support.h"

#include <vector>

#include "core/format_argument.h"
#include "core/log.h"
#include "operations/backup_log.h"
#include "operations/catalogue_texts.h"

namespace DaProcessor {
namespace {

void Log(int32_t level, uint16_t code, int slot,
         const std::vector<Processor::FormatArgument>& arguments) {
  Processor::LogMessage(level, kBackupLogModule, code, 0, CatalogTextOrEmpty(slot),
                        arguments.data(), static_cast<int32_t>(arguments.size()));
}

}  // namespace

void LogBackupWithNumber(int32_t level, uint16_t code, int slot, int32_t number) {
  std::vector<Processor::FormatArgument> arguments;
  arguments.push_back(Processor::FormatArgument::Int32(number));
  Log(level, code, slot, arguments);
}

void LogBackupWithTextAndNumber(int32_t level, uint16_t code, int slot,
                                const Processor::String& text, int32_t number) {
  std::vector<Processor::FormatArgument> arguments;
  arguments.push_back(Processor::FormatArgument::Text(text));
  arguments.push_back(Processor::FormatArgument::Int32(number));
  Log(level, code, slot, arguments);
}

std::u16string WideText(const Processor::String& text) {
  return std::u16string(text.getBuffer(), size_t(text.length()));
}

}  // namespace DaProcessor
