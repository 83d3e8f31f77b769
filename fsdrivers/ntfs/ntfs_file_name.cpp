#include "fsdrivers/ntfs/ntfs_file_name.h"

#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_headers.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

constexpr size_t kShortBaseUnits = 8;
constexpr size_t kShortExtensionUnits = 3;

bool IsShortNameUnit(char16_t unit) {
  if (unit >= u'A' && unit <= u'Z') return true;
  if (unit >= u'0' && unit <= u'9') return true;
  return std::u16string_view(u"!#$%&'()-@^_`{}~").find(unit) != std::u16string_view::npos;
}

bool IsShortPart(std::u16string_view part, size_t most) {
  if (part.empty() || part.size() > most) return false;
  for (char16_t unit : part) {
    if (!IsShortNameUnit(unit)) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> MakeKey(const uint8_t* prefix, std::u16string_view name, uint8_t name_space) {
  std::vector<uint8_t> key(KeyLength(name.size()), 0);
  if (prefix) std::memcpy(key.data(), prefix, kNameLength);
  key[kNameLength] = static_cast<uint8_t>(name.size());
  key[kNameNamespace] = name_space;
  for (size_t i = 0; i < name.size(); ++i) Put16(key.data(), kNameText + 2 * i, name[i]);
  return key;
}

void CheckName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxNameUnits) throw fe_cannot_create;
  if (name.find_first_of(std::u16string_view(u"\0/\\", 3)) != std::u16string_view::npos) {
    throw fe_cannot_create;
  }
}

void CheckShortName(std::u16string_view name) {
  const size_t dot = name.find(u'.');
  const std::u16string_view base = name.substr(0, dot);
  const bool valid =
      IsShortPart(base, kShortBaseUnits) &&
      (dot == std::u16string_view::npos || IsShortPart(name.substr(dot + 1), kShortExtensionUnits));
  if (!valid) throw fe_cannot_create;
}

std::u16string_view CheckedName(const char16_t* name) {
  std::u16string_view view = name ? std::u16string_view(name) : std::u16string_view();
  CheckName(view);
  return view;
}

}  // namespace ntfs
