#include "core/unique_identifier.h"

#include <cstdint>

#include "core/random_bytes.h"

namespace Processor {

bool GenerateIdentifier(String& out) {
  uint8_t bytes[16];
  if (!ReadRandomBytes(bytes, sizeof bytes)) return false;
  static const char16_t kDigits[] = u"0123456789abcdef";
  String text;
  for (size_t i = 0; i < sizeof bytes; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.append(char16_t(u'-'));
    text.append(kDigits[bytes[i] >> 4]);
    text.append(kDigits[bytes[i] & 0xF]);
  }
  out = text;
  return true;
}

}  // namespace Processor
