#pragma once
// Index entries of a "$I30" directory index and their $FILE_NAME keys: the field readers, the
// entries and search keys the driver makes, and the name collation of the index. Entries are
// byte images in little-endian order; the readers assume the caller has checked that the entry
// lies inside its node.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fsproc/ntfs/ntfs_fields.h"

namespace ntfs {

// The 16-byte end entry of a leaf node and the 24-byte one that points at a subnode.
inline constexpr uint32_t kEndEntryLength = 16;
inline constexpr uint32_t kEndEntryWithSubnodeLength = 24;
// A $FILE_NAME key holds the name's units from this offset.
inline constexpr uint32_t kKeyNameOffset = resizer::ntfs_fields::kNameText;

inline uint64_t EntryReference(const uint8_t* entry) {
  return resizer::ntfs_fields::U64(entry, resizer::ntfs_fields::kEntryReference);
}
inline uint16_t EntryLength(const uint8_t* entry) {
  return resizer::ntfs_fields::U16(entry, resizer::ntfs_fields::kEntryLength);
}
inline uint16_t EntryKeyLength(const uint8_t* entry) {
  return resizer::ntfs_fields::U16(entry, resizer::ntfs_fields::kEntryKeyLength);
}
inline uint32_t EntryFlags(const uint8_t* entry) {
  return resizer::ntfs_fields::U32(entry, resizer::ntfs_fields::kEntryFlags);
}
inline bool HasSubnode(const uint8_t* entry) {
  return (EntryFlags(entry) & resizer::ntfs_fields::kEntrySubnode) != 0;
}
inline bool IsEndEntry(const uint8_t* entry) {
  return (EntryFlags(entry) & resizer::ntfs_fields::kEntryLast) != 0;
}
// The $FILE_NAME value of a keyed entry.
inline const uint8_t* EntryKey(const uint8_t* entry) {
  return entry + resizer::ntfs_fields::kEntryKey;
}
inline uint8_t* EntryKey(uint8_t* entry) { return entry + resizer::ntfs_fields::kEntryKey; }
// The subnode VCN in an entry's last 8 bytes; only for an entry with a subnode.
inline uint64_t SubnodeVcn(const uint8_t* entry) {
  return resizer::ntfs_fields::U64(entry, EntryLength(entry) - 8u);
}
inline void SetSubnodeVcn(uint8_t* entry, uint64_t vcn) {
  resizer::ntfs_fields::Put64(entry, EntryLength(entry) - 8u, vcn);
}

// The name of a $FILE_NAME key.
inline uint8_t KeyNameUnits(const uint8_t* key) { return key[resizer::ntfs_fields::kNameLength]; }
inline uint8_t KeyNamespace(const uint8_t* key) {
  return key[resizer::ntfs_fields::kNameNamespace];
}
inline uint64_t KeyParent(const uint8_t* key) {
  return resizer::ntfs_fields::U64(key, resizer::ntfs_fields::kNameParent);
}
std::u16string KeyName(const uint8_t* key);

// The length of an entry the driver makes for a key of key_length bytes: the header and the
// key rounded up to 8, in 16 bits.
inline uint16_t EntryLengthForKey(uint32_t key_length) {
  return static_cast<uint16_t>((key_length + 23) & ~7u);
}
// A keyed entry without subnode: the file reference, the key, flags 0.
std::vector<uint8_t> MakeEntry(uint64_t reference, const uint8_t* key, uint32_t key_length);
// A search key: 66 zero bytes with the name length set, then the name (at most 255 units).
std::vector<uint8_t> MakeSearchKey(std::u16string_view name);

// Compares two names unit by unit, through the upcase table unless exact: -1, 0 or +1; a name
// that is a prefix of the other is the smaller.
int CompareNames(const std::vector<char16_t>& upcase, std::u16string_view a, std::u16string_view b,
                 bool exact);
// The same over names stored as little-endian UTF-16 units.
int CompareNames(const std::vector<char16_t>& upcase, const uint8_t* a, uint32_t a_units,
                 const uint8_t* b, uint32_t b_units, bool exact);

}  // namespace ntfs
