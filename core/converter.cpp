#include "core/converter.h"

#include "core/code_page_converters.h"
#include "core/converter_encode.h"
#include "core/converter_fast.h"
#include "core/converter_icu.h"
#include "core/converter_utf8.h"

namespace Processor {

std::unique_ptr<Converter> CreateFastConverter() { return std::make_unique<ConverterFast>(); }

std::unique_ptr<Converter> CreateConverter(int32_t type) {
  switch (type) {
    case kConverterDefaultCodePage:
      return std::make_unique<ConverterICU>(nullptr);
    case kConverterUTF8:
      return std::make_unique<ConverterUTF8>();
    case kConverterPrimaryCodePage:
      return std::make_unique<ConverterStd>(GetPrimaryCodePageConverter());
    case kConverterSecondaryCodePage:
      return std::make_unique<ConverterStd>(GetSecondaryCodePageConverter());
    case kConverterEncode:
      return std::make_unique<ConverterEncode>(1);
    default:
      return nullptr;
  }
}

}  // namespace Processor
