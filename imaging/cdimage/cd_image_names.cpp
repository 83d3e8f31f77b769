#include "imaging/cdimage/cd_image_names.h"

namespace backupmedia {

namespace {

bool IsSeparator(char16_t unit) { return unit == u'/' || unit == u'\\'; }

char16_t UpperAscii(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? char16_t(unit - u'a' + u'A') : unit;
}

std::optional<std::u16string> CleanComponent(std::u16string_view component) {
  while (!component.empty() && (component.back() == u' ' || component.back() == u'.'))
    component.remove_suffix(1);
  if (component.empty() || component.size() > kCDMaxNameUnits) return std::nullopt;
  for (char16_t unit : component)
    if (!IsCDNameUnit(unit)) return std::nullopt;
  return std::u16string(component);
}

}  // namespace

bool IsCDNameUnit(char16_t unit) {
  if (unit < 32) return false;
  return std::u16string_view(u"\"*/:;<>?\\|").find(unit) == std::u16string_view::npos;
}

std::optional<std::vector<std::u16string>> SplitCDImagePath(std::u16string_view path) {
  if (!path.empty() && IsSeparator(path.back())) return std::nullopt;
  std::vector<std::u16string> components;
  size_t at = 0;
  while (at < path.size()) {
    if (IsSeparator(path[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    auto component = CleanComponent(path.substr(at, end - at));
    if (!component) return std::nullopt;
    components.push_back(std::move(*component));
    at = end;
  }
  if (components.empty()) return std::nullopt;
  return components;
}

bool SameCDName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

std::u16string CDNameKey(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& unit : key) unit = UpperAscii(unit);
  return key;
}

}  // namespace backupmedia
