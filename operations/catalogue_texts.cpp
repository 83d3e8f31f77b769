#include "operations/catalogue_texts.h"

#include "core/message_catalogue.h"
#include "core/number_format.h"
#include "core/thread_message_format.h"

namespace DaProcessor {

const char16_t* CatalogTextOrEmpty(int slot) {
  const char16_t* text = CatalogText(slot);
  return text ? text : u"";
}

Processor::String FormatCatalogPattern(int slot,
                                       const std::vector<Processor::FormatArgument>& arguments) {
  Processor::String out;
  Processor::FormatWithThreadFormatter(out, Processor::String(CatalogTextOrEmpty(slot)),
                                       arguments.data(), static_cast<int32_t>(arguments.size()));
  return out;
}

Processor::String NumberText(int32_t format_type, int32_t value, int32_t minimum_digits) {
  Processor::String out;
  auto format = Processor::CreateNumberFormat(format_type);
  if (format) format->Format(out, Processor::FormatArgument::Int32(value), minimum_digits);
  return out;
}

Processor::String EngineWideText(intptr_t pointer) {
  if (pointer == 0) return {};
  return Processor::String(reinterpret_cast<const char16_t*>(pointer));
}

}  // namespace DaProcessor
