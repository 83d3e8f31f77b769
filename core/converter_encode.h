#pragma once
// An obfuscated, printable form of texts, kept for the texts the backup job stores this way. It is
// obfuscation with a key table built into the program, not encryption: anyone with the program can
// read the texts back, so it must never be taken as protecting a secret, and decoded texts are
// never logged.
//
// Form: a header unit and then the text's units, each combined by exclusive or with a word of the
// key table (index 0 for the header, then 1, 2, ... wrapping after the last word) and written as
// three symbols of a 64-symbol alphabet carrying its top 4, next 6 and low 6 bits.

#include <array>
#include <cstdint>

#include "core/converter.h"

namespace Processor {

inline constexpr int32_t kEncodeKeyWords = 2040;
inline constexpr int32_t kEncodeSymbolsPerUnit = 3;

class ConverterEncode : public Converter {
 public:
  explicit ConverterEncode(uint16_t header_value);

  int32_t EncodedSize(int32_t unit_count) override;
  int32_t EncodedSizeOf(const String& text) override;
  // 0 when the header does not decode to the header value (a damaged or foreign text); otherwise
  // the units decoded, whole triples of symbols only.
  int32_t Decode(char16_t* out, int32_t room, const char* bytes, int32_t byte_count) override;
  // Appends; returns the units appended, 0 as for Decode.
  int32_t DecodeToString(String& out, const char* bytes, int32_t byte_count) override;
  // The header and then as many whole units as fit; 0 when not even the header fits.
  int32_t Encode(char* out, int32_t room, const char16_t* units, int32_t unit_count) override;
  int32_t EncodeString(char* out, int32_t room, const String& text) override;

 private:
  bool HeaderMatches(const char* bytes, int32_t byte_count) const;
  char16_t DecodeUnit(const char* symbols, int32_t index) const;

  std::array<int8_t, 256> symbol_values_;  // -1 for a byte that is no symbol
  uint16_t header_value_;
};

}  // namespace Processor
