#include "fsdrivers/ntfs/ntfs_headers.h"

#include "fsdrivers/ntfs/ntfs_driver.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

std::u16string ReadName(const uint8_t* text, uint32_t units) {
  std::u16string name(units, u'\0');
  for (uint32_t i = 0; i < units; ++i) name[i] = static_cast<char16_t>(U16(text, 2 * i));
  return name;
}

std::u16string HeaderName(const uint8_t* header) {
  return ReadName(header + U16(header, kAttrNameOffset), header[kAttrNameLength]);
}

bool HeaderNameIs(const uint8_t* header, std::u16string_view name) {
  if (header[kAttrNameLength] != name.size()) return false;
  const uint8_t* text = header + U16(header, kAttrNameOffset);
  for (size_t i = 0; i < name.size(); ++i) {
    if (U16(text, static_cast<uint32_t>(2 * i)) != name[i]) return false;
  }
  return true;
}

int CompareNames(const NTFSDriver& volume, std::u16string_view a, std::u16string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char16_t x = volume.Upcase(a[i]);
    const char16_t y = volume.Upcase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int exact = a.compare(b);
  return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

bool NamesEqualUpcased(const NTFSDriver& volume, std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (volume.Upcase(a[i]) != volume.Upcase(b[i])) return false;
  }
  return true;
}

}  // namespace ntfs
