// The writer of the settings text format. Every written byte is the unit of the same value, as
// the reader takes it back: values are escaped to ASCII, names are written unit by unit.

#include <string>

#include "toolkit/io/settings.h"
#include "toolkit/io/settings_escapes.h"

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void appendHex(FXUnicodeString& text, char16_t unit, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    text.appendChar(kHexDigits[(unit >> shift) & 15]);
}

// The letter of the unit's one-letter escape; 0 when it has none.
char escapeLetter(char16_t unit) {
  for (const FXSettingsEscape& escape : kSettingsEscapes)
    if (escape.unit == unit) return escape.letter;
  return 0;
}

// A name's bytes: each unit up to 0xFF as itself. A unit no byte can hold becomes "?", which the
// reader rejects, so that the name is dropped rather than read back as a different one.
void appendName(std::string& line, const FXUnicodeString& name) {
  for (int32_t i = 0; i < name.length(); ++i) {
    const char16_t unit = name.unitAt(i);
    line.push_back(unit <= 0xFF ? char(unit) : '?');
  }
}

}  // namespace

FXUnicodeString FXSettings::quoteValueText(const FXUnicodeString& value) {
  FXUnicodeString escaped;
  bool quoted = false;
  for (int32_t i = 0; i < value.length(); ++i) {
    const char16_t unit = value.unitAt(i);
    if (unit > 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
      escaped.appendChar(unit);
      continue;
    }
    quoted = true;
    if (unit == u' ') {
      escaped.appendChar(unit);
    } else if (const char letter = escapeLetter(unit)) {
      escaped.appendChar(u'\\').appendChar(char16_t(letter));
    } else if (unit <= 0xFF) {
      escaped.appendChar(u'\\').appendChar(u'x');
      appendHex(escaped, unit, 2);
    } else {
      escaped.appendChar(u'\\').appendChar(u'u');
      appendHex(escaped, unit, 4);
    }
  }
  if (!quoted) return escaped;
  return FXUnicodeString::concatChar(FXUnicodeString::prependChar(u'"', escaped), u'"');
}

bool FXSettings::writeLine(const std::string& line, void* handle) {
  return writeText(line.c_str(), handle) && writeNewline(handle);
}

bool FXSettings::writeTextFile(const FXUnicodeString& file) {
  void* handle = nullptr;
  bool written = true;
  for (int32_t slot = firstUsed(); slot < size(); slot = nextUsed(slot)) {
    if (handle == nullptr) {
      openForWriting(handle, file);
      if (handle == nullptr) return false;
    }
    const FXStringDict* entries = static_cast<const FXStringDict*>(data(slot));
    bool headed = false;
    for (int32_t entry = entries->firstUsed(); entry < entries->size();
         entry = entries->nextUsed(entry)) {
      if (!entries->mark(entry)) continue;
      std::string line;
      if (!headed) {
        line = "[";
        appendName(line, key(slot));
        line += "]";
        written = writeLine(line, handle) && written;
        headed = true;
        line.clear();
      }
      appendName(line, entries->key(entry));
      line += "=";
      appendName(line, quoteValueText(FXUnicodeString::fromUtf16(
                           static_cast<const char16_t*>(entries->data(entry)))));
      written = writeLine(line, handle) && written;
    }
    if (headed) written = writeLine(std::string(), handle) && written;
  }
  if (handle != nullptr) written = closeFile(handle, false) && written;
  return written;
}
