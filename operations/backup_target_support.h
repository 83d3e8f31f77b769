#pragma once
// What the target kinds share: their log lines (module 1: a code with the catalogue pattern of a
// slot, filled with the archive's name and, where the failure has one, the media's result code)
// and names as the media factories take them. Any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "core/log.h"
#include "core/string.h"

namespace DaProcessor {

void LogTargetCode(int32_t level, uint16_t code, int slot);
void LogTargetCode(int32_t level, uint16_t code, int slot, int32_t result);
void LogTargetCode(int32_t level, uint16_t code, int slot, const Processor::String& name,
                   std::optional<int32_t> result = std::nullopt);

// The text as a zero-terminated UTF-16 string.
std::u16string WideText(const Processor::String& text);

}  // namespace DaProcessor
