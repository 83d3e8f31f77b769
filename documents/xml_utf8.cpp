#include "documents/xml_utf8.h"

#include <unicode/utf16.h>

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

struct SequenceRule {
  int length;          // bytes in the sequence, 0 when the lead byte is refused
  uint8_t second_low;  // allowed range of the second byte
  uint8_t second_high;
};

// The second-byte ranges exclude overlong forms, surrogates and code points above U+10FFFF.
SequenceRule RuleForLead(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

bool InRange(uint8_t byte, uint8_t low, uint8_t high) { return byte >= low && byte <= high; }

// After EF BF only up to BD: U+FFFE and U+FFFF are not characters.
uint8_t ThirdByteHigh(uint8_t lead, uint8_t second) {
  return lead == 0xEF && second == 0xBF ? 0xBD : 0xBF;
}

void AppendUtf8(std::string& out, UChar32 code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool DecodeXMLUtf8(const uint8_t* bytes, size_t length, Processor::String& out, size_t& offending) {
  size_t at = 0;
  while (at < length) {
    uint8_t lead = bytes[at];
    if (lead < 0x80) {
      out.append(char16_t(lead));
      ++at;
      continue;
    }
    SequenceRule rule = RuleForLead(lead);
    if (rule.length == 0) {
      offending = at;
      return false;
    }
    UChar32 code = lead & (0xFF >> (rule.length + 1));
    for (int index = 1; index < rule.length; ++index) {
      size_t position = at + size_t(index);
      uint8_t low = index == 1 ? rule.second_low : 0x80;
      uint8_t high = index == 1   ? rule.second_high
                     : index == 2 ? ThirdByteHigh(lead, bytes[at + 1])
                                  : 0xBF;
      if (position >= length || !InRange(bytes[position], low, high)) {
        offending = position;
        return false;
      }
      code = code << 6 | (bytes[position] & 0x3F);
    }
    out.append(code);
    at += size_t(rule.length);
  }
  return true;
}

int32_t AppendXMLUtf8(std::string& out, const Processor::String& text, int32_t at) {
  char16_t unit = text[at];
  if (U16_IS_LEAD(unit) && at + 1 < text.length() && U16_IS_TRAIL(text[at + 1])) {
    AppendUtf8(out, U16_GET_SUPPLEMENTARY(unit, text[at + 1]));
    return 2;
  }
  bool unreadable = U16_IS_SURROGATE(unit) || unit == 0 || unit == 0xFFFE || unit == 0xFFFF;
  AppendUtf8(out, unreadable ? kReplacement : UChar32(unit));
  return 1;
}
