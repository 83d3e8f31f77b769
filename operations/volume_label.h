#pragma once
// Volume labels of the pending edit as the engine keeps them: raw bytes in the file system's own
// form (UTF-16 for NTFS, a code page for the others, FAT's padded with blanks). Engine thread.

#include <cstdint>

#include "core/string.h"

namespace DaProcessor {

// Reads the kind from the engine (query 82).
inline constexpr int kPendingKind = -1;
// Room of the engine's raw label (command and query 52).
inline constexpr int kRawLabelBytes = 64;

// Decodes a raw label (null: the pending edit's, query 52) of the kind without its trailing
// blanks and control characters. The text and a terminating zero are copied into buffer only when
// they fit; returns the text's length either way.
int32_t GetVolumeLabel(char16_t* buffer, int32_t capacity, const uint8_t* label = nullptr,
                       int kind = kPendingKind);
// The same into a string, through a 64-unit buffer.
int32_t GetVolumeLabel(Processor::String& text, const uint8_t* label = nullptr,
                       int kind = kPendingKind);

// Sends the text, cut at the pending edit's kind's label length, with command 52 as a zero-ended
// UTF-16 copy that the engine takes over and encodes; nothing when the kind has no label.
void SetVolumeLabel(const char16_t* characters, int32_t length);
void SetVolumeLabel(const Processor::String& text);

}  // namespace DaProcessor
