#include "core/size_format.h"

#include "core/size_text.h"
#include "core/text_extract.h"

namespace Processor {

int32_t SizeFormatICU::Format(char16_t* buffer, uint32_t capacity, double bytes, int32_t unit,
                              int32_t decimals) const {
  return ExtractText(FormatSize(bytes, unit, decimals), buffer, capacity);
}

int32_t SizeFormatICU::Format(String& out, double bytes, int32_t unit, int32_t decimals) const {
  out = FormatSize(bytes, unit, decimals);
  return out.length();
}

double SizeFormatICU::Parse(const String& text, int32_t* end) const {
  if (end) *end = text.length();
  return ParseSize(text);
}

int32_t SizeFormatICU::ChooseUnit(double bytes, int32_t minimum_unit) const {
  return ChooseSizeUnit(bytes, minimum_unit);
}

int32_t SizeFormatICU::ChooseDecimals(double bytes, int32_t unit, uint32_t maximum) const {
  return ChooseSizeDecimals(bytes, unit, maximum);
}

std::unique_ptr<SizeFormat> CreateSizeFormat() { return std::make_unique<SizeFormatICU>(); }

}  // namespace Processor
