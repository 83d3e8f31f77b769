#pragma once
// The folder that a merge gives the second volume in the first volume's root: its name cleaned
// of what FAT names cannot hold, made unique among the root's entries, and written as long-name
// entries and a short entry. Names are UTF-16, as the caller passes them.

#include <cstdint>
#include <string>

namespace resizer::fat {

inline constexpr size_t kMaxFolderName = 255;

// Control characters and "*/:<>?\| become underscores, the name is cut to 255 characters and
// loses its trailing spaces and dots; nothing left is "_". A null name (measuring only) is empty.
std::u16string SanitiseFolderName(const char16_t* name);

// Root entries the folder needs at most: its long-name entries and the short entry, for the
// name with a " (n)" suffix whose n cannot exceed rootEntries. An empty name counts as 255
// characters.
uint32_t FolderEntryGrowth(size_t nameLength, uint32_t rootEntries);

// The name with " (2)", " (3)" ... appended (the name cut so that it stays within 255
// characters) until no long or short name of the count entries matches it, ignoring case.
std::u16string UniqueFolderName(const std::u16string& name, const uint8_t* entries, uint32_t count);

// The 11-byte short name of name, with a numeric tail "~n" where the name does not fit 8.3 as
// it is, unique among the entries. Returns whether a long name is needed as well.
bool MakeShortName(const std::u16string& name, const uint8_t* entries, uint32_t count,
                   uint8_t* shortName);

// Writes the folder's long-name entries and short entry (directory, first cluster cluster,
// timestamp as every date and time) into the first free entries after the last used one:
// "Internal error: no space in root directory" when too few are left.
void InsertFolderEntry(uint8_t* entries, uint32_t count, const std::u16string& name,
                       uint32_t cluster, uint32_t timestamp);

}  // namespace resizer::fat
