#pragma once
// What the target kinds share beyond the job's log helpers: the log lines that carry the media's
// result code, and names as the media factories take them. Any thread.

#include <cstdint>
#include <string>

#include "core/string.h"

namespace DaProcessor {

// The catalogue pattern of the slot with the number, or with the name and the number, as a line
// of module 1.
void LogBackupWithNumber(int32_t level, uint16_t code, int slot, int32_t number);
void LogBackupWithTextAndNumber(int32_t level, uint16_t code, int slot,
                                const Processor::String& text, int32_t number);

// The text as a zero-terminated UTF-16 string.
std::u16string WideText(const Processor::String& text);

}  // namespace DaProcessor
