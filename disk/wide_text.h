#pragma once
// The engine's 16-bit texts: volume names and descriptions ended by a 0 unit.

#include <cstddef>

// Copies the source up to its 0 unit, at most length units, and ends the copy with a 0 unit (the
// destination holds length + 1 units). Answers the units copied; 0 for a null source, which
// leaves the destination untouched.
size_t copy_wide_text(char16_t* destination, const char16_t* source, size_t length);
// Units before the 0 unit; 0 for null.
size_t wide_text_length(const char16_t* text);
