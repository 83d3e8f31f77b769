#pragma once
// The name filters and the kind mask of the file browser, as plain functions over FileFilter
// (declared with the browser's value types). Any thread.

#include <cstdint>
#include <vector>

#include "app/files/file_types.h"

// One filter per non-empty line of the text (lines end at U+000A).
std::vector<FileFilter> parseFileFilters(const FXUnicodeString& text);
// Whether the name (any case) fits one of the filter's patterns; no patterns take no name.
bool fileFilterMatches(const FileFilter& filter, const FXUnicodeString& name);
// Whether the kind mask lets an entry of that kind through; kinds the mask does not name pass.
bool fileKindShown(uint32_t kindMask, int32_t kind);
