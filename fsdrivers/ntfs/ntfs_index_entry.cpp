#include "fsdrivers/ntfs/ntfs_index_entry.h"

#include <algorithm>
#include <cstring>

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

// The names compared one unit at a time over the shorter length; unit(name, i) reads unit i.
template <class UnitA, class UnitB>
int CompareUnits(const std::vector<char16_t>& upcase, uint32_t a_units, uint32_t b_units,
                 bool exact, UnitA unit_a, UnitB unit_b) {
  const auto fold = [&](char16_t u) { return !exact && u < upcase.size() ? upcase[u] : u; };
  const uint32_t common = std::min(a_units, b_units);
  for (uint32_t i = 0; i < common; ++i) {
    const char16_t raw_a = unit_a(i);
    const char16_t raw_b = unit_b(i);
    // Names in one folder share long prefixes: equal units need no folding.
    if (raw_a == raw_b) continue;
    const char16_t x = fold(raw_a);
    const char16_t y = fold(raw_b);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a_units == b_units) return 0;
  return a_units < b_units ? -1 : 1;
}

}  // namespace

std::u16string KeyName(const uint8_t* key) {
  std::u16string name(KeyNameUnits(key), u'\0');
  for (size_t i = 0; i < name.size(); ++i) {
    name[i] = static_cast<char16_t>(U16(key, static_cast<uint32_t>(kKeyNameOffset + 2 * i)));
  }
  return name;
}

std::vector<uint8_t> MakeEntry(uint64_t reference, const uint8_t* key, uint32_t key_length) {
  const uint16_t length = EntryLengthForKey(key_length);
  std::vector<uint8_t> entry(length, 0);
  Put64(entry.data(), kEntryReference, reference);
  Put16(entry.data(), kEntryLength, length);
  Put16(entry.data(), kEntryKeyLength, static_cast<uint16_t>(key_length));
  std::memcpy(entry.data() + kEntryKey, key, std::min<uint32_t>(key_length, length - kEntryKey));
  return entry;
}

std::vector<uint8_t> MakeSearchKey(std::u16string_view name) {
  const auto units = static_cast<uint32_t>(std::min<size_t>(name.size(), 255));
  std::vector<uint8_t> key(kKeyNameOffset + 2 * units, 0);
  key[kNameLength] = static_cast<uint8_t>(units);
  for (uint32_t i = 0; i < units; ++i) Put16(key.data(), kKeyNameOffset + 2 * i, name[i]);
  return key;
}

int CompareNames(const std::vector<char16_t>& upcase, std::u16string_view a, std::u16string_view b,
                 bool exact) {
  return CompareUnits(
      upcase, static_cast<uint32_t>(a.size()), static_cast<uint32_t>(b.size()), exact,
      [&](uint32_t i) { return a[i]; }, [&](uint32_t i) { return b[i]; });
}

int CompareNames(const std::vector<char16_t>& upcase, const uint8_t* a, uint32_t a_units,
                 const uint8_t* b, uint32_t b_units, bool exact) {
  return CompareUnits(
      upcase, a_units, b_units, exact,
      [&](uint32_t i) { return static_cast<char16_t>(U16(a, 2 * i)); },
      [&](uint32_t i) { return static_cast<char16_t>(U16(b, 2 * i)); });
}

}  // namespace ntfs
