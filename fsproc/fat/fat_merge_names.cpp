#include "fsproc/fat/fat_merge_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/upper_case.h"

namespace resizer::fat {

namespace {

const char kNoSpaceInRoot[] = "\001Internal error: no space in root directory";

constexpr uint32_t kLongNameUnits = 13;
// Where a long-name entry keeps its 13 units: 5 from byte 1, 6 from byte 14, 2 from byte 28.
constexpr std::array<uint32_t, kLongNameUnits> kUnitOffsets{1,  3,  5,  7,  9,  14, 16,
                                                            18, 20, 22, 24, 28, 30};

bool IsForbidden(char16_t c) {
  return (c >= 1 && c <= 31) ||
         std::u16string_view(u"\"*/:<>?\\|").find(c) != std::u16string_view::npos;
}

void TrimTrailingSpacesAndDots(std::u16string& name) {
  while (!name.empty() && (name.back() == u' ' || name.back() == u'.')) name.pop_back();
}

const std::array<uint16_t, 65536>& UpcaseTable() {
  static const auto table = [] {
    auto built = std::make_unique<std::array<uint16_t, 65536>>();
    BuildUpcaseTable(*built);
    return built;
  }();
  return *table;
}

std::u16string Upcased(std::u16string_view name) {
  const auto& table = UpcaseTable();
  std::u16string upper(name);
  for (char16_t& c : upper) c = static_cast<char16_t>(table[c]);
  return upper;
}

const uint8_t* Entry(const uint8_t* entries, uint32_t index) {
  return entries + size_t{index} * kEntryBytes;
}

bool IsLongNameEntry(const uint8_t* entry) { return entry[kAttributeOffset] == kAttributeLongName; }

// "BASE.EXT" of an 11-byte short name, or "BASE" when the extension is blank.
std::u16string ShortNameText(const uint8_t* name) {
  std::u16string base(name, name + 8);
  std::u16string extension(name + 8, name + 11);
  while (!base.empty() && base.back() == u' ') base.pop_back();
  while (!extension.empty() && extension.back() == u' ') extension.pop_back();
  return extension.empty() ? base : base + u'.' + extension;
}

// The long name carried by the long-name entries right before entries[index], if any.
std::u16string LongNameBefore(const uint8_t* entries, uint32_t index) {
  std::u16string name;
  for (uint32_t k = 1; k <= kMaxLongNameEntries && k <= index; ++k) {
    const uint8_t* entry = Entry(entries, index - k);
    if (!IsLongNameEntry(entry) || entry[0] == kDeletedEntry) break;
    for (uint32_t offset : kUnitOffsets) {
      const auto unit = Processor::LoadLe<uint16_t>(entry + offset);
      if (unit == 0) return name;
      if (unit != 0xFFFF) name.push_back(static_cast<char16_t>(unit));
    }
    if (entry[0] & kLongNameLastFlag) break;
  }
  return name;
}

// The upper-cased long and short names of the used, non-label entries.
std::vector<std::u16string> TakenNames(const uint8_t* entries, uint32_t count) {
  std::vector<std::u16string> taken;
  for (uint32_t i = 0; i < count && Entry(entries, i)[0] != kEndOfDirectory; ++i) {
    const uint8_t* entry = Entry(entries, i);
    if (entry[0] == kDeletedEntry || IsLongNameEntry(entry)) continue;
    if (entry[kAttributeOffset] & kAttributeVolumeLabel) continue;
    taken.push_back(Upcased(ShortNameText(entry + kNameOffset)));
    const std::u16string longName = LongNameBefore(entries, i);
    if (!longName.empty()) taken.push_back(Upcased(longName));
  }
  return taken;
}

bool ShortNameTaken(const uint8_t* name, const uint8_t* entries, uint32_t count) {
  for (uint32_t i = 0; i < count && Entry(entries, i)[0] != kEndOfDirectory; ++i) {
    const uint8_t* entry = Entry(entries, i);
    if (entry[0] == kDeletedEntry || IsLongNameEntry(entry)) continue;
    if (std::memcmp(entry + kNameOffset, name, 11) == 0) return true;
  }
  return false;
}

// One part of a short name: characters a short name cannot hold become '_', blanks and dots go,
// lower case is raised; lost is set when anything but the case changed.
std::string ShortPart(std::u16string_view part, size_t limit, bool& lost, bool& lower) {
  std::string out;
  for (char16_t c : part) {
    if (c == u' ' || c == u'.') {
      lost = true;
      continue;
    }
    char shortChar;
    if (c > 127 || std::u16string_view(u"+,;=[]").find(c) != std::u16string_view::npos) {
      shortChar = '_';
      lost = true;
    } else if (c >= u'a' && c <= u'z') {
      shortChar = static_cast<char>(c - u'a' + u'A');
      lower = true;
    } else {
      shortChar = static_cast<char>(c);
    }
    if (out.size() == limit) {
      lost = true;
      continue;
    }
    out.push_back(shortChar);
  }
  return out;
}

void WriteLongNameEntry(uint8_t* entry, const std::u16string& name, uint32_t part, bool last,
                        uint8_t checksum) {
  std::memset(entry, 0, kEntryBytes);
  entry[0] = static_cast<uint8_t>((part + 1) | (last ? kLongNameLastFlag : 0));
  entry[kAttributeOffset] = kAttributeLongName;
  entry[kLongNameChecksumOffset] = checksum;
  for (uint32_t i = 0; i < kLongNameUnits; ++i) {
    const size_t at = size_t{part} * kLongNameUnits + i;
    const uint16_t unit = at < name.size() ? name[at] : at == name.size() ? 0 : 0xFFFF;
    Processor::StoreLe<uint16_t>(entry + kUnitOffsets[i], unit);
  }
}

}  // namespace

std::u16string SanitiseFolderName(const char16_t* name) {
  if (!name) return {};
  std::u16string clean;
  for (; *name && clean.size() < kMaxFolderName; ++name) {
    clean.push_back(IsForbidden(*name) ? u'_' : *name);
  }
  TrimTrailingSpacesAndDots(clean);
  return clean.empty() ? u"_" : clean;
}

uint32_t FolderEntryGrowth(size_t nameLength, uint32_t rootEntries) {
  const size_t length = nameLength == 0 ? kMaxFolderName : nameLength;
  const size_t m = length + 3 + std::to_string(rootEntries).size();
  return m < 256 ? static_cast<uint32_t>((m + 25) / 13) : 21;
}

std::u16string UniqueFolderName(const std::u16string& name, const uint8_t* entries,
                                uint32_t count) {
  const std::vector<std::u16string> taken = TakenNames(entries, count);
  const auto clashes = [&](const std::u16string& candidate) {
    return std::find(taken.begin(), taken.end(), Upcased(candidate)) != taken.end();
  };
  std::u16string candidate = name;
  for (uint32_t n = 2; clashes(candidate); ++n) {
    const std::string digits = " (" + std::to_string(n) + ")";
    const std::u16string suffix(digits.begin(), digits.end());
    std::u16string stem = name.substr(0, kMaxFolderName - suffix.size());
    TrimTrailingSpacesAndDots(stem);
    candidate = (stem.empty() ? u"_" : stem) + suffix;
  }
  return candidate;
}

bool MakeShortName(const std::u16string& name, const uint8_t* entries, uint32_t count,
                   uint8_t* shortName) {
  // The extension starts after the last dot that has something other than a blank or a dot
  // before it.
  size_t dot = std::u16string::npos;
  for (size_t i = name.size(); i-- > 1;) {
    if (name[i] == u'.' && name[i - 1] != u' ' && name[i - 1] != u'.') {
      dot = i;
      break;
    }
  }
  const std::u16string_view view(name);
  bool lost = false;
  bool lower = false;
  std::string base = ShortPart(view.substr(0, dot), 8, lost, lower);
  const std::string extension =
      dot == std::u16string::npos ? "" : ShortPart(view.substr(dot + 1), 3, lost, lower);
  if (base.empty()) base.push_back('_');
  const auto fill = [&](const std::string& stem) {
    std::memset(shortName, ' ', 11);
    std::memcpy(shortName, stem.data(), stem.size());
    std::memcpy(shortName + 8, extension.data(), extension.size());
  };
  fill(base);
  if (!lost) return lower;
  for (uint32_t n = 1;; ++n) {
    std::string tail(1, '~');
    tail += std::to_string(n);
    const size_t at = std::min(8 - tail.size(), base.size());
    fill(base.substr(0, at) + tail);
    if (!ShortNameTaken(shortName, entries, count)) return true;
  }
}

void InsertFolderEntry(uint8_t* entries, uint32_t count, const std::u16string& name,
                       uint32_t cluster, uint32_t timestamp) {
  uint8_t shortName[11];
  const bool needsLongName = MakeShortName(name, entries, count, shortName);
  const auto longEntries =
      needsLongName ? static_cast<uint32_t>((name.size() + kLongNameUnits - 1) / kLongNameUnits)
                    : 0;
  uint32_t used = 0;
  while (used < count && Entry(entries, used)[0] != kEndOfDirectory) ++used;
  if (count - used < longEntries + 1) throw Error(kNoSpaceInRoot);
  const uint8_t checksum = ShortNameChecksum(shortName);
  uint8_t* slot = entries + size_t{used} * kEntryBytes;
  for (uint32_t part = longEntries; part-- > 0; slot += kEntryBytes) {
    WriteLongNameEntry(slot, name, part, part + 1 == longEntries, checksum);
  }
  std::memset(slot, 0, kEntryBytes);
  std::memcpy(slot + kNameOffset, shortName, 11);
  slot[kAttributeOffset] = kAttributeDirectory;
  StampEntry(slot, timestamp);
  Processor::StoreLe<uint16_t>(slot + kClusterHighOffset, static_cast<uint16_t>(cluster >> 16));
  Processor::StoreLe<uint16_t>(slot + kClusterLowOffset, static_cast<uint16_t>(cluster & 0xFFFF));
}

}  // namespace resizer::fat
