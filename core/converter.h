#pragma once
// Turns 8-bit byte texts into UTF-16 code units and back. Made by the two factories below and
// owned by the caller; a converter serves one thread at a time. Failures show as a count of 0;
// nothing throws, and nothing is ever written past the room given.

#include <cstdint>
#include <memory>

#include "core/string.h"

namespace Processor {

class Converter {
 public:
  Converter() = default;
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Bytes that an encoding of that many units may need; size Encode's buffer with it.
  virtual int32_t EncodedSize(int32_t unit_count) = 0;
  virtual int32_t EncodedSizeOf(const String& text) = 0;
  // Decodes into out (room units); returns the units written.
  virtual int32_t Decode(char16_t* out, int32_t room, const char* bytes, int32_t byte_count) = 0;
  // Decodes onto out; what the count means depends on the class, 0 always means nothing came.
  virtual int32_t DecodeToString(String& out, const char* bytes, int32_t byte_count) = 0;
  // Encodes into out (room bytes); returns the bytes written.
  virtual int32_t Encode(char* out, int32_t room, const char16_t* units, int32_t unit_count) = 0;
  virtual int32_t EncodeString(char* out, int32_t room, const String& text) = 0;
  // Declared after the operations so that they keep the first six slots.
  virtual ~Converter() = default;
};

// A byte-for-byte converter.
std::unique_ptr<Converter> CreateFastConverter();

enum ConverterType : int32_t {
  kConverterDefaultCodePage = 0,  // ICU's default converter
  kConverterUTF8 = 1,
  kConverterPrimaryCodePage = 2,    // catalogue slot 570, shared
  kConverterSecondaryCodePage = 3,  // catalogue slot 573, shared
  kConverterEncode = 4,             // the obfuscated form, header value 1
};

// Null for a type outside 0 to 4.
std::unique_ptr<Converter> CreateConverter(int32_t type);

}  // namespace Processor
