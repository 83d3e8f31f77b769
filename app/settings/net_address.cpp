#include "app/settings/net_address.h"

#include <array>
#include <cstdint>

namespace {

bool isBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\v' ||
         unit == u'\f';
}

std::u16string_view trimmed(std::u16string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The four numbers of a dotted quad, or false.
bool dottedNumbers(std::u16string_view text, std::array<uint32_t, 4>& numbers) {
  size_t group = 0;
  size_t digits = 0;
  numbers = {};
  for (char16_t unit : text) {
    if (unit == u'.') {
      if (digits == 0 || ++group == numbers.size()) return false;
      digits = 0;
    } else if (unit >= u'0' && unit <= u'9') {
      if (++digits > 3) return false;
      numbers[group] = numbers[group] * 10 + uint32_t(unit - u'0');
      if (numbers[group] > 255) return false;
    } else {
      return false;
    }
  }
  return group == numbers.size() - 1 && digits > 0;
}

bool contiguousMask(const std::array<uint32_t, 4>& numbers) {
  uint32_t mask = 0;
  for (uint32_t number : numbers) mask = mask << 8 | number;
  // Ones then zeros: the inverted mask plus one is a power of two (or zero for all ones).
  const uint32_t hostBits = ~mask;
  return (hostBits & (hostBits + 1)) == 0;
}

bool isLabelCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

bool parseAddress(std::u16string_view text, AddressMode mode, std::string& out) {
  const std::u16string_view address = trimmed(text);
  if (address.empty()) {
    out.clear();
    return true;
  }
  std::array<uint32_t, 4> numbers;
  if (!dottedNumbers(address, numbers)) return false;
  if (mode == AddressMode::Strict && (numbers[0] < 1 || numbers[0] > 223)) return false;
  if (mode == AddressMode::Mask && !contiguousMask(numbers)) return false;
  out.assign(address.begin(), address.end());  // digits and dots only
  return true;
}

bool isDnsDomainName(std::string_view text) {
  constexpr size_t kNameLimit = 253;
  constexpr size_t kLabelLimit = 63;
  if (text.empty()) return true;
  if (text.size() > kNameLimit) return false;
  size_t label = 0;
  for (char c : text) {
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
    } else if (!isLabelCharacter(c) || ++label > kLabelLimit) {
      return false;
    }
  }
  return label > 0;
}
