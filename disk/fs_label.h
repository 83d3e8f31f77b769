#pragma once
// Volume labels as the records keep them: command 52 hands over UTF-16 text, and a record holds
// the label in its file system's own form, UTF-16 for NTFS and bytes through the file-name code
// page for the others, cut to the kind's longest label. Engine thread only.

#include <array>
#include <cstdint>

// The caller's text is read up to its terminator, at most 32 units (its 64-byte buffer).
std::array<uint8_t, 64> label_in_fs_form(int kind, const char16_t* text);
