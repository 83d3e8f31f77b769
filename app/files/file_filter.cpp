#include "app/files/file_filter.h"

#include "toolkit/text/wildcard.h"

namespace {

// Patterns never see escapes, and their wildcards stop at "/".
constexpr uint32_t kPatternFlags = MatchPathName | MatchNoEscape;

uint32_t kindBit(int32_t kind) {
  switch (kind) {
    case 131: return FileKindFixedVolumes;
    case 132:
    case 139: return FileKindNetwork;
    case 129:
    case 130: return FileKindRemovable;
    case 134: return FileKindRecorders;
    case 133: return FileKindCdRom;
    case 136:
    case 137: return FileKindOtherFolders;
    case 0: return FileKindPlainFiles;
    case 128: return FileKindDirectories;
    default: return 0;
  }
}

// The pattern list between the first "(" and the next ")", or the end of the text.
FXUnicodeString patternList(const FXUnicodeString& text) {
  int32_t open = text.indexOfChar(u'(');
  if (open < 0) return {};
  int32_t close = text.indexOfCharFrom(u')', open + 1);
  int32_t end = close < 0 ? text.length() : close;
  return text.mid(open + 1, end - open - 1);
}

std::vector<FXUnicodeString> splitPieces(const FXUnicodeString& list) {
  std::vector<FXUnicodeString> pieces;
  int32_t start = 0;
  while (start <= list.length()) {
    int32_t end = list.indexOfCharFrom(u';', start);
    if (end < 0) end = list.length();
    if (end > start) pieces.push_back(list.mid(start, end - start));
    start = end + 1;
  }
  return pieces;
}

FXUnicodeString extensionOf(const FXUnicodeString& pattern) {
  int32_t dot = pattern.lastIndexOfChar(u'.');
  if (dot < 0) return {};
  return pattern.mid(dot + 1, pattern.length() - dot - 1);
}

}  // namespace

bool fileKindShown(uint32_t kindMask, int32_t kind) {
  uint32_t bit = kindBit(kind);
  return bit == 0 || (kindMask & bit) != 0;
}

FileFilter FileFilter::fromText(const FXUnicodeString& text) {
  FileFilter filter;
  filter.description = text;
  filter.patterns = splitPieces(patternList(text));
  for (FXUnicodeString& pattern : filter.patterns) {
    if (filter.defaultExtension.empty()) filter.defaultExtension = extensionOf(pattern);
    pattern.upper();
  }
  return filter;
}

bool FileFilter::matches(const FXUnicodeString& name) const {
  FXUnicodeString upperName(name);
  upperName.upper();
  for (const FXUnicodeString& pattern : patterns) {
    if (fxwildmatchlist(pattern, upperName, kPatternFlags)) return true;
  }
  return false;
}

std::vector<FileFilter> parseFileFilters(const FXUnicodeString& text) {
  std::vector<FileFilter> filters;
  int32_t start = 0;
  while (start < text.length()) {
    int32_t end = text.indexOfCharFrom(u'\n', start);
    if (end < 0) end = text.length();
    if (end > start) filters.push_back(FileFilter::fromText(text.mid(start, end - start)));
    start = end + 1;
  }
  return filters;
}
