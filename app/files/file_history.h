#pragma once
// The paths a user chose in file dialogs, most recent first. Unbounded in memory; the first 20
// are kept in a settings section under the keys "0" to "19". GUI thread.

#include <cstdint>
#include <vector>

#include "toolkit/text/unicode_string.h"

class FXSettings;

class FileHistory {
 public:
  static constexpr int32_t SavedEntries = 20;

  // Drops an equal entry (exact comparison) and puts the path first.
  void add(const FXUnicodeString& path);
  // Replaces the section by the first SavedEntries entries.
  void save(FXSettings& settings, const FXUnicodeString& section) const;
  // Appends the section's entries "0", "1", ... up to the first missing key, each moved to the
  // end when already present.
  void load(const FXSettings& settings, const FXUnicodeString& section);

  const std::vector<FXUnicodeString>& entries() const { return entries_; }

 private:
  void removeEqual(const FXUnicodeString& path);

  std::vector<FXUnicodeString> entries_;
};
