#include "app/files/file_history.h"

#include <algorithm>

#include "toolkit/io/settings.h"

namespace {

FXUnicodeString keyOf(int32_t index) {
  FXUnicodeString key;
  key.formatWide(L"%d", index);
  return key;
}

}  // namespace

void FileHistory::removeEqual(const FXUnicodeString& path) {
  entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
}

void FileHistory::add(const FXUnicodeString& path) {
  removeEqual(path);
  entries_.insert(entries_.begin(), path);
}

void FileHistory::save(FXSettings& settings, const FXUnicodeString& section) const {
  settings.deleteSection(section);
  int32_t count = std::min<int32_t>(SavedEntries, static_cast<int32_t>(entries_.size()));
  for (int32_t index = 0; index < count; ++index) {
    settings.writeStringEntry(section, keyOf(index), entries_[index]);
  }
}

void FileHistory::load(const FXSettings& settings, const FXUnicodeString& section) {
  for (int32_t index = 0;; ++index) {
    FXUnicodeString key = keyOf(index);
    if (!settings.existingEntry(section, key)) return;
    FXUnicodeString value = settings.readStringEntry(section, key);
    removeEqual(value);
    entries_.push_back(value);
  }
}
