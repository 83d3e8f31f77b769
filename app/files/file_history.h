#pragma once
// The path history's list operations and its settings section: most recent first, unbounded in
// memory, the first 20 kept under the keys "0" to "19". GUI thread.

#include <cstdint>
#include <list>

#include "toolkit/text/unicode_string.h"

class FXSettings;

inline constexpr int32_t kFileHistorySaved = 20;

// Drops an equal entry (exact comparison) and puts the path first.
void addFileHistory(std::list<FXUnicodeString>& history, const FXUnicodeString& path);
// Replaces the section by the first kFileHistorySaved entries.
void saveFileHistory(FXSettings& settings, const FXUnicodeString& section,
                     const std::list<FXUnicodeString>& history);
// Appends the entries "0", "1", ... up to the first missing key, each moved to the end when
// already present.
void loadFileHistory(const FXSettings& settings, const FXUnicodeString& section,
                     std::list<FXUnicodeString>& history);
