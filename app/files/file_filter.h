#pragma once
// What a file view shows: the kind mask over entry kinds, and the name filters made from the
// lines of a file dialog's filter text such as "Archives (*.vov; *.VOV2;)". Plain values; any
// thread.

#include <cstdint>
#include <vector>

#include "toolkit/text/unicode_string.h"

// Kind mask bits; an entry kind that no bit names is always shown.
enum FileKindBits : uint32_t {
  FileKindFixedVolumes = 0x01,    // 131
  FileKindNetwork = 0x02,         // 132 network drives, 139 the whole network
  FileKindRemovable = 0x04,       // 129 floppy drives, 130 removable drives
  FileKindRecorders = 0x08,       // 134
  FileKindCdRom = 0x10,           // 133
  FileKindOtherFolders = 0x20,    // 136, 137
  FileKindPlainFiles = 0x40,      // 0
  FileKindDirectories = 0x80,     // 128
};

// Whether the mask lets an entry of that kind through.
bool fileKindShown(uint32_t kindMask, int32_t kind);

struct FileFilter {
  // The whole text the filter was made from, shown as it is.
  FXUnicodeString description;
  // The pieces between "(" and ")", split at ";", upper-cased; blanks kept, empty pieces dropped.
  std::vector<FXUnicodeString> patterns;
  // After the last "." of the first pattern that has something there, in the case written.
  FXUnicodeString defaultExtension;

  static FileFilter fromText(const FXUnicodeString& text);
  // Whether the name (any case) fits one of the patterns; a filter without patterns takes none.
  bool matches(const FXUnicodeString& name) const;
};

// One filter per non-empty line (lines end at U+000A).
std::vector<FileFilter> parseFileFilters(const FXUnicodeString& text);
