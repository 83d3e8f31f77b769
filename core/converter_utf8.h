#pragma once
// UTF-8 limited to 16-bit units, as texts on disks and in scripts use it: each unit is encoded by
// itself (a surrogate becomes its own three-byte sequence), and decoding keeps the low 16 bits of
// each sequence. Bytes that start no sequence, and the lead byte of a sequence cut off by the end
// of the input, become the unit of the same value, so every byte text decodes to something.

#include "core/converter.h"

namespace Processor {

class ConverterUTF8 : public Converter {
 public:
  int32_t EncodedSize(int32_t unit_count) override;
  int32_t EncodedSizeOf(const String& text) override;
  int32_t Decode(char16_t* out, int32_t room, const char* bytes, int32_t byte_count) override;
  // Appends; returns out's new length.
  int32_t DecodeToString(String& out, const char* bytes, int32_t byte_count) override;
  // Stops before the first unit whose whole sequence does not fit.
  int32_t Encode(char* out, int32_t room, const char16_t* units, int32_t unit_count) override;
  int32_t EncodeString(char* out, int32_t room, const String& text) override;
};

}  // namespace Processor
