#include "core/converter_icu.h"

#include "core/code_page_converters.h"

namespace Processor {
ConverterICU::ConverterICU(const char* name) : converter_(OpenIcuConverter(name)) {}

ConverterICU::ConverterICU(UConverter* converter, TakeOver) : converter_(converter) {}

ConverterICU::~ConverterICU() {
  if (converter_) ucnv_close(converter_);
}

int32_t ConverterICU::EncodedSize(int32_t unit_count) { return 2 * unit_count; }

int32_t ConverterICU::EncodedSizeOf(const String& text) { return EncodedSize(text.length()); }

int32_t ConverterICU::Decode(char16_t* out, int32_t room, const char* bytes, int32_t byte_count) {
  if (converter_ == nullptr) return 0;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(converter_, out, room, bytes, byte_count, &status);
  return U_SUCCESS(status) ? length : 0;
}

int32_t ConverterICU::DecodeToString(String& out, const char* bytes, int32_t byte_count) {
  if (converter_ == nullptr) return 0;
  UErrorCode status = U_ZERO_ERROR;
  out = String(bytes, byte_count, converter_, status);
  if (U_FAILURE(status)) out.remove();  // not left bogus
  return out.length();
}

int32_t ConverterICU::Encode(char* out, int32_t room, const char16_t* units, int32_t unit_count) {
  if (converter_ == nullptr) return 0;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_fromUChars(converter_, out, room, units, unit_count, &status);
  return U_SUCCESS(status) ? length : 0;
}

int32_t ConverterICU::EncodeString(char* out, int32_t room, const String& text) {
  // A null converter would make ICU fall back to its default one.
  if (converter_ == nullptr) return 0;
  UErrorCode status = U_ZERO_ERROR;
  return text.extract(out, room, converter_, status);
}

ConverterStd::ConverterStd(UConverter* shared) : ConverterICU(shared, TakeOver{}) {}

ConverterStd::~ConverterStd() { converter_ = nullptr; }

}  // namespace Processor
