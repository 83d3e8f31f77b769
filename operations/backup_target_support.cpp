#include "operations/backup_target_support.h"

#include <vector>

#include "core/format_argument.h"
#include "operations/catalogue_texts.h"

namespace DaProcessor {
namespace {

constexpr uint16_t kModule = 1;

void Log(int32_t level, uint16_t code, int slot,
         const std::vector<Processor::FormatArgument>& arguments) {
  Processor::LogMessage(level, kModule, code, 0, CatalogTextOrEmpty(slot), arguments.data(),
                        static_cast<int32_t>(arguments.size()));
}

}  // namespace

std::u16string WideText(const Processor::String& text) {
  return std::u16string(text.getBuffer(), size_t(text.length()));
}

void LogTargetCode(int32_t level, uint16_t code, int slot) { Log(level, code, slot, {}); }

void LogTargetCode(int32_t level, uint16_t code, int slot, int32_t result) {
  std::vector<Processor::FormatArgument> arguments;
  arguments.push_back(Processor::FormatArgument::Int32(result));
  Log(level, code, slot, arguments);
}

void LogTargetCode(int32_t level, uint16_t code, int slot, const Processor::String& name,
                   std::optional<int32_t> result) {
  std::vector<Processor::FormatArgument> arguments;
  arguments.push_back(Processor::FormatArgument::Text(name));
  if (result) arguments.push_back(Processor::FormatArgument::Int32(*result));
  Log(level, code, slot, arguments);
}

}  // namespace DaProcessor
