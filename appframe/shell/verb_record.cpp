#include "appframe/shell/verb_record.h"

FXUnicodeString fxvwidenbytes(const std::string& bytes) {
  std::u16string units(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) units[i] = char16_t(uint8_t(bytes[i]));
  return FXUnicodeString::fromUtf16N(units.data(), int32_t(units.size()));
}

FXVVerbRecord::FXVVerbRecord(const std::string& name, int32_t id) : verb(name), id(id) {
  setProperty("verb", name);
  setProperty("id", std::to_string(id));
}

FXUnicodeString FXVVerbRecord::getProperty(const std::string& name,
                                           const FXUnicodeString& fallback) const {
  auto found = properties.find(name);
  return found == properties.end() ? fallback : found->second;
}

std::string FXVVerbRecord::getPropertyString(const std::string& name,
                                             const std::string& fallback) const {
  auto found = properties.find(name);
  if (found == properties.end()) return fallback;
  const FXUnicodeString& value = found->second;
  std::string bytes(size_t(value.length()), '\0');
  for (int32_t i = 0; i < value.length(); ++i) bytes[size_t(i)] = char(value.unitAt(i) & 0xff);
  return bytes;
}

void FXVVerbRecord::setProperty(const std::string& name, const std::string& value) {
  properties[name] = fxvwidenbytes(value);
}

void FXVVerbRecord::setProperty(const std::string& name, const FXUnicodeString& value) {
  properties[name] = value;
}
