#pragma once
// Long names of FAT entries: up to 255 UTF-16 characters, 13 to a long-name entry, the entries
// standing before their short entry with the highest order first.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fsdrivers/fat/fat_entry.h"

using DirEntryBytes = std::array<uint8_t, fat_entry::kSize>;

inline constexpr size_t kMaxLongName = 255;
// Long-name entries of a 255-character name.
inline constexpr uint32_t kMaxLongEntries = 20;

// The number of long-name entries a name takes.
inline uint32_t LongEntryCount(size_t length) {
  return uint32_t((length + fat_entry::kCharsPerLongEntry - 1) / fat_entry::kCharsPerLongEntry);
}

// The long-name entries of name, in the order they are stored (highest order first); the name is
// padded with one 0 character and then 0xFFFF to a whole entry.
std::vector<DirEntryBytes> BuildLongNameEntries(const std::u16string& name, uint8_t checksum);

// Whether entry is the long-name entry of the given order (without the last-entry bit) that
// belongs to a short name with checksum.
bool IsLongEntryOf(const uint8_t* entry, uint32_t order, uint8_t checksum);

// Appends the characters of one long-name entry up to its first 0; false when the 0 was met.
bool AppendLongChars(const uint8_t* entry, std::u16string& name);

// The case flags that show a long name's look through its short name: the extension (after the
// first dot) and the name part each count as lower case where they differ from their upper case.
uint8_t CaseFlagsOf(const std::u16string& long_name);
