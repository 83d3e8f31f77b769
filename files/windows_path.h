#pragma once
// Windows-style names: the one normaliser through which every drive-letter, share and driver
// directory resolves the names given to it, and the naming rules it enforces. Pure functions,
// callable from any thread.

#include <string>
#include <string_view>

// Resolves name against base (a normalised absolute path ending with '\', or empty for the
// computer root). On success out holds a normalised absolute path that ends with '\' (also for
// files), or is empty when ".." climbed above a root; callers treat an empty result as a failure.
// False when the name is empty, holds a forbidden character or a reserved device name, or a
// component is too long. out is left alone on failure.
bool NormaliseWindowsPath(std::u16string_view base, std::u16string& out, const char16_t* name);

// With drive set: whether name is exactly a drive letter and ':'. Otherwise: whether name is a
// valid file name (no control or forbidden character, and not made only of spaces and dots).
bool IsValidFileName(const char16_t* name, bool drive);
