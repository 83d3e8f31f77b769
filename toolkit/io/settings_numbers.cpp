// Typed entries: numbers are kept as C-locale texts, so that a file written under one locale
// reads the same under another (a German locale's decimal comma would otherwise cut reals).

#include <locale.h>

#include "toolkit/core/wide_text.h"
#include "toolkit/io/settings.h"

namespace {

// The C locale for the calling thread while the object lives.
class CNumberLocale {
 public:
  CNumberLocale() : previous(::uselocale(cLocale())) {}
  ~CNumberLocale() { ::uselocale(previous); }
  CNumberLocale(const CNumberLocale&) = delete;
  CNumberLocale& operator=(const CNumberLocale&) = delete;

 private:
  static locale_t cLocale() {
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
  }
  locale_t previous;
};

FXUnicodeString numberText(const wchar_t* format, auto value) {
  const CNumberLocale c;
  FXUnicodeString text;
  text.formatWide(format, value);
  return text;
}

}  // namespace

int32_t FXSettings::readIntEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                                 int32_t defaultValue) const {
  const char16_t* text = entryText("readIntEntry", section, key);
  if (text == nullptr) return defaultValue;
  const CNumberLocale c;
  bool ok = false;
  const long value = FXUnicodeString::fromUtf16(text).toLong(0, &ok);
  return ok ? int32_t(value) : defaultValue;
}

uint32_t FXSettings::readUnsignedEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                                       uint32_t defaultValue) const {
  const char16_t* text = entryText("readUnsignedEntry", section, key);
  if (text == nullptr) return defaultValue;
  const CNumberLocale c;
  bool ok = false;
  const unsigned long value = FXUnicodeString::fromUtf16(text).toULong(0, &ok);
  return ok ? uint32_t(value) : defaultValue;
}

double FXSettings::readRealEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                                 double defaultValue) const {
  const char16_t* text = entryText("readRealEntry", section, key);
  if (text == nullptr) return defaultValue;
  const CNumberLocale c;
  double value = 0;
  return fxscanwide(text, L"%lf", &value) == 1 ? value : defaultValue;
}

bool FXSettings::writeIntEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                               int32_t value) {
  return storeEntry("writeIntEntry", section, key, numberText(L"%i", value));
}

bool FXSettings::writeUnsignedEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                                    uint32_t value) {
  return storeEntry("writeUnsignedEntry", section, key, numberText(L"%u", value));
}

bool FXSettings::writeRealEntry(const FXUnicodeString& section, const FXUnicodeString& key,
                                double value) {
  return storeEntry("writeRealEntry", section, key, numberText(L"%.16g", value));
}
