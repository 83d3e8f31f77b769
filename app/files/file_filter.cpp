// The name filters and the kind mask.
#include "app/files/file_filter.h"

#include "app/files/file_browser.h"
#include "toolkit/text/wildcard.h"

namespace {

// Patterns never see escapes, and their wildcards stop at "/".
constexpr uint32_t kPatternFlags = MatchPathName | MatchNoEscape;
// The data of notice 38 when the filters or the filter index change.
constexpr intptr_t kFiltersChanged = 16;

uint32_t kindBit(int32_t kind) {
  switch (kind) {
    case FXVFileBrowserItem::KindFixed: return FXVFileBrowser::ShowFixed;
    case FXVFileBrowserItem::KindNetworkDrive:
    case FXVFileBrowserItem::KindNetwork: return FXVFileBrowser::ShowNetwork;
    case FXVFileBrowserItem::KindFloppy:
    case FXVFileBrowserItem::KindRemovable: return FXVFileBrowser::ShowRemovable;
    case FXVFileBrowserItem::KindRecorder: return FXVFileBrowser::ShowRecorders;
    case FXVFileBrowserItem::KindCdrom: return FXVFileBrowser::ShowCdrom;
    case FXVFileBrowserItem::KindPlainDir136:
    case FXVFileBrowserItem::KindPlainDir: return FXVFileBrowser::ShowPlainDirs;
    case FXVFileBrowserItem::KindFile: return FXVFileBrowser::ShowFiles;
    case FXVFileBrowserItem::KindDirectory: return FXVFileBrowser::ShowDirectories;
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

// The non-empty pieces between the separators, as written.
std::vector<FXUnicodeString> splitPieces(const FXUnicodeString& list, char16_t separator) {
  std::vector<FXUnicodeString> pieces;
  int32_t start = 0;
  while (start < list.length()) {
    int32_t end = list.indexOfCharFrom(separator, start);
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

FileFilter::FileFilter(const FXUnicodeString& text)
    : description(text), patterns(splitPieces(patternList(text), u';')) {
  for (FXUnicodeString& pattern : patterns) {
    if (defaultExtension.empty()) defaultExtension = extensionOf(pattern);
    pattern.upper();
  }
}

std::vector<FileFilter> parseFileFilters(const FXUnicodeString& text) {
  std::vector<FileFilter> filters;
  for (const FXUnicodeString& line : splitPieces(text, u'\n')) filters.emplace_back(line);
  return filters;
}

bool fileFilterMatches(const FileFilter& filter, const FXUnicodeString& name) {
  FXUnicodeString upperName(name);
  upperName.upper();
  for (const FXUnicodeString& pattern : filter.patterns) {
    if (fxwildmatchlist(pattern, upperName, kPatternFlags)) return true;
  }
  return false;
}

bool fileKindShown(uint32_t kindMask, int32_t kind) {
  uint32_t bit = kindBit(kind);
  return bit == 0 || (kindMask & bit) != 0;
}

int32_t FXVFileBrowser::setFilters(const FXUnicodeString& text) {
  for (FileFilter& filter : parseFileFilters(text)) filters.push_back(std::move(filter));
  notifyListeners(MsgChanged, reinterpret_cast<void*>(kFiltersChanged));
  return 1;
}

void FXVFileBrowser::setKindMask(uint32_t mask) {
  if (mask == kindMask) return;
  kindMask = mask;
  notifyListeners(MsgChanged, reinterpret_cast<void*>(intptr_t(-1)));
}

bool FXVFileBrowser::kindShown(int32_t kind) const { return fileKindShown(kindMask, kind); }

const FileFilter* FXVFileBrowser::currentFilterRecord() const {
  return currentFilter < filters.size() ? &filters[currentFilter] : nullptr;
}

int32_t FXVFileBrowser::setFilterIndex(uint32_t index) {
  if (index == currentFilter || index >= filters.size()) return 0;
  currentFilter = index;
  notifyListeners(MsgChanged, reinterpret_cast<void*>(kFiltersChanged));
  return 1;
}

void FXVFileBrowser::clearFilters() {
  if (filters.empty()) return;
  filters.clear();
  currentFilter = 0;
  notifyListeners(MsgChanged, reinterpret_cast<void*>(kFiltersChanged));
}

bool FXVFileBrowser::matchesFilter(const FXUnicodeString& name) const {
  if (filters.empty()) return true;
  const FileFilter* filter = currentFilterRecord();
  return filter != nullptr && fileFilterMatches(*filter, name);
}
