// The attribute readers of XMLNode: 8-bit and text values, numbers through the default locale's
// number format, and comma-separated flag lists.
#include <cmath>
#include <cstring>
#include <limits>

#include <unicode/locid.h>

#include "core/number_format.h"
#include "documents/xml_node.h"

namespace {

// Made once per thread and again when the default locale changes: building an ICU format costs
// far more than one parse.
const Processor::NumberFormat& DefaultLocaleFormat() {
  thread_local std::string locale_name;
  thread_local std::unique_ptr<Processor::NumberFormat> format;
  const char* current = icu::Locale::getDefault().getName();
  if (!format || locale_name != current) {
    format = Processor::CreateNumberFormat(0);
    locale_name = current;
  }
  return *format;
}

// Whole part of the parsed value, held inside the target type's range (fractions are cut).
template <typename T>
T ToInteger(double value) {
  if (!std::isfinite(value)) return 0;
  value = std::trunc(value);
  if (value <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (value >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

double ParseNumber(const Processor::String& text) {
  return DefaultLocaleFormat().Parse(text, nullptr);
}

void AppendLowBytes(std::string& out, const Processor::String& text) {
  out.reserve(out.size() + size_t(text.length()));
  for (int32_t i = 0; i < text.length(); ++i) out.push_back(static_cast<char>(text.charAt(i)));
}

// The table's value for one entry, spaces already removed; 0 when the table lacks it.
uint32_t LookUpName(const XMLEnumName* table, const std::string& entry) {
  for (; table != nullptr && table->name != nullptr; ++table) {
    if (entry == table->name) return table->value;
  }
  return 0;
}

}  // namespace

XMLNode* XMLNode::FindChildByAttribute(std::string_view child_name, const std::string& attribute,
                                       const Processor::String& value) const {
  for (const auto& child : children) {
    if (child->name != child_name) continue;
    auto found = child->attributes.find(attribute);
    if (found != child->attributes.end() && found->second == value) return child.get();
  }
  return nullptr;
}

std::string XMLNode::GetAttribute(const std::string& attribute, std::string_view fallback) const {
  auto found = attributes.find(attribute);
  if (found == attributes.end()) return std::string(fallback);
  std::string bytes;
  AppendLowBytes(bytes, found->second);
  return bytes;
}

Processor::String XMLNode::GetAttributeText(const std::string& attribute,
                                            const Processor::String& fallback) const {
  auto found = attributes.find(attribute);
  return found == attributes.end() ? fallback : found->second;
}

uint32_t XMLNode::GetAttributeUnsigned(const std::string& attribute, uint32_t fallback) const {
  auto found = attributes.find(attribute);
  if (found == attributes.end()) return fallback;
  const double value = ParseNumber(found->second);
  // A negative value wraps as the unsigned reading of its 32-bit form would.
  if (value < 0) return static_cast<uint32_t>(ToInteger<int32_t>(value));
  return ToInteger<uint32_t>(value);
}

int32_t XMLNode::GetAttributeInt(const std::string& attribute, int32_t fallback) const {
  auto found = attributes.find(attribute);
  if (found == attributes.end()) return fallback;
  return ToInteger<int32_t>(ParseNumber(found->second));
}

uint32_t XMLNode::GetAttributeEnum(const std::string& attribute, const XMLEnumName* table,
                                   uint32_t fallback) const {
  auto found = attributes.find(attribute);
  if (found == attributes.end()) return fallback;
  std::string list;
  AppendLowBytes(list, found->second);
  uint32_t value = 0;
  size_t start = 0;
  while (start < list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (comma == start) break;
    std::string entry = list.substr(start, comma - start);
    std::erase(entry, ' ');
    value |= LookUpName(table, entry);
    start = comma + 1;
  }
  return value;
}
