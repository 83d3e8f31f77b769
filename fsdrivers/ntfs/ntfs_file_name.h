#pragma once
// The $FILE_NAME value as both the file record and the directory index keep it: the key of an
// index entry. Helpers to read its fields, build new keys and entries, and check the names that
// callers hand the driver.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fsdrivers/ntfs/ntfs_index_entry.h"
#include "fsproc/ntfs/ntfs_fields.h"

namespace ntfs {

// Key fields beside the ones the processor shares (parent, sizes, flags, name).
inline constexpr uint32_t kNameCreationTime = 8;
inline constexpr uint32_t kNameModificationTime = 16;
inline constexpr uint32_t kNameChangeTime = 24;
inline constexpr uint32_t kNameAccessTime = 32;
inline constexpr uint32_t kNameReparse = 60;

inline constexpr uint8_t kNamespacePosix = 0;
inline constexpr uint8_t kNamespaceWin32 = 1;
inline constexpr uint8_t kNamespaceWin32AndDos = 3;

// The attribute flag of a directory, and the flags a caller may set.
inline constexpr uint32_t kDirectoryAttribute = 0x10000000;
inline constexpr uint32_t kSettableAttributes = 0x3127;
// Names are counted in a byte.
inline constexpr size_t kMaxNameUnits = 255;

inline uint32_t KeyLength(size_t units) {
  return static_cast<uint32_t>(resizer::ntfs_fields::kNameText + 2 * units);
}
inline uint32_t KeyAttributes(const uint8_t* key) {
  return resizer::ntfs_fields::U32(key, resizer::ntfs_fields::kNameFileAttributes);
}
inline bool KeyIsDirectory(const uint8_t* key) {
  return (KeyAttributes(key) & kDirectoryAttribute) != 0;
}
// The first 66 bytes of prefix (zeros when null), then the name with its length and name space.
std::vector<uint8_t> MakeKey(const uint8_t* prefix, std::u16string_view name, uint8_t name_space);

// 10 for a name the index cannot hold or a path could not reach: empty, longer than 255 units,
// or holding NUL, '/' or '\'.
void CheckName(std::u16string_view name);
// 10 unless the name is a valid 8.3 name: one to eight characters, optionally a dot and one to
// three more, upper case, from the characters DOS allows.
void CheckShortName(std::u16string_view name);
// The caller's zero-terminated name (null as empty), checked.
std::u16string_view CheckedName(const char16_t* name);

}  // namespace ntfs
