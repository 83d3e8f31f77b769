#pragma once
// Bytes and units of the same value: decoding widens each byte, encoding keeps the low 8 bits.

#include "core/converter.h"

namespace Processor {

class ConverterFast : public Converter {
 public:
  int32_t EncodedSize(int32_t unit_count) override;
  int32_t EncodedSizeOf(const String& text) override;
  int32_t Decode(char16_t* out, int32_t room, const char* bytes, int32_t byte_count) override;
  // Appends; returns the number of bytes converted.
  int32_t DecodeToString(String& out, const char* bytes, int32_t byte_count) override;
  int32_t Encode(char* out, int32_t room, const char16_t* units, int32_t unit_count) override;
  int32_t EncodeString(char* out, int32_t room, const String& text) override;
};

}  // namespace Processor
