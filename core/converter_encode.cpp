#include "core/converter_encode.h"

#include <algorithm>
#include <string_view>

namespace Processor {
namespace {

constexpr std::string_view kAlphabet =
    "v+WftOypjm7IlUFHsT19VCni05zwDGQcYPBRqEkA3rxgoXhJMSK4abL6-uZde8N2";
static_assert(kAlphabet.size() == 64);

// The obfuscation key: a fixed xorshift sequence. Changing the seed or the generator makes every
// stored text unreadable.
constexpr std::array<uint16_t, kEncodeKeyWords> MakeKeyTable() {
  std::array<uint16_t, kEncodeKeyWords> table{};
  uint32_t state = 0x5EC0BA7Du;
  for (uint16_t& word : table) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    word = uint16_t(state >> 8);
  }
  return table;
}

constexpr std::array<uint16_t, kEncodeKeyWords> kKeyTable = MakeKeyTable();

uint16_t KeyWord(int32_t index) { return kKeyTable[size_t(index % kEncodeKeyWords)]; }

void WriteUnit(char* out, uint16_t unit, int32_t index) {
  const uint16_t masked = unit ^ KeyWord(index);
  out[0] = kAlphabet[masked >> 12];
  out[1] = kAlphabet[masked >> 6 & 0x3F];
  out[2] = kAlphabet[masked & 0x3F];
}

}  // namespace

ConverterEncode::ConverterEncode(uint16_t header_value) : header_value_(header_value) {
  symbol_values_.fill(-1);
  for (size_t i = 0; i < kAlphabet.size(); ++i) {
    symbol_values_[static_cast<unsigned char>(kAlphabet[i])] = int8_t(i);
  }
}

int32_t ConverterEncode::EncodedSize(int32_t unit_count) {
  return kEncodeSymbolsPerUnit * unit_count + kEncodeSymbolsPerUnit;
}

int32_t ConverterEncode::EncodedSizeOf(const String& text) { return EncodedSize(text.length()); }

char16_t ConverterEncode::DecodeUnit(const char* symbols, int32_t index) const {
  uint32_t value = 0;
  for (int32_t i = 0; i < kEncodeSymbolsPerUnit; ++i) {
    const int8_t symbol = symbol_values_[static_cast<unsigned char>(symbols[i])];
    value = value << 6 | uint32_t(std::max<int8_t>(symbol, 0));
  }
  return char16_t((value ^ KeyWord(index)) & 0xFFFF);
}

// Stricter than the units that follow: the header is the only check a stored text has, so a
// byte that is no symbol, or a first symbol above the 4 bits it can carry, rejects the text.
bool ConverterEncode::HeaderMatches(const char* bytes, int32_t byte_count) const {
  if (byte_count < kEncodeSymbolsPerUnit) return false;
  for (int32_t i = 0; i < kEncodeSymbolsPerUnit; ++i) {
    if (symbol_values_[static_cast<unsigned char>(bytes[i])] < 0) return false;
  }
  if (symbol_values_[static_cast<unsigned char>(bytes[0])] > 0xF) return false;
  return DecodeUnit(bytes, 0) == header_value_;
}

int32_t ConverterEncode::Decode(char16_t* out, int32_t room, const char* bytes,
                                int32_t byte_count) {
  if (!HeaderMatches(bytes, byte_count)) return 0;
  int32_t decoded = 0;
  for (int32_t position = kEncodeSymbolsPerUnit;
       decoded < room && byte_count - position >= kEncodeSymbolsPerUnit;
       position += kEncodeSymbolsPerUnit) {
    out[decoded] = DecodeUnit(bytes + position, decoded + 1);
    ++decoded;
  }
  return decoded;
}

int32_t ConverterEncode::DecodeToString(String& out, const char* bytes, int32_t byte_count) {
  if (!HeaderMatches(bytes, byte_count)) return 0;
  int32_t decoded = 0;
  for (int32_t position = kEncodeSymbolsPerUnit; byte_count - position >= kEncodeSymbolsPerUnit;
       position += kEncodeSymbolsPerUnit) {
    out.append(DecodeUnit(bytes + position, decoded + 1));
    ++decoded;
  }
  return decoded;
}

int32_t ConverterEncode::Encode(char* out, int32_t room, const char16_t* units,
                                int32_t unit_count) {
  if (room < kEncodeSymbolsPerUnit) return 0;
  WriteUnit(out, header_value_, 0);
  int32_t written = 0;
  while (written < unit_count &&
         room - kEncodeSymbolsPerUnit * (written + 1) >= kEncodeSymbolsPerUnit) {
    WriteUnit(out + kEncodeSymbolsPerUnit * (written + 1), units[written], written + 1);
    ++written;
  }
  return kEncodeSymbolsPerUnit + kEncodeSymbolsPerUnit * written;
}

int32_t ConverterEncode::EncodeString(char* out, int32_t room, const String& text) {
  return Encode(out, room, text.getBuffer(), text.length());
}

}  // namespace Processor
