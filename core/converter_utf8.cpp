#include "core/converter_utf8.h"

namespace Processor {
namespace {

// Continuation bytes that follow a lead byte, or 0 for a byte that stands alone.
int32_t ContinuationCount(uint8_t lead) {
  if (lead < 0xC0 || lead > 0xF4) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  return 3;
}

// Decodes the sequence at bytes[position] and moves position past it. Continuation bytes are
// taken unchecked, as the stored texts may hold overlong or stray forms.
char16_t DecodeOne(const char* bytes, int32_t byte_count, int32_t& position) {
  const uint8_t lead = static_cast<uint8_t>(bytes[position++]);
  const int32_t follow = ContinuationCount(lead);
  if (follow == 0 || byte_count - position < follow) return lead;
  uint32_t value = lead & (0x3F >> follow);
  for (int32_t i = 0; i < follow; ++i) {
    value = value << 6 | (static_cast<uint8_t>(bytes[position++]) & 0x3F);
  }
  return char16_t(value & 0xFFFF);
}

int32_t SequenceLength(char16_t unit) {
  if (unit < 0x80) return 1;
  if (unit < 0x800) return 2;
  return 3;
}

}  // namespace

int32_t ConverterUTF8::EncodedSize(int32_t unit_count) { return 4 * unit_count; }

int32_t ConverterUTF8::EncodedSizeOf(const String& text) { return EncodedSize(text.length()); }

int32_t ConverterUTF8::Decode(char16_t* out, int32_t room, const char* bytes, int32_t byte_count) {
  int32_t written = 0;
  int32_t position = 0;
  while (written < room && position < byte_count) {
    out[written++] = DecodeOne(bytes, byte_count, position);
  }
  return written;
}

int32_t ConverterUTF8::DecodeToString(String& out, const char* bytes, int32_t byte_count) {
  int32_t position = 0;
  while (position < byte_count) out.append(DecodeOne(bytes, byte_count, position));
  return out.length();
}

int32_t ConverterUTF8::Encode(char* out, int32_t room, const char16_t* units, int32_t unit_count) {
  int32_t written = 0;
  for (int32_t i = 0; i < unit_count; ++i) {
    const char16_t unit = units[i];
    const int32_t length = SequenceLength(unit);
    if (room - written < length) break;
    if (length == 1) {
      out[written++] = static_cast<char>(unit);
    } else if (length == 2) {
      out[written++] = static_cast<char>(0xC0 | unit >> 6);
      out[written++] = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      out[written++] = static_cast<char>(0xE0 | unit >> 12);
      out[written++] = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
      out[written++] = static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return written;
}

int32_t ConverterUTF8::EncodeString(char* out, int32_t room, const String& text) {
  return Encode(out, room, text.getBuffer(), text.length());
}

}  // namespace Processor
