#pragma once
// How the backup job and its targets report: module 1, a catalogue text by slot, and the pattern's
// arguments: a text, a number, or a text and a number. Never given a password or a user name.

#include <cstdint>

#include "core/log.h"
#include "core/string.h"

namespace DaProcessor {

inline constexpr uint16_t kBackupLogModule = 1;

void LogBackup(int32_t level, uint16_t code, int slot);
void LogBackupWithText(int32_t level, uint16_t code, int slot, const Processor::String& argument);
void LogBackupWithNumber(int32_t level, uint16_t code, int slot, int32_t number);
void LogBackupWithTextAndNumber(int32_t level, uint16_t code, int slot,
                                const Processor::String& text, int32_t number);

}  // namespace DaProcessor
