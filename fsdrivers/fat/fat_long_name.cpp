#include "fsdrivers/fat/fat_long_name.h"

#include <unicode/unistr.h>

#include "files/name_converter.h"

namespace {

bool DiffersFromUpper(const std::u16string& part) {
  icu::UnicodeString text(part.data(), int32_t(part.size()));
  icu::UnicodeString upper = text;
  UpcaseName(upper);
  return upper != text;
}

}  // namespace

std::vector<DirEntryBytes> BuildLongNameEntries(const std::u16string& name, uint8_t checksum) {
  const uint32_t count = LongEntryCount(name.size());
  std::u16string padded = name;
  if (padded.size() % fat_entry::kCharsPerLongEntry != 0) padded.push_back(u'\0');
  padded.resize(size_t(count) * fat_entry::kCharsPerLongEntry, u'\xFFFF');
  std::vector<DirEntryBytes> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t order = count - i;
    DirEntryBytes& entry = entries[i];
    entry.fill(0);
    entry[fat_entry::kOrder] = uint8_t(order | (i == 0 ? fat_entry::kLastLongEntry : 0));
    entry[fat_entry::kAttributes] = fat_entry::kLongName;
    entry[fat_entry::kChecksum] = checksum;
    const char16_t* chars = padded.data() + (order - 1) * fat_entry::kCharsPerLongEntry;
    for (uint32_t c = 0; c < fat_entry::kCharsPerLongEntry; ++c)
      fat_entry::Store16(entry.data(), fat_entry::kLongCharOffsets[c], chars[c]);
  }
  return entries;
}

bool IsLongEntryOf(const uint8_t* entry, uint32_t order, uint8_t checksum) {
  return fat_entry::IsLongName(entry) && fat_entry::Load16(entry, fat_entry::kClusterLow) == 0 &&
         uint32_t(entry[fat_entry::kOrder] & ~fat_entry::kLastLongEntry) == order &&
         entry[fat_entry::kChecksum] == checksum;
}

bool AppendLongChars(const uint8_t* entry, std::u16string& name) {
  for (uint8_t offset : fat_entry::kLongCharOffsets) {
    const char16_t c = fat_entry::Load16(entry, offset);
    if (c == 0) return false;
    name.push_back(c);
  }
  return true;
}

uint8_t CaseFlagsOf(const std::u16string& long_name) {
  const size_t dot = long_name.find(u'.');
  uint8_t flags = 0;
  if (dot != std::u16string::npos && DiffersFromUpper(long_name.substr(dot + 1)))
    flags |= fat_entry::kLowerExtension;
  if (DiffersFromUpper(long_name.substr(0, dot))) flags |= fat_entry::kLowerName;
  return flags;
}
