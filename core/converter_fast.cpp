#include "core/converter_fast.h"

#include <algorithm>

namespace Processor {

int32_t ConverterFast::EncodedSize(int32_t unit_count) { return unit_count; }

int32_t ConverterFast::EncodedSizeOf(const String& text) { return EncodedSize(text.length()); }

int32_t ConverterFast::Decode(char16_t* out, int32_t room, const char* bytes, int32_t byte_count) {
  const int32_t count = std::max(0, std::min(room, byte_count));
  for (int32_t i = 0; i < count; ++i) out[i] = char16_t(static_cast<unsigned char>(bytes[i]));
  return count;
}

int32_t ConverterFast::DecodeToString(String& out, const char* bytes, int32_t byte_count) {
  for (int32_t i = 0; i < byte_count; ++i)
    out.append(char16_t(static_cast<unsigned char>(bytes[i])));
  return std::max(0, byte_count);
}

int32_t ConverterFast::Encode(char* out, int32_t room, const char16_t* units, int32_t unit_count) {
  const int32_t count = std::max(0, std::min(room, unit_count));
  for (int32_t i = 0; i < count; ++i) out[i] = static_cast<char>(units[i] & 0xFF);
  return count;
}

int32_t ConverterFast::EncodeString(char* out, int32_t room, const String& text) {
  return Encode(out, room, text.getBuffer(), text.length());
}

}  // namespace Processor
